#pragma once

#include <QString>

namespace kestra {

class Session;
struct DanceRecord;

// Checks that every adding mode makes before it adds anything.
namespace add_checks {

// Before any database is loaded nothing can be added: shows the message
// and returns true.
bool refuseWithoutDatabase(Session& session);

// The first text field of a new dance (display name, country,
// choreographer, comment) that cannot go into the database file, as a
// message; empty when all can.
QString unstorableTextMessage(const DanceRecord& record, bool withDisplayName);

// The notice after "No" to the blank-country question.
QString fillCountryNotice();

}  // namespace add_checks
}  // namespace kestra
