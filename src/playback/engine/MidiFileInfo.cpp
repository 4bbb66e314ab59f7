/*
 * Reads a Standard MIDI File once, or the one inside an RMID wrapper, and keeps its tempo changes
 * and the tick of its last event. From that map it converts ticks to seconds and back. parse
 * checks the header, then walks each MTrk chunk event by event with a Reader that stops at the
 * chunk's end. secondsAt and tickAt start at tick 0 with 500000 microseconds per quarter and apply
 * the sorted changes in order. SMPTE divisions skip the tempo map and use a fixed time per tick.
 */
#include "playback/engine/MidiFileInfo.h"

#include <algorithm>

namespace kestra::audio {
namespace {

// Reads big-endian fixed fields and variable-length numbers between two offsets. A read or skip
// past the end sets a failure flag that stays set, and byte then returns 0. The array is held by
// reference, so it must outlive the reader.
class Reader {
 public:
  Reader(const QByteArray& b, qsizetype from, qsizetype to) : m_b(b), m_pos(from), m_end(to) {}
  bool atEnd() const { return m_pos >= m_end; }
  bool ok() const { return m_ok; }
  unsigned byte() {
    if (m_pos >= m_end) {
      m_ok = false;
      return 0;
    }
    return static_cast<unsigned char>(m_b[m_pos++]);
  }
  unsigned long long fixed(int bytes) {
    unsigned long long v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | byte();
    return v;
  }
  // Each byte gives seven bits, and a set high bit means more follow: 0x81 0x00 gives (1<<7)|0 =
  // 128. A fourth byte that still has its high bit set marks the reader as failed.
  unsigned long long varLen() {
    unsigned long long v = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned c = byte();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    m_ok = false;
    return v;
  }
  void skip(unsigned long long n) {
    // A length past the remaining bytes moves to the end and fails, instead of adding a huge count
    // to the position.
    if (n > static_cast<unsigned long long>(m_end - m_pos)) {
      m_pos = m_end;
      m_ok = false;
      return;
    }
    m_pos += static_cast<qsizetype>(n);
  }
  qsizetype pos() const { return m_pos; }

 private:
  const QByteArray& m_b;
  qsizetype m_pos;
  qsizetype m_end;
  bool m_ok = true;
};

}  // namespace

bool MidiFileInfo::looksLikeMidi(const QByteArray& head) {
  // The RMID test looks at bytes 8 to 11, so a head of 12 bytes is enough.
  return head.startsWith("MThd") || (head.startsWith("RIFF") && head.mid(8, 4) == "RMID");
}

std::optional<MidiFileInfo> MidiFileInfo::parse(const QByteArray& raw) {
  QByteArray bytes = raw;
  if (bytes.startsWith("RIFF")) {  // RMID: the SMF sits in the "data" chunk
    // Eight bytes on from the "data" tag skips the tag and its length field, which lands on the
    // embedded file.
    const qsizetype data = bytes.indexOf("data", 12);
    if (data < 0) return std::nullopt;
    bytes = bytes.mid(data + 8);
  }
  // 14 bytes hold the tag, the 4-byte header length and three 2-byte fields.
  if (!bytes.startsWith("MThd") || bytes.size() < 14) return std::nullopt;
  Reader head(bytes, 4, bytes.size());
  const auto headerLength = head.fixed(4);
  head.fixed(2);  // format
  const auto tracks = head.fixed(2);
  const auto division = head.fixed(2);
  if (!head.ok() || headerLength < 6) return std::nullopt;

  MidiFileInfo info;
  // With the top bit set, the high byte is minus the frames per second and the low byte is ticks
  // per frame. For example, 0xE728 gives 256-0xE7 = 25 fps and 40 ticks, which is 1/1000 s per
  // tick.
  if (division & 0x8000) {
    const int fps = 256 - static_cast<int>((division >> 8) & 0xFF);
    const int perFrame = static_cast<int>(division & 0xFF);
    if (fps <= 0 || perFrame <= 0) return std::nullopt;
    info.m_smpteTickSeconds = 1.0 / (fps * perFrame);
  } else {
    // A division of 0 becomes 1, so the later conversions never divide by zero.
    info.m_division = std::max(1, static_cast<int>(division));
  }

  // The first chunk follows the 8-byte tag and length plus the declared header length, so a longer
  // header is skipped.
  qsizetype chunk = 8 + static_cast<qsizetype>(headerLength);
  // Chunks that are not MTrk still count against the declared track count. The loop ends early
  // when no full chunk header remains.
  for (unsigned long long t = 0; t < tracks && chunk + 8 <= bytes.size(); ++t) {
    Reader c(bytes, chunk, bytes.size());
    const bool isTrack = bytes.mid(chunk, 4) == "MTrk";
    c.skip(4);
    const auto length = c.fixed(4);
    // Events are read up to the chunk's end or the file's end, whichever comes first. The next
    // chunk still starts at the declared length.
    const qsizetype end = std::min<qsizetype>(bytes.size(), c.pos() + static_cast<qsizetype>(length));
    chunk = c.pos() + static_cast<qsizetype>(length);
    if (!isTrack) continue;
    Reader r(bytes, c.pos(), end);
    long long tick = 0;
    unsigned status = 0;
    while (!r.atEnd() && r.ok()) {
      // Delta times add up from 0 within each track, so every track's ticks are counted from the
      // file's start.
      tick += static_cast<long long>(r.varLen());
      unsigned first = r.byte();
      if (first == 0xFF) {
        const unsigned type = r.byte();
        const auto len = r.varLen();
        if (type == 0x51 && len == 3) {
          const auto micros = r.fixed(3);
          if (micros > 0) info.m_tempos.push_back({tick, static_cast<double>(micros)});
        } else {
          r.skip(len);
        }
        // End of track stops this track before its tick is counted as the last tick.
        if (type == 0x2F) break;
        info.m_lastTick = std::max(info.m_lastTick, tick);
        continue;
      }
      if (first == 0xF0 || first == 0xF7) {
        r.skip(r.varLen());
        info.m_lastTick = std::max(info.m_lastTick, tick);
        continue;
      }
      // A new status byte replaces the running status and is followed by the first data byte.
      // Otherwise the byte already read is that first data byte.
      if (first & 0x80) {
        status = first;
        first = r.byte();
      }
      if (!status) break;  // running status without a status byte
      const unsigned kind = status & 0xF0;
      // Program change and channel pressure carry one data byte; the other channel messages carry
      // two.
      if (kind != 0xC0 && kind != 0xD0) r.byte();
      info.m_lastTick = std::max(info.m_lastTick, tick);
    }
  }
  // Tempo events from all tracks are sorted by tick. Because the sort is stable, equal ticks keep
  // file order, and the later one takes effect.
  std::stable_sort(info.m_tempos.begin(), info.m_tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  return info;
}

// Adds up each tempo segment before the tick. With division 480 and a change to 250000 at tick
// 960, tick 1440 gives 960*0.5/480 = 1.0 s plus 480*0.25/480 = 0.25 s, so 1.25 s. A change at the
// tick itself does not apply.
double MidiFileInfo::secondsAt(long long tick) const {
  if (m_smpteTickSeconds > 0) return tick * m_smpteTickSeconds;
  double seconds = 0;
  long long at = 0;
  double micros = 500000.0;  // 120 beats per minute until told otherwise
  for (const TempoChange& t : m_tempos) {
    if (t.tick >= tick) break;
    seconds += (t.tick - at) * micros / 1e6 / m_division;
    at = t.tick;
    micros = t.microsPerQuarter;
  }
  return seconds + (tick - at) * micros / 1e6 / m_division;
}

// Does the inverse of secondsAt and truncates toward zero. 1.25 s passes the 1.0 s segment, and
// the remaining 0.25 s at 250000 gives 0.25*1e6/250000*480 = 480, so tick 960+480 = 1440.
long long MidiFileInfo::tickAt(double seconds) const {
  if (m_smpteTickSeconds > 0) return static_cast<long long>(seconds / m_smpteTickSeconds);
  double elapsed = 0;
  long long at = 0;
  double micros = 500000.0;
  for (const TempoChange& t : m_tempos) {
    const double span = (t.tick - at) * micros / 1e6 / m_division;
    if (elapsed + span > seconds) break;
    elapsed += span;
    at = t.tick;
    micros = t.microsPerQuarter;
  }
  return at + static_cast<long long>((seconds - elapsed) * 1e6 / micros * m_division);
}

}  // namespace kestra::audio
