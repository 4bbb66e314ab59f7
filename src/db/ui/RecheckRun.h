#pragma once

#include "db/DatabaseRecheck.h"

class QWidget;

namespace kestra {

class Session;

// "Recheck Dance Database" under its progress window ("Updating Database",
// "Please be patient", the count), modal to the whole program.
DatabaseRecheck::Outcome runRecheck(Session& session, QWidget* parent);

}  // namespace kestra
