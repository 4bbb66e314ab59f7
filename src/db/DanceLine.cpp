/*
 * Turns a DanceRecord into one database line and back. Writing goes through a RecordWriter field
 * by field, with double quotes in the four free texts swapped for kQuoteStandIn. Reading goes
 * through a RecordReader in the same order into a copy of the record. That copy replaces the
 * caller's record only when every item reads and fits. restoreQuotes undoes the swap after a
 * parse, and countQuotes lets the loader screen lines before any parse.
 */
#include "db/DanceLine.h"

#include <limits>

#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace kestra::dance_line {
namespace {

// Takes the text by value, so the record's own field keeps its double quotes while the written
// copy gets kQuoteStandIn.
QString standIn(QString text) { return text.replace(QLatin1Char('"'), kQuoteStandIn); }

// Bounds for readInt: the uint8_t fields accept 0 to 255, and volume and yearReleased accept the
// full int16_t range.
constexpr long long kByteMax = 255;
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();

}  // namespace

QString format(const DanceRecord& r) {
  RecordWriter w;
  formatInto(w, r);
  return w.line();
}

void formatInto(RecordWriter& w, const DanceRecord& r) {
  w.text(r.fileName)
      .text(r.folder)
      .real(r.speedFactor)
      .integer(r.volume)
      .real(r.durationSeconds)
      .text(standIn(r.country))
      .integer(r.complexity)
      .integer(r.danceType)
      .integer(r.energy)
      .date(r.lastPlayed)
      .text(standIn(r.choreographer))
      .integer(r.yearReleased)
      .integer(r.style)
      .date(r.lastTaught)
      .integer(r.repertoireMask)
      .integer(r.preferred)
      .text(standIn(r.comment))
      .text(standIn(r.displayName));
}

bool parse(const QString& line, DanceRecord& r) {
  RecordReader in(line);
  // Reads into a copy, so a line that fails half-way leaves `r` exactly as it was. For example, a
  // complexity of 300 stops the && chain, and parse returns false with `r` untouched.
  DanceRecord p = r;
  const bool ok = in.readText(p.fileName) && in.readText(p.folder) && in.readReal(p.speedFactor) &&
                  in.readInt(p.volume, kInt16Min, kInt16Max) && in.readReal(p.durationSeconds) &&
                  in.readText(p.country) && in.readInt(p.complexity, 0, kByteMax) &&
                  in.readInt(p.danceType, 0, kByteMax) && in.readInt(p.energy, 0, kByteMax) &&
                  in.readDate(p.lastPlayed) && in.readText(p.choreographer) &&
                  in.readInt(p.yearReleased, kInt16Min, kInt16Max) &&
                  in.readInt(p.style, 0, kByteMax) && in.readDate(p.lastTaught) &&
                  in.readInt(p.repertoireMask, 0, kByteMax) &&
                  in.readInt(p.preferred, 0, kByteMax) && in.readText(p.comment) &&
                  in.readText(p.displayName) && in.atEnd();
  if (!ok) return false;
  r = std::move(p);
  return true;
}

void restoreQuotes(DanceRecord& r) {
  for (QString* field : {&r.comment, &r.displayName, &r.country, &r.choreographer})
    field->replace(kQuoteStandIn, QLatin1Char('"'));
}

int countQuotes(const QString& line) { return static_cast<int>(line.count(QLatin1Char('"'))); }

}  // namespace kestra::dance_line
