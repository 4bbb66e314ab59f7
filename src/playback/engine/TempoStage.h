#pragma once

#include <memory>

#include "playback/engine/AudioFormat.h"

namespace soundtouch {
class SoundTouch;
}

namespace kestra::audio {

// Tempo without pitch change (SoundTouch). At ratio 1 the stage is not
// used at all, so the sound is exactly the decoded sound.
class TempoStage {
 public:
  TempoStage();
  ~TempoStage();

  void setTempo(double ratio);
  double tempo() const { return m_tempo; }
  bool isIdentity() const { return m_tempo == 1.0; }

  void clear();
  void put(const float* frames, FrameCount count);
  // Pushes out what it still holds (at the end of the source).
  void flush();
  FrameCount available() const;
  FrameCount receive(float* out, FrameCount max);

 private:
  std::unique_ptr<soundtouch::SoundTouch> m_touch;
  double m_tempo = 1.0;
};

}  // namespace kestra::audio
