#pragma once

#include <functional>

namespace kestra::audio {

// Where the engine's sound goes. The output calls `render` from its own
// thread (the sound card's, or a timer thread) for each buffer it needs.
class AudioOutput {
 public:
  using Render = std::function<void(float* interleaved, int frames)>;

  virtual ~AudioOutput() = default;
  virtual bool start(Render render) = 0;
  virtual void stop() = 0;
  // False for an output that the caller drives itself (tests, offline
  // rendering): the engine then decodes on the caller's thread.
  virtual bool isRealTime() const { return true; }
  // True when the output stopped by itself (its device failed) or could
  // not be started.
  virtual bool failed() const { return false; }
};

}  // namespace kestra::audio
