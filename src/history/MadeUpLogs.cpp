#include "history/MadeUpLogs.h"

#include <cmath>
#include <random>

#include <QDir>
#include <QFile>
#include <QSet>

#include "core/Cp1252.h"
#include "history/PastLogFiles.h"
#include "history/PastProgramLog.h"

namespace kestra::past_logs {

int writeMadeUpLogs(const QString& folder, DatabaseId db, const QStringList& names,
                    const MadeUpEvenings& plan) {
  if (names.isEmpty() || plan.programmers.isEmpty()) return 0;
  std::mt19937 rng(plan.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int written = 0;
  for (QDate day = plan.from; day <= plan.to; day = day.addDays(1)) {
    if (!plan.weekdays.contains(day.dayOfWeek())) continue;
    const int programmer = unit(rng) < 0.8 ? 0 : static_cast<int>(rng() % plan.programmers.size());
    QStringList entries{past_program_log::kProgrammerPrefix + plan.programmers[programmer]};
    const int span = std::max(0, plan.maxDances - plan.minDances);
    const int count = plan.minDances + static_cast<int>(rng() % (span + 1));
    QSet<QString> tonight;
    for (int k = 0; k < count; ++k) {
      // The squared draw favours the names at the front: the club's
      // standards come back week after week, but once an evening.
      for (int attempt = 0; attempt < 8; ++attempt) {
        const double u = unit(rng);
        const auto i = static_cast<qsizetype>(std::floor(u * u * names.size()));
        const QString& name = names[std::min(i, names.size() - 1)];
        if (tonight.contains(name)) continue;
        tonight.insert(name);
        entries << name;
        break;
      }
    }
    const QTime start(19, 30 + static_cast<int>(rng() % 20), static_cast<int>(rng() % 60));
    const QTime finish = start.addSecs(count * 200);
    const QStringList lines = past_program_log::blockLines(start, db, entries, finish);
    QByteArray bytes;
    for (const QString& line : lines) bytes += cp1252::encode(line) + "\r\n";
    QFile file(QDir(folder).filePath(fileNameFor(day)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
      return -1;
    // Dated by the evening, as a log written at its exit would be (the
    // bytes reach the file first, or their flush would date it now).
    file.flush();
    file.setFileTime(QDateTime(day, finish), QFileDevice::FileModificationTime);
    ++written;
  }
  return written;
}

}  // namespace kestra::past_logs
