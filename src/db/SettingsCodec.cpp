#include "db/SettingsCodec.h"

#include <cmath>
#include <limits>

#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace kestra::settings_codec {
namespace {

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// These name the two halves of each per-database pair, so every line's file order reads explicitly
// below.
constexpr std::size_t kDb1 = 0;
constexpr std::size_t kDb2 = 1;

bool readTexts(RecordReader& in, Settings::Texts16& out) {
  // Stops at the first item that fails; the partly filled copy is then discarded by parseRecord.
  for (QString& t : out)
    if (!in.readText(t)) return false;
  return true;
}

bool readInt(RecordReader& in, int& out) { return in.readInt(out, kIntMin, kIntMax); }

// Parses a record line into a copy and keeps it only when every item read.
template <typename Fn>
bool parseRecord(const QString& text, Settings& s, Fn&& fn) {
  RecordReader in(text);
  Settings copy = s;
  if (!fn(in, copy)) return false;
  s = std::move(copy);
  return true;
}

void writeTexts(RecordWriter& w, const Settings::Texts16& texts) {
  for (const QString& t : texts) w.text(t);
}

QString quoted(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

}  // namespace

double truncateToHundredths(double value) {
  // The small nudge keeps 0.29 from becoming 0.28 through binary rounding.
  const double scaled = value * 100.0;
  const double nudge = scaled >= 0 ? 1e-9 : -1e-9;
  // Truncates toward zero: 0.567 scales to 56.7, truncates to 56 and gives 0.56, and -0.567 gives
  // -0.56.
  return std::trunc(scaled + nudge) / 100.0;
}

bool parseLine(int lineNo, const QString& text, Settings& s) {
  if (lineNo >= 13 && lineNo <= 28) {
    s.typeCaptions[static_cast<std::size_t>(lineNo - 13)] = text;
    return true;
  }
  if (lineNo >= 37 && lineNo <= 52) {
    s.countryRegions[static_cast<std::size_t>(lineNo - 37)] = text;
    return true;
  }
  switch (lineNo) {
    case 1:
      s.iniHeaderLine = text;
      return true;
    case 2:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return readTexts(in, c.repertoireCaptions);
      });
    case 3:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return in.readText(c.databaseNicknames[kDb2]) && in.readText(c.databaseNicknames[kDb1]);
      });
    case 4:
      return parseRecord(
          text, s, [](RecordReader& in, Settings& c) { return readTexts(in, c.styleCaptions); });
    case 5:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return in.readBool(c.showCountryNotChoreographer[kDb2]) &&
               in.readBool(c.showCountryNotChoreographer[kDb1]);
      });
    case 6:
      // Any content is accepted, and format always writes kVersionMarker in its place.
      return true;  // the version marker is not checked
    case 7:
      s.initialMusicPath[kDb1] = text;
      return true;
    case 8:
      s.initialMusicPath[kDb2] = text;
      return true;
    case 9:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return in.readText(c.pauseBetweenDances[kDb1]) && in.readText(c.pauseBetweenDances[kDb2]);
      });
    case 10:
      s.playedTodayPath[kDb2] = text;
      return true;
    case 11:
      s.playedTodayPath[kDb1] = text;
      return true;
    case 12:
      s.cdDrive = text;
      return true;
    case 29:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return readInt(in, c.duplicateWarning[kDb1]) && readInt(in, c.duplicateWarning[kDb2]);
      });
    case 30:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        for (int& colour : c.typeColors)
          if (!readInt(in, colour)) return false;
        return true;
      });
    case 31:
      return parseRecord(
          text, s, [](RecordReader& in, Settings& c) { return readTexts(in, c.programmerNames); });
    case 32:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return readInt(in, c.teaserPlaySeconds) && readInt(in, c.teaserHoldoffSeconds);
      });
    case 33:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return readInt(in, c.rememberedRepertoire) && readInt(in, c.autoRecordTeaching) &&
               readInt(in, c.yearSliderRange[0]) && readInt(in, c.yearSliderRange[1]) &&
               readInt(in, c.yearSliderRange[2]) && readInt(in, c.yearSliderRange[3]) &&
               readInt(in, c.recentlyTaughtWeeks) && readInt(in, c.dragIcon);
      });
    case 34:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return readInt(in, c.displayLeft) && readInt(in, c.displayTop) &&
               readInt(in, c.displayFlags) && readInt(in, c.displayHeight) &&
               readInt(in, c.displayWidth) && readInt(in, c.substringSearch) &&
               readInt(in, c.colorMode) && readInt(in, c.displayWindowState);
      });
    case 35:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        return in.readText(c.reserved35) && in.readText(c.panelBackColor) &&
               in.readText(c.screenSaverMode) && in.readBool(c.doTradPopups) &&
               in.readBool(c.showDanceDuration) && in.readBool(c.doPathTooltips) &&
               in.readText(c.wheelScrollAmount) && in.readReal(c.displayCenterRatio) &&
               in.readBool(c.countriesForPrevious);
      });
    case 36:
      return parseRecord(text, s, [](RecordReader& in, Settings& c) {
        QString future1, future2;
        return readInt(in, c.displayCustomize) && readInt(in, c.displayReserved) &&
               in.readBool(c.hideLegend) && in.readBool(c.highContrast) &&
               in.readBool(c.hideClock) && in.readBool(c.dontUseDatabase2) &&
               in.readText(future1) && in.readText(future2);
      });
    default:
      // Every number from 1 to 52 is handled above, so only numbers outside that range reach this
      // point.
      return false;
  }
}

QStringList format(const Settings& s, WriteMode mode) {
  const bool session = mode == WriteMode::Session;
  QStringList lines;
  lines.reserve(kAllLines);
  lines << s.iniHeaderLine;
  {
    RecordWriter w;
    writeTexts(w, s.repertoireCaptions);
    lines << w.line();
  }
  lines << RecordWriter().text(s.databaseNicknames[kDb2]).text(s.databaseNicknames[kDb1]).line();
  {
    RecordWriter w;
    writeTexts(w, s.styleCaptions);
    lines << w.line();
  }
  lines << RecordWriter()
               .boolean(s.showCountryNotChoreographer[kDb2])
               .boolean(s.showCountryNotChoreographer[kDb1])
               .line();
  lines << kVersionMarker;
  lines << s.initialMusicPath[kDb1] << s.initialMusicPath[kDb2];
  lines << RecordWriter().text(s.pauseBetweenDances[kDb1]).text(s.pauseBetweenDances[kDb2]).line();
  lines << s.playedTodayPath[kDb2] << s.playedTodayPath[kDb1];
  lines << s.cdDrive;
  for (const QString& caption : s.typeCaptions) lines << caption;
  // The partial rewrite has always written the second item as a quoted digit.
  lines << (session ? QString::number(s.duplicateWarning[kDb1]) + QLatin1Char(',') +
                          quoted(QString::number(s.duplicateWarning[kDb2]))
                    : RecordWriter()
                          .integer(s.duplicateWarning[kDb1])
                          .integer(s.duplicateWarning[kDb2])
                          .line());
  {
    RecordWriter w;
    for (int colour : s.typeColors) w.integer(colour);
    lines << w.line();
  }
  {
    RecordWriter w;
    writeTexts(w, s.programmerNames);
    lines << w.line();
  }
  lines << RecordWriter().integer(s.teaserPlaySeconds).integer(s.teaserHoldoffSeconds).line();
  {
    RecordWriter w;
    w.integer(s.rememberedRepertoire).integer(s.autoRecordTeaching);
    for (int year : s.yearSliderRange) w.integer(year);
    w.integer(s.recentlyTaughtWeeks).integer(s.dragIcon);
    lines << w.line();
  }
  {
    // Positions far off any screen are not kept.
    const auto onScreen = [](int v) {
      // The cast to long long keeps the absolute value of the most negative int from overflowing.
      // -200000 becomes 0, while 150000 is kept.
      return std::abs(static_cast<long long>(v)) > 150000 ? 0 : v;
    };
    // Both writes keep the display's size and the substring box as they
    // are in memory: a full write of zeros would put the display back to its
    // default size, and the box back to unchecked, after a crash.
    int height = s.displayHeight, width = s.displayWidth;
    // If either size is positive but too small, both are reset, so height 7000 with width 20000 is
    // written as 8000 and 10000. Zero or negative sizes are written unchanged.
    if ((height > 0 && height < 8000) || (width > 0 && width < 10000)) {
      height = 8000;
      width = 10000;
    }
    RecordWriter w;
    w.integer(onScreen(s.displayLeft)).integer(onScreen(s.displayTop)).integer(s.displayFlags);
    w.integer(height).integer(width).integer(s.substringSearch);
    w.integer(s.colorMode).integer(s.displayWindowState);
    lines << w.line();
  }
  lines << RecordWriter()
               .text(s.reserved35)
               .text(s.panelBackColor)
               .text(s.screenSaverMode)
               .boolean(s.doTradPopups)
               .boolean(s.showDanceDuration)
               .boolean(s.doPathTooltips)
               .text(s.wheelScrollAmount)
               .real(truncateToHundredths(s.displayCenterRatio))
               .boolean(s.countriesForPrevious)
               .line();
  lines << RecordWriter()
               .text(QString::number(s.displayCustomize))
               .text(QString::number(s.displayReserved))
               .boolean(s.hideLegend)
               .boolean(s.highContrast)
               .boolean(s.hideClock)
               .boolean(s.dontUseDatabase2)
               .text(QStringLiteral("Future_use"))
               .text(QStringLiteral("Future_use"))
               .line();
  for (const QString& region : s.countryRegions) lines << region;
  return lines;
}

}  // namespace kestra::settings_codec
