#pragma once

#include <optional>
#include <vector>

#include <QByteArray>

namespace kestra::audio {

// What a Standard MIDI File says about time: its tempo map and its last
// event, so that its length and a seek position are exact without playing.
class MidiFileInfo {
 public:
  // nullopt when the bytes are not a Standard MIDI File.
  static std::optional<MidiFileInfo> parse(const QByteArray& bytes);
  static bool looksLikeMidi(const QByteArray& head);

  double durationSeconds() const { return secondsAt(m_lastTick); }
  double secondsAt(long long tick) const;
  long long tickAt(double seconds) const;
  long long lastTick() const { return m_lastTick; }

 private:
  struct TempoChange {
    long long tick;
    double microsPerQuarter;
  };
  int m_division = 480;        // ticks per quarter note
  double m_smpteTickSeconds = 0;  // for SMPTE divisions: seconds per tick
  std::vector<TempoChange> m_tempos;
  long long m_lastTick = 0;
};

}  // namespace kestra::audio
