/*
 * Calls the render callback from its own thread with kSampleRate/100 frames every 10 ms and
 * discards the sound. start stops any earlier thread first.
 */
#include "playback/engine/NullOutput.h"

#include <chrono>
#include <vector>

#include "playback/engine/AudioFormat.h"

namespace kestra::audio {

NullOutput::~NullOutput() { stop(); }

bool NullOutput::start(Render render) {
  stop();
  m_render = std::move(render);
  m_running = true;
  m_thread = std::thread([this] {
    constexpr int kFrames = kSampleRate / 100;
    std::vector<float> buffer(static_cast<std::size_t>(kFrames) * kChannels);
    auto next = std::chrono::steady_clock::now();
    while (m_running.load()) {
      // Each deadline is set from the previous one, not from now, so render time does not add
      // drift.
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
      m_render(buffer.data(), kFrames);
    }
  });
  return true;
}

void NullOutput::stop() {
  m_running = false;
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace kestra::audio
