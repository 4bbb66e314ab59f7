#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

namespace kestra::demo {

// A short folk-like tune made up from a seed: a melody over a bass in the
// meter of a dance type, rendered as sound or written as a MIDI file.
class DemoTune {
 public:
  struct Note {
    int pitch;       // MIDI note number
    double start;    // seconds
    double length;   // seconds
    double velocity; // 0..1
    bool bass;
  };

  // `meter` picks the rhythm: 0 = 7/8 (3+2+2), 1 = 2/4, 2 = 3/4, 3 = 6/8,
  // 4 = 4/4. About `seconds` long, ending on a full phrase.
  DemoTune(std::uint32_t seed, int meter, double beatsPerMinute, double seconds);

  const std::vector<Note>& notes() const { return m_notes; }
  double seconds() const { return m_seconds; }

  std::vector<float> render(int sampleRate) const;
  QByteArray midiFile() const;

 private:
  std::vector<Note> m_notes;
  double m_seconds = 0;
};

}  // namespace kestra::demo
