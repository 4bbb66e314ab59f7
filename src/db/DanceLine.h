#pragma once

#include <QString>

#include "db/DanceRecord.h"

namespace kestra {

class RecordWriter;

// One database line: the 18 stored fields in file order. A double quote
// inside comment, displayName, country or choreographer is stored as the
// control character 15, since texts carry no escapes.
namespace dance_line {

constexpr QChar kQuoteStandIn = QChar(15);

// The line for a record, with the stand-in written for double quotes.
QString format(const DanceRecord& record);
// The same line into a writer, which the caller ends (endLine).
void formatInto(RecordWriter& w, const DanceRecord& record);

// Parses a line into the stored fields of `record` (run-time fields are
// left alone). Character 15 is kept as read; see restoreQuotes. False when
// an item is missing, malformed or out of range, or items are left over.
bool parse(const QString& line, DanceRecord& record);

// Turns every character 15 in the four text fields back into a double quote.
void restoreQuotes(DanceRecord& record);

// Number of double-quote characters; a well-formed line holds 12.
int countQuotes(const QString& line);

}  // namespace dance_line
}  // namespace kestra
