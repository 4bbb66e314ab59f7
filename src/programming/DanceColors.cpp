/*
 * Maps a dance to a display colour through a code. codeOf gives the dance's type, or its
 * complexity + 8 when the database is coloured by difficulty. colorOfCode turns codes 1..8 into
 * the settings' type colours and 9, 10 and 11 into green, yellow and red. colorOf chains the two,
 * colorOfName looks the name up first, and blackTextOn chooses the text colour for a background.
 */
#include "programming/DanceColors.h"

#include "db/DanceDatabase.h"
#include "db/DanceRecord.h"
#include "db/Settings.h"

namespace kestra::dance_colors {

std::optional<int> colorOfCode(int code, const Settings& settings, DatabaseId db) {
  if (code == 0) return std::nullopt;
  if (code >= 1 && code <= 8) return settings.typeColor(db, code);
  if (code == 9) return kGreen;
  if (code == 10) return kYellow;
  if (code == 11) return kRed;
  // Any code below 0 or above 11 falls through to white.
  return kWhite;
}

int codeOf(const DanceRecord& dance, const Settings& settings, DatabaseId db) {
  // Example: with difficulty colouring on, complexity 2 gives code 10, which is yellow.
  return settings.coloredByDifficulty(db) ? dance.complexity + 8 : dance.danceType;
}

int colorOfName(const QString& name, const DanceDatabase& db, const Settings& settings, int fallback) {
  const int d = db.findDance(name);
  // A negative index and one at or past count() both mean the name was not found.
  if (d < 0 || d >= db.count()) return fallback;
  return colorOf(db.at(d), settings, db.id()).value_or(fallback);
}

std::optional<int> colorOf(const DanceRecord& dance, const Settings& settings, DatabaseId db) {
  return colorOfCode(codeOf(dance, settings, db), settings, db);
}

int markerColor(const Settings& settings, DatabaseId db) { return settings.typeColor(db, 2); }

bool blackTextOn(int color) {
  // Red sits in the low byte and blue in the third. Example: kRed (0x0000FF) weighs 0.299 × 255 ≈
  // 76.2, not above 77, so the text is not black.
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return 0.299 * r + 0.587 * g + 0.114 * b > 77;
}

}  // namespace kestra::dance_colors
