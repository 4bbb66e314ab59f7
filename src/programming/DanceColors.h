#pragma once

#include <optional>

#include <QString>

#include "db/DatabaseId.h"

namespace kestra {

class DanceDatabase;
struct DanceRecord;
struct Settings;

// The colour of a dance in every list: its type's colour, or green, yellow
// or red by complexity when the database is coloured by difficulty.
namespace dance_colors {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGreen = 0x00FF00;   // RGB 0,255,0 as red + 256 green + 65536 blue
constexpr int kYellow = 0x00FFFF;  // RGB 255,255,0
constexpr int kRed = 0x0000FF;     // RGB 255,0,0

// The colour of code 0..11 (codes 1..8 are the types); nullopt for code 0,
// which leaves a row's colour as it is.
std::optional<int> colorOfCode(int code, const Settings& settings, DatabaseId db);
// The code of a dance: its type, or its complexity + 8 when coloured by
// difficulty.
int codeOf(const DanceRecord& dance, const Settings& settings, DatabaseId db);
std::optional<int> colorOf(const DanceRecord& dance, const Settings& settings, DatabaseId db);
// The colour of the dance a list row names, or `fallback` when the row
// names no dance of the table (or its code leaves the colour as it is).
int colorOfName(const QString& name, const DanceDatabase& db, const Settings& settings, int fallback);
// The colour of "dance type 2", which STOP and SHOW entries take.
int markerColor(const Settings& settings, DatabaseId db);

// Text on a background is black when 0.299 r + 0.587 g + 0.114 b > 77.
bool blackTextOn(int color);

}  // namespace dance_colors
}  // namespace kestra
