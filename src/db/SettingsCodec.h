#pragma once

#include <QString>
#include <QStringList>

#include "db/Settings.h"

namespace kestra {

// The fixed line layout of "kestra_player.ini": 36 lines, then 16 region
// lines. A line's position, not a key, says what it holds.
namespace settings_codec {

constexpr int kFixedLines = 36;
constexpr int kRegionLines = 16;
constexpr int kAllLines = kFixedLines + kRegionLines;

inline const QString kVersionMarker = QStringLiteral("INI-version-2");

// Parses line `lineNo` (1-based, 1..52) into `s`. False when the line's
// items are missing or malformed; `s` is then left unchanged.
bool parseLine(int lineNo, const QString& text, Settings& s);

enum class WriteMode {
  Full,     // the setup screen's save
  Session,  // the partial rewrite at exit and by the display commands
};

// All 52 lines in file order.
QStringList format(const Settings& s, WriteMode mode);

// The display centre ratio as written: truncated to two decimals.
double truncateToHundredths(double value);

}  // namespace settings_codec
}  // namespace kestra
