#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace kestra {

// One tab: a named point in a dance's music.
struct Tab {
  double seconds = 0;
  QString name;
  bool operator==(const Tab&) const = default;
};

// The tab files: "tabs/<display name>.txt", one tab a line as the time in
// seconds and the name in quotes ("83.25, \" Chorus \""), a double quote of
// the name stored as character 15. At most eight tabs; time 0 is never
// written.
namespace tab_file {

constexpr int kMaxTabs = 8;
inline const QString kFolder = QStringLiteral("tabs");

// The file of a dance, or empty when its name cannot be a file name of the
// tabs folder (a "/", a control character).
QString pathFor(const QString& dataDir, const QString& displayName);
// Up to eight entries as they stand; nullopt when the file cannot be read.
std::optional<std::vector<Tab>> read(const QString& path);
// The non-zero entries, at most eight, replacing the file only once the
// new one is complete; the tabs folder is made when missing.
bool write(const QString& path, const std::vector<Tab>& tabs);
// Sorts by time with the time-0 entries last (neighbour exchanges until a
// pass makes none); true when anything moved.
bool sortTabs(std::vector<Tab>& tabs);
// A time as the file holds it: at most two decimals ("83.25", "95.5", "12").
QString timeText(double seconds);

}  // namespace tab_file
}  // namespace kestra
