#pragma once

#include <cstdint>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "db/DatabaseId.h"

namespace kestra::past_logs {

// Evenings that never happened, logged as if they had: for the demo
// collection (so that its history windows show something on the first
// run) and for the benchmarks.
struct MadeUpEvenings {
  QDate from, to;               // both included
  QList<int> weekdays;          // 1 Monday .. 7 Sunday
  int minDances = 12, maxDances = 20;
  QStringList programmers;      // the first one leads most evenings
  std::uint32_t seed = 1;
};

// Writes one log per evening into `folder` (which must exist), its dances
// drawn from `names` with the first ones favoured, each file dated by its
// evening. Returns how many were written; -1 when one could not be.
int writeMadeUpLogs(const QString& folder, DatabaseId db, const QStringList& names,
                    const MadeUpEvenings& plan);

}  // namespace kestra::past_logs
