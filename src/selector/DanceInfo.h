#pragma once

#include <optional>

#include <QString>

#include "db/DatabaseId.h"

namespace kestra {

class DanceDatabase;
struct DanceRecord;
struct Settings;

// What the Selector shows of a dance without opening it: the hover strip
// under the rows, the information popup of a right press and the rows'
// folder tooltips. Plain text throughout: the windows show it as text.
namespace dance_info {

// Rounded to whole seconds (halves up), as "m:ss"; "<Unknown>" for a
// length that is not known (negative).
QString lengthText(double seconds);
// "Slow", "Medium", "Fast", "Medium - Slow", "Medium - Fast" for 1..5.
QString energyText(int energy);
// "Easy", "Medium", "Difficult" for 1..3.
QString complexityText(int complexity);

// The hover strip for a row's text. Energy and complexity stay as they
// were for a dance without them (nullopt).
struct Hover {
  bool labelsShown = false;
  std::optional<QString> energy, complexity;
  QString choreographer, fourth, length;
  bool commentShown = false;
  QString comment;
  // Where the comment line stands, in twips from the window's left.
  int commentLeft = 6480, commentWidth = 3855;
};
// nullopt for a text that is neither empty, a marker nor a dance of the
// table: the strip stays as it is.
std::optional<Hover> hover(const QString& rowText, const DanceDatabase& db, const Settings& settings);

// The popup's text: label and value lines (tab separated, CR LF between).
QString popupText(const DanceRecord& dance, const Settings& settings, DatabaseId db);
// Its point size: 12, or 10 for a text longer than 500 characters.
int popupPointSize(const QString& text);

}  // namespace dance_info
}  // namespace kestra
