#pragma once

#include <array>
#include <optional>

#include <QDate>
#include <QString>

#include "db/DatabaseId.h"

namespace kestra {

struct Settings;

// Where the past program logs of a database live and how their files are
// named: the English weekday, then the date ("Tuesday_2025_07_29.txt"),
// whatever the language of the desktop, so that the names sort by weekday
// and then by date.
namespace past_logs {

// "Sunday" .. "Saturday", "Sun" .. "Sat" of a date.
QString weekdayName(const QDate& date);
QString weekdayAbbreviation(const QDate& date);
// Monday first, as the frequency count's boxes stand.
const std::array<QString, 7>& weekdaysFromMonday();

QString fileNameFor(const QDate& date);
// True when a file name starts with one of the seven weekday names.
bool startsWithWeekday(const QString& fileName);
// year x 10000 + month x 100 + day from the three numbers between the last
// three "_" and the last "."; nullopt when they are not numbers.
std::optional<int> dateNumberOf(const QString& fileName);

// The played-today folder the settings give a database; when they give
// none, a folder of its own under the data directory (never the data
// directory itself, where the logs would mix with the other files). A
// relative setting is taken from the data directory.
QString folderFor(const Settings& settings, DatabaseId db, const QString& dataDir);
QString defaultFolderName(DatabaseId db);  // "played_today_int"

inline const QString kDummyFile = QStringLiteral("zzz-dummy-file.txt");

}  // namespace past_logs
}  // namespace kestra
