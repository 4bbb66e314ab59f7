/*
 * Builds and reads the file names of past program logs, and finds the folder that holds them.
 * Weekday names come from a fixed English table indexed by Qt's Monday-first day of week, so the
 * names never follow the desktop language. fileNameFor joins the weekday and the date with
 * underscores, and dateNumberOf reads the date back from the last three underscore-separated
 * fields as one sortable number.
 */
#include "history/PastLogFiles.h"

#include <QDir>

#include "db/Settings.h"

namespace kestra::past_logs {
namespace {

// Qt's day of week: Monday 1 .. Sunday 7.
const std::array<QString, 7> kMondayFirst = {
    QStringLiteral("Monday"), QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
    QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
    QStringLiteral("Sunday")};

}  // namespace

const std::array<QString, 7>& weekdaysFromMonday() { return kMondayFirst; }

QString weekdayName(const QDate& date) {
  // dayOfWeek gives 1..7, so subtracting one indexes the Monday-first table.
  return kMondayFirst[static_cast<std::size_t>(date.dayOfWeek() - 1)];
}

QString weekdayAbbreviation(const QDate& date) { return weekdayName(date).left(3); }

QString fileNameFor(const QDate& date) {
  return weekdayName(date) + QStringLiteral("_") + date.toString(QStringLiteral("yyyy_MM_dd")) +
         QStringLiteral(".txt");
}

bool startsWithWeekday(const QString& fileName) {
  // The match is on full, case-sensitive names, so a name that starts with only "Tue" does not
  // count.
  for (const QString& day : kMondayFirst)
    if (fileName.startsWith(day)) return true;
  return false;
}

std::optional<int> dateNumberOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // The search for the last "_" of the date starts just before the dot. For example,
  // "x_12_3_4.txt" gives year 12, month 3 and day 4, which is 12×10000 + 3×100 + 4 = 120304.
  const qsizetype last = fileName.lastIndexOf(QLatin1Char('_'), dot < 0 ? -1 : dot - 1);
  if (dot < 0 || last <= 0) return std::nullopt;
  const qsizetype second = fileName.lastIndexOf(QLatin1Char('_'), last - 1);
  if (second <= 0) return std::nullopt;
  const qsizetype third = fileName.lastIndexOf(QLatin1Char('_'), second - 1);
  if (third < 0) return std::nullopt;
  bool okY = false, okM = false, okD = false;
  const int year = fileName.mid(third + 1, second - third - 1).toInt(&okY);
  const int month = fileName.mid(second + 1, last - second - 1).toInt(&okM);
  const int day = fileName.mid(last + 1, dot - last - 1).toInt(&okD);
  if (!okY || !okM || !okD) return std::nullopt;
  return year * 10000 + month * 100 + day;
}

QString defaultFolderName(DatabaseId db) {
  return db == DatabaseId::International ? QStringLiteral("played_today_int")
                                         : QStringLiteral("played_today_isr");
}

QString folderFor(const Settings& settings, DatabaseId db, const QString& dataDir) {
  const QString set = settings.playedTodayPath[static_cast<std::size_t>(database_id::index(db))].trimmed();
  const QString folder = set.isEmpty() ? defaultFolderName(db) : set;
  // A relative folder is joined to the data directory, and an absolute one stays as set. cleanPath
  // then drops "." and ".." parts and doubled separators.
  return QDir::cleanPath(QDir(dataDir).filePath(folder));
}

}  // namespace kestra::past_logs
