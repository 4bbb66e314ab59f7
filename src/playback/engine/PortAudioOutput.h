#pragma once

#include <atomic>

#include "playback/engine/AudioOutput.h"

namespace kestra::audio {

// The sound card through PortAudio, 44100 Hz stereo float: ALSA's default
// device (which reaches PulseAudio or PipeWire where they run), else the
// default device of whatever host PortAudio has. What the sound libraries
// print while they look for devices is shown only when no output opens.
class PortAudioOutput : public AudioOutput {
 public:
  ~PortAudioOutput() override;
  bool start(Render render) override;
  void stop() override;
  bool failed() const override;

  // Called from the sound card's thread.
  static void renderInto(void* self, float* out, int frames);
  static void finishedOn(void* self);

 private:
  bool open();

  Render m_render;
  void* m_stream = nullptr;
  bool m_initialised = false;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_finished{false};
};

}  // namespace kestra::audio
