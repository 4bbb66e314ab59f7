/*
 * Formats a dance record as the texts the Selector shows: a hover summary, a popup of tab-aligned
 * lines joined by CRLF, and the length, energy and complexity captions. hover() looks the row's
 * text up in the database. A per-database setting decides whether its fourth field shows the
 * country or the choreographer.
 */
#include "selector/DanceInfo.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/QueueEntry.h"

namespace kestra::dance_info {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

}  // namespace

QString lengthText(double seconds) {
  // Whole seconds rounded half up (the old runtime's Int(x + 0.5) floors);
  // -1 (and any negative length) is a length nobody measured.
  const double rounded = std::floor(seconds + 0.5);
  // The negated test also sends NaN to "<Unknown>". For example, 59.5 rounds to 60 and gives
  // "1:00", and 125 gives "2:05".
  if (!(rounded >= 0)) return QStringLiteral("<Unknown>");
  const long long l = static_cast<long long>(rounded);
  return QStringLiteral("%1:%2").arg(l / 60).arg(l % 60, 2, 10, QLatin1Char('0'));
}

QString energyText(int energy) {
  // Codes 4 and 5 are in-between energies; 0 and any other value give an empty text.
  switch (energy) {
    case 1: return QStringLiteral("Slow");
    case 2: return QStringLiteral("Medium");
    case 3: return QStringLiteral("Fast");
    case 4: return QStringLiteral("Medium - Slow");
    case 5: return QStringLiteral("Medium - Fast");
    default: return {};
  }
}

QString complexityText(int complexity) {
  switch (complexity) {
    case 1: return QStringLiteral("Easy");
    case 2: return QStringLiteral("Medium");
    case 3: return QStringLiteral("Difficult");
    default: return {};
  }
}

std::optional<Hover> hover(const QString& rowText, const DanceDatabase& db, const Settings& settings) {
  Hover h;
  // An empty row or a queue marker gives an empty Hover with nothing shown. nullopt means the name
  // was not found, which findDance signals with an index at or past count().
  if (rowText.isEmpty() || queue_text::isMarker(rowText)) return h;
  const int i = db.findDance(rowText);
  if (i >= db.count()) return std::nullopt;
  const DanceRecord& d = db.at(i);
  const int n = static_cast<int>(d.comment.size());
  h.comment = d.comment;
  h.commentShown = !d.comment.isEmpty();
  // Comments over 100 characters widen the box as they grow. At 150 characters, left is
  // 10680-6300=4380 and width is 6300-345=5955. Width stops at 10500, and left stops at 0.
  if (n > 100) {
    h.commentLeft = std::max(0, 10680 - 42 * n);
    h.commentWidth = std::min(10500, 42 * n - 345);
  }
  if (d.energy != 0) h.energy = energyText(d.energy);
  if (d.complexity != 0) h.complexity = complexityText(d.complexity);
  QString choreographer = d.choreographer;
  while (choreographer.startsWith(QLatin1Char(' '))) choreographer.remove(0, 1);
  // An empty name, or one starting with "choreo" in any case, shows as a single space.
  if (choreographer.isEmpty() || choreographer.startsWith(QLatin1String("choreo"), Qt::CaseInsensitive))
    choreographer = QStringLiteral(" ");
  h.choreographer = choreographer;
  // The fourth field takes the record's raw choreographer, not the trimmed one above.
  h.fourth = settings.showCountryNotChoreographer[static_cast<std::size_t>(database_id::index(db.id()))]
                 ? d.country
                 : d.choreographer;
  h.length = lengthText(d.durationSeconds);
  h.labelsShown = true;
  return h;
}

QString popupText(const DanceRecord& d, const Settings& settings, DatabaseId db) {
  QStringList lines;
  lines << QStringLiteral("Dance:") + kTab + d.displayName;
  lines << QStringLiteral("From:") + kTab + kTab + d.country;
  lines << QStringLiteral("Length:") + kTab + kTab + lengthText(d.durationSeconds);
  if (!d.choreographer.isEmpty()) lines << QStringLiteral("Choreo/Teacher:") + kTab + d.choreographer;
  if (d.yearReleased > 0) lines << QStringLiteral("Date:") + kTab + kTab + QString::number(d.yearReleased);
  if (d.danceType != 0) lines << QStringLiteral("Type:") + kTab + kTab + settings.typeCaption(db, d.danceType);
  // Complexity and energy lines appear only for known codes. The longer energy captions 4 and 5
  // get one tab instead of two.
  if (d.complexity >= 1 && d.complexity <= 3)
    lines << QStringLiteral("Complexity: ") + kTab + complexityText(d.complexity);
  if (d.style != 0)
    lines << QStringLiteral("Style:            ") + kTab + settings.styleCaption(db, d.style);
  if (d.repertoireMask != 0) {
    QString list;
    // Each of the eight repertoire bits that is set adds its caption followed by ", ".
    for (int bit = 0; bit < 8; ++bit)
      if (d.repertoireMask & (1 << bit)) list += settings.repertoireCaption(db, bit) + QStringLiteral(", ");
    lines << QStringLiteral("Repertoire:") + kTab + list;
  }
  if (d.energy >= 1 && d.energy <= 3)
    lines << QStringLiteral("Energy:") + kTab + kTab + energyText(d.energy);
  else if (d.energy >= 4 && d.energy <= 5)
    lines << QStringLiteral("Energy:") + kTab + energyText(d.energy);
  // Last Played always appears; Last Taught appears only when it has a date.
  lines << QStringLiteral("Last Played:") + kTab + QLocale().toString(d.lastPlayed.day, QLocale::ShortFormat);
  if (!d.lastTaught.isNever())
    lines << QStringLiteral("Last Taught:") + kTab + QLocale().toString(d.lastTaught.day, QLocale::ShortFormat);
  if (!d.comment.isEmpty()) lines << QStringLiteral("Comment:") + kTab + d.comment;
  return lines.join(kCrLf);
}

// Texts over 500 characters get 10 points, and all others get 12.
int popupPointSize(const QString& text) { return text.size() > 500 ? 10 : 12; }

}  // namespace kestra::dance_info
