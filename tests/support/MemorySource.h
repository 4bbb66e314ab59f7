/*
 * MemorySource plays an interleaved stereo float buffer as an audio source. read copies frames
 * from a cursor and advances it, and seek moves the cursor within [0, length], so reads at the end
 * return 0 frames. FakeControls answers the main window's slider and path queries from plain
 * fields that the test sets.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "playback/DancePlayer.h"
#include "playback/engine/AudioSource.h"
#include "support/AudioFixtures.h"

namespace kestra::test {

// A source that plays a signal held in memory (44100 Hz stereo).
class MemorySource : public audio::AudioSource {
 public:
  explicit MemorySource(std::vector<float> samples) : m_samples(std::move(samples)) {}
  explicit MemorySource(const Signal& s) : m_samples(s.samples) {}
  audio::FrameCount lengthFrames() const override {
    // Two floats per frame (left, right); an odd trailing float is dropped, so 5 floats give 2
    // frames.
    return static_cast<audio::FrameCount>(m_samples.size() / 2);
  }
  audio::FrameCount position() const override { return m_pos; }
  audio::FrameCount read(float* out, audio::FrameCount frames) override {
    // Clamped to what remains: with 10 frames and m_pos at 8, asking for 4 returns 2, and at the
    // end it returns 0 without copying.
    const audio::FrameCount n = std::min(frames, lengthFrames() - m_pos);
    // The offset and byte count are doubled for the two interleaved channels.
    std::memcpy(out, m_samples.data() + m_pos * 2, static_cast<std::size_t>(n) * 2 * sizeof(float));
    m_pos += n;
    return n;
  }
  bool seek(audio::FrameCount frame) override {
    // Out-of-range frames land on the nearest end and still report success: -5 becomes 0, and a
    // frame past the end becomes lengthFrames(), where read returns 0.
    m_pos = std::clamp<audio::FrameCount>(frame, 0, lengthFrames());
    return true;
  }

 private:
  std::vector<float> m_samples;
  audio::FrameCount m_pos = 0;
};

// The main window's values as plain fields.
struct FakeControls : PlayerControls {
  int tempo = 0, volume = 0, progress = 0;
  QString path;
  // Indexed directly by band, so callers pass 0 to 3; the first three default to 10 and the last
  // to 20.
  int tone[4] = {10, 10, 10, 20};
  int tempoSlider() const override { return tempo; }
  int volumeSlider() const override { return volume; }
  int progressPosition() const override { return progress; }
  QString currentDancePath() const override { return path; }
  int toneSlider(int band) const override { return tone[band]; }
};

}  // namespace kestra::test
