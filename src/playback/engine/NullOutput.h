#pragma once

#include <atomic>
#include <thread>

#include "playback/engine/AudioOutput.h"

namespace kestra::audio {

// A silent output that takes sound in real time, 10 ms at a time: playback
// runs exactly as with a sound card, on machines without one.
class NullOutput : public AudioOutput {
 public:
  ~NullOutput() override;
  bool start(Render render) override;
  void stop() override;

 private:
  Render m_render;
  std::thread m_thread;
  std::atomic<bool> m_running{false};
};

// An output driven by its caller: each pull renders that many frames at
// once. Used by tests and offline rendering.
class ManualOutput : public AudioOutput {
 public:
  bool start(Render render) override {
    m_render = std::move(render);
    return true;
  }
  void stop() override {}
  bool isRealTime() const override { return false; }
  void pull(float* out, int frames) { m_render(out, frames); }

 private:
  Render m_render;
};

}  // namespace kestra::audio
