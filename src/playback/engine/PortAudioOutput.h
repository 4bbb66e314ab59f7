#pragma once

#include "playback/engine/AudioOutput.h"

namespace kestra::audio {

// The default sound device through PortAudio, 44100 Hz stereo float.
class PortAudioOutput : public AudioOutput {
 public:
  ~PortAudioOutput() override;
  bool start(Render render) override;
  void stop() override;

 public:
  // Called from the sound card's thread.
  static void renderInto(void* self, float* out, int frames);

 private:
  Render m_render;
  void* m_stream = nullptr;
  bool m_initialised = false;
};

}  // namespace kestra::audio
