#pragma once

#include <QString>
#include <QStringView>

namespace kestra {

// Whether a text from the disk or from a text box may go into a data file
// as it stands. The record grammar has no escapes and the files are
// Windows-1252: a double quote would end the item early, a line break
// would split the line, and a character outside the code page would be
// written as "?" and no longer name the file it came from.
namespace safe_text {

enum class Problem {
  None,
  DoubleQuote,       // only in file names and folders; the text fields store a stand-in
  LineBreak,         // CR or LF
  ControlCharacter,  // any other control character (tab, character 15, C1 controls)
  OutsideCodePage,   // a letter Windows-1252 has no byte for
  Decomposed,        // accents as separate combining marks (NFD), which the files cannot hold
};

enum class Field {
  Path,  // fileName, folder: no double quote at all
  Text,  // displayName, country, choreographer, comment: a quote is stored as character 15
};

// The first problem of `text` for a field, or None.
Problem check(QStringView text, Field field);
inline bool storable(QStringView text, Field field) { return check(text, field) == Problem::None; }

// The text as a report line may show it: control characters (line breaks
// included) become "?", as the code page shows the letters it lacks.
QString forReport(const QString& text);

}  // namespace safe_text
}  // namespace kestra
