/*
 * Maps a database and a type or style (1..8), or a repertoire bit (0..7), to its slot in the
 * 16-entry arrays. The two halves of those arrays follow a different database order depending on
 * the line. An argument out of range gives an empty caption or white.
 */
#include "db/Settings.h"

#include <QDate>

namespace kestra {

Settings Settings::fresh() {
  Settings s;
  s.typeColors.fill(0xFFFFFF);
  const int year = QDate::currentDate().year();
  // Both databases' sliders span 1900 to the current year.
  s.yearSliderRange = {1900, year, 1900, year};
  return s;
}

int Settings::typeSlot(DatabaseId db, int type) {
  // The type lines list Database 2 first.
  return (db == DatabaseId::Israeli ? 0 : 8) + (type - 1);
}

int Settings::captionSlot(DatabaseId db, int entry) {
  // The caption lines follow the opposite order to the type lines: International takes 0..7.
  return (db == DatabaseId::International ? 0 : 8) + entry;
}

QString Settings::typeCaption(DatabaseId db, int type) const {
  if (type < 1 || type > 8) return {};
  return typeCaptions[static_cast<std::size_t>(typeSlot(db, type))];
}

int Settings::typeColor(DatabaseId db, int type) const {
  if (type < 1 || type > 8) return 0xFFFFFF;
  return typeColors[static_cast<std::size_t>(typeSlot(db, type))];
}

QString Settings::styleCaption(DatabaseId db, int style) const {
  if (style < 1 || style > 8) return {};
  return styleCaptions[static_cast<std::size_t>(captionSlot(db, style - 1))];
}

QString Settings::repertoireCaption(DatabaseId db, int bit) const {
  if (bit < 0 || bit > 7) return {};
  return repertoireCaptions[static_cast<std::size_t>(captionSlot(db, bit))];
}

bool Settings::coloredByDifficulty(DatabaseId db) const {
  // Bit value 2 of colorMode is International's, and 1 is the other database's.
  return (colorMode & (db == DatabaseId::International ? 2 : 1)) != 0;
}

QString Settings::shownProgrammerName(int i) const {
  const QString& name = programmerNames[static_cast<std::size_t>(i)];
  // Only programmer 0 falls back to "Guest"; any other empty name stays empty.
  return i == 0 && name.isEmpty() ? QStringLiteral("Guest") : name;
}

}  // namespace kestra
