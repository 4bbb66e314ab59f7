#pragma once

#include <cstdint>

#include <QString>

namespace kestra {

// The state of the Selector's filter controls.
struct SelectorFilter {
  static inline const QString kAllCountries = QStringLiteral("  ALL");
  static inline const QString kAllChoreographers = QStringLiteral("all");

  int complexityChoice = 0;  // 0 "All Levels", 1..3
  int typeChoice = 0;        // 0 "All Types", 1..8
  int energyChoice = 0;      // 0 "All Energies", 1..5
  int styleChoice = -1;      // -1 "All Styles", 1..8
  std::uint8_t repertoireBits = 0;
  QString countryText = kAllCountries;
  QString choreographerText = kAllChoreographers;
  // The four week boxes: empty means no condition.
  QString playedWithin, playedBefore, taughtWithin, taughtBefore;
  bool yearRangeOn = false;
  int yearFrom = 1900;
  int yearTo = 2100;
  bool preferredOnly = false;
  bool favoritesOn = false;
  bool substringSearch = false;

  bool weekBoxesEmpty() const {
    return playedWithin.isEmpty() && playedBefore.isEmpty() && taughtWithin.isEmpty() &&
           taughtBefore.isEmpty();
  }
};

}  // namespace kestra
