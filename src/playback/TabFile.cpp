/*
 * Reads and writes tab files as lines of a time and a quoted name, at most kMaxTabs of them. While
 * on disk, a double quote in a name is swapped for kQuoteStandIn. read() and write() mirror each
 * other through timeText() and the record reader; sortTabs() orders a list before it is shown or
 * written.
 */
#include "playback/TabFile.h"

#include <cmath>
#include <utility>

#include <QDir>
#include <QFileInfo>

#include "core/RecordReader.h"
#include "core/SafeFileName.h"
#include "core/TextFile.h"

namespace kestra::tab_file {
namespace {

// Takes the place of a double quote inside a name, because the name itself is written between
// double quotes.
const QChar kQuoteStandIn(15);

}  // namespace

QString pathFor(const QString& dataDir, const QString& displayName) {
  return safe_file_name::inFolder(QDir(dataDir).filePath(kFolder), displayName, QStringLiteral(".txt"));
}

std::optional<std::vector<Tab>> read(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const auto lines = textfile::readLines(path);
  if (!lines) return std::nullopt;
  std::vector<Tab> tabs;
  for (const QString& line : *lines) {
    // Reading stops after eight parsed tabs; blank lines and lines without a leading number don't
    // count toward them.
    if (static_cast<int>(tabs.size()) == kMaxTabs) break;
    if (line.trimmed().isEmpty()) continue;
    RecordReader in(line);
    Tab t;
    if (!in.readReal(t.seconds)) continue;
    // A line holding only a time gives a tab with an empty name.
    if (!in.readText(t.name)) t.name.clear();
    t.name.replace(kQuoteStandIn, QLatin1Char('"'));
    tabs.push_back(std::move(t));
  }
  return tabs;
}

QString timeText(double seconds) {
  // Rounds to two decimals before trimming: 95.504 gives "95.50" then "95.5"; 12.0 gives "12.00",
  // "12." and then "12".
  QString text = QString::number(std::round(seconds * 100) / 100, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

bool write(const QString& path, const std::vector<Tab>& tabs) {
  if (path.isEmpty()) return false;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QStringList lines;
  for (const Tab& t : tabs) {
    // Time-0 tabs are skipped without counting, so the cap counts written lines only.
    if (t.seconds == 0 || lines.size() == kMaxTabs) continue;
    QString name = t.name;
    name.replace(QLatin1Char('"'), kQuoteStandIn);
    lines << timeText(t.seconds) + QStringLiteral(",\"") + name + QLatin1Char('"');
  }
  return textfile::writeLines(path, lines);
}

bool sortTabs(std::vector<Tab>& tabs) {
  bool moved = false;
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (std::size_t j = 0; j + 1 < tabs.size(); ++j) {
      const double a = tabs[j].seconds, b = tabs[j + 1].seconds;
      // Swaps when the left is later than a non-zero right, or a zero stands before a non-zero;
      // [0, 30, 10] becomes [30, 10, 0] in one pass, then [10, 30, 0].
      if ((a > b && b != 0) || (a == 0 && b != 0)) {
        std::swap(tabs[j], tabs[j + 1]);
        exchanged = moved = true;
      }
    }
  }
  return moved;
}

}  // namespace kestra::tab_file
