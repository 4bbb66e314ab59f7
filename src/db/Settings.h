#pragma once

#include <QString>
#include <array>

#include "db/DatabaseId.h"

namespace kestra {

// The content of "kestra_player.ini". Arrays of 16 hold eight entries per
// database in the file's own order (which differs between lines); use the
// accessors to reach a database's entry. Colours are red + 256 green +
// 65536 blue.
struct Settings {
  static constexpr int kSlots = 16;
  using Texts16 = std::array<QString, kSlots>;
  using PerDatabaseText = std::array<QString, 2>;  // indexed by DatabaseId

  // Line 1, carried through unchanged.
  QString iniHeaderLine;
  // Line 2: 0..7 Database 1, 8..15 Database 2.
  Texts16 repertoireCaptions;
  // Line 3 (file order: Database 2, Database 1).
  PerDatabaseText databaseNicknames;
  // Line 4: 0..7 Database 1, 8..15 Database 2.
  Texts16 styleCaptions;
  // Line 5 (file order: Database 2, Database 1).
  std::array<bool, 2> showCountryNotChoreographer{true, true};
  // Lines 7, 8.
  PerDatabaseText initialMusicPath;
  // Line 9: seconds as decimal text.
  PerDatabaseText pauseBetweenDances{QStringLiteral("5"), QStringLiteral("5")};
  // Lines 10 (Database 2) and 11 (Database 1).
  PerDatabaseText playedTodayPath;
  // Line 12.
  QString cdDrive = QStringLiteral("e:");
  // Lines 13..28: 0..7 Database 2, 8..15 Database 1.
  Texts16 typeCaptions;
  // Line 29.
  std::array<int, 2> duplicateWarning{1, 1};
  // Line 30: same index as typeCaptions.
  std::array<int, kSlots> typeColors{};
  // Line 31.
  Texts16 programmerNames;
  // Line 32.
  int teaserPlaySeconds = 10;
  int teaserHoldoffSeconds = 10;
  // Line 33.
  int rememberedRepertoire = -1;
  int autoRecordTeaching = 0;
  std::array<int, 4> yearSliderRange{1900, 2030, 1900, 2030};  // db1 min, max, db2 min, max
  int recentlyTaughtWeeks = 6;
  int dragIcon = 1;
  // Line 34 (twips).
  int displayLeft = 0;
  int displayTop = 0;
  int displayFlags = 0;
  int displayHeight = 11000;
  int displayWidth = 15000;
  int substringSearch = 0;
  int colorMode = 0;
  int displayWindowState = 0;
  // Line 35.
  QString reserved35;
  QString panelBackColor = QString::number(kButtonFace);
  QString screenSaverMode = QStringLiteral("OFF");
  bool doTradPopups = false;
  bool showDanceDuration = true;
  bool doPathTooltips = false;
  QString wheelScrollAmount = QStringLiteral("3");
  double displayCenterRatio = 0.5;
  bool countriesForPrevious = false;
  // Line 36.
  int displayCustomize = 0;
  int displayReserved = 800;
  bool hideLegend = false;
  bool highContrast = false;
  bool hideClock = false;
  bool dontUseDatabase2 = false;
  // Lines 37..52.
  Texts16 countryRegions;

  // The light grey of a standard button face, the panels' colour by default.
  static constexpr int kButtonFace = 240 + 256 * 240 + 65536 * 240;

  // Settings used when no usable file exists.
  static Settings fresh();

  // Per-database views; type and style are 1..8, a repertoire bit 0..7.
  QString typeCaption(DatabaseId db, int type) const;
  int typeColor(DatabaseId db, int type) const;
  QString styleCaption(DatabaseId db, int style) const;
  QString repertoireCaption(DatabaseId db, int bit) const;
  QString nickname(DatabaseId db) const { return databaseNicknames[database_id::index(db)]; }
  // Programmer i (0..15) as the chooser's buttons and the Favorites menu
  // name them: an empty first name reads "Guest".
  QString shownProgrammerName(int i) const;
  bool coloredByDifficulty(DatabaseId db) const;
  int yearMin(DatabaseId db) const { return yearSliderRange[2 * database_id::index(db)]; }
  int yearMax(DatabaseId db) const { return yearSliderRange[2 * database_id::index(db) + 1]; }

  // Index into typeCaptions / typeColors for a database's type 1..8.
  static int typeSlot(DatabaseId db, int type);
  // Index into repertoireCaptions / styleCaptions for entry 0..7.
  static int captionSlot(DatabaseId db, int entry);

  // Display flag bits.
  static constexpr int kDisplayShowsComplexity = 1;
  static constexpr int kDisplayOnSecondMonitor = 2;

  bool operator==(const Settings&) const = default;
};

}  // namespace kestra
