#include "playback/engine/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace kestra::audio {

AudioEngine::AudioEngine(std::unique_ptr<AudioOutput> output)
    : m_output(std::move(output)), m_inline(!m_output->isRealTime()) {
  m_scratch.resize(static_cast<std::size_t>(kBlockFrames) * kChannels);
  m_fade.resize(static_cast<std::size_t>(kFadeFrames) * kChannels);
}

AudioEngine::~AudioEngine() { shutdown(); }

bool AudioEngine::start() {
  if (!m_output->start([this](float* out, int frames) { render(out, frames); })) return false;
  if (!m_inline && !m_running.exchange(true)) m_worker = std::thread([this] { workerLoop(); });
  return true;
}

void AudioEngine::shutdown() {
  m_running = false;
  if (m_worker.joinable()) m_worker.join();
  m_output->stop();
  unload();
}

bool AudioEngine::restart() {
  m_output->stop();
  return m_output->start([this](float* out, int frames) { render(out, frames); });
}

void AudioEngine::workerLoop() {
  while (m_running.load()) {
    bool made = false;
    if (!ringFull()) made = produce();
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

bool AudioEngine::ringFull() const {
  return m_tail.load(std::memory_order_relaxed) - m_head.load(std::memory_order_acquire) >=
         kRingBlocks;
}

void AudioEngine::restartPipeline(FrameCount at) {
  // Caller holds m_mutex.
  m_tempo.clear();
  m_stamp = static_cast<double>(at);
  m_sourceEnded = m_flushed = false;
  m_ended = false;
  m_target = static_cast<double>(at);
  m_generation.fetch_add(1, std::memory_order_acq_rel);
}

void AudioEngine::load(std::unique_ptr<AudioSource> source) {
  std::lock_guard lock(m_mutex);
  m_state = Stopped;
  m_stalled = false;
  m_source = std::move(source);
  m_hasSource = m_source != nullptr;
  m_length = m_source ? m_source->lengthFrames() : -1;
  m_eq.reset();
  m_reverb.reset();
  restartPipeline(0);
}

void AudioEngine::unload() { load(nullptr); }

bool AudioEngine::loaded() const { return m_hasSource.load(); }

FrameCount AudioEngine::lengthFrames() const { return m_length.load(); }

double AudioEngine::positionFrames() const {
  if (!m_hasSource.load()) return -1;
  const std::uint32_t generation = m_generation.load(std::memory_order_acquire);
  if (m_heardGeneration.load(std::memory_order_acquire) != generation) return m_target.load();
  return std::min(m_heard.load(), static_cast<double>(m_length.load()));
}

int AudioEngine::state() const {
  const int s = m_state.load();
  return s == Playing && m_stalled.load() ? Stalled : s;
}

void AudioEngine::play() {
  if (!m_hasSource.load()) return;
  {
    std::lock_guard lock(m_mutex);
    if (m_ended && m_head.load() == m_tail.load() && positionFrames() >= m_length.load()) return;
  }
  m_state = Playing;
}

void AudioEngine::pause() {
  if (m_state.load() == Playing) m_state = Paused;
}

void AudioEngine::stop() {
  if (!m_hasSource.load()) return;
  const double heard = positionFrames();
  m_state = Stopped;
  m_stalled = false;
  // What was made but not heard is thrown away, so play goes on from here.
  seek(static_cast<FrameCount>(std::llround(heard)));
}

void AudioEngine::seek(FrameCount frame) {
  std::lock_guard lock(m_mutex);
  if (!m_source) return;
  frame = std::clamp<FrameCount>(frame, 0, m_source->lengthFrames());
  m_source->seek(frame);
  restartPipeline(frame);
}

void AudioEngine::setTempo(double ratio) {
  std::lock_guard lock(m_mutex);
  m_tempoWanted = ratio > 0 ? ratio : 1.0;
}

void AudioEngine::setVolume(float gain) { m_gain = std::clamp(gain, 0.0f, 1.0f); }

void AudioEngine::setEqBand(int band, const PeakingEq::Band& params) {
  std::lock_guard lock(m_mutex);
  m_eq.setBand(band, params);
}

PeakingEq::Band AudioEngine::eqBand(int band) const {
  std::lock_guard lock(m_mutex);
  return m_eq.band(band);
}

void AudioEngine::setReverb(const Freeverb::Params& params) {
  std::lock_guard lock(m_mutex);
  m_reverb.setParams(params);
}

Freeverb::Params AudioEngine::reverb() const {
  std::lock_guard lock(m_mutex);
  return m_reverb.params();
}

bool AudioEngine::produce() {
  std::lock_guard lock(m_mutex);
  if (!m_source || m_ended) return false;

  // A tempo change. Back to exactly 1 the stretcher is left and the source
  // goes on from the frame heard at this point, faded in over the
  // stretcher's last output so that the seam does not click; any other
  // change is gradual inside the stretcher.
  int fade = 0;
  if (m_tempoWanted != m_tempo.tempo()) {
    const bool wasIdentity = m_tempo.isIdentity();
    m_tempo.setTempo(m_tempoWanted);
    if (m_tempo.isIdentity() && !wasIdentity) {
      while (m_tempo.available() < kFadeFrames && !m_sourceEnded) {
        const FrameCount got = m_source->read(m_scratch.data(), kBlockFrames);
        if (got > 0) m_tempo.put(m_scratch.data(), got);
        if (got < kBlockFrames) m_sourceEnded = true;
      }
      fade = static_cast<int>(m_tempo.receive(m_fade.data(), kFadeFrames));
      m_source->seek(static_cast<FrameCount>(std::llround(m_stamp)));
      m_tempo.clear();
      m_sourceEnded = m_flushed = false;
    } else if (wasIdentity) {
      m_tempo.clear();
    }
  }

  Block& block = m_ring[m_tail.load(std::memory_order_relaxed) % kRingBlocks];
  block.generation = m_generation.load(std::memory_order_acquire);
  block.start = m_stamp;
  block.last = false;
  int made = 0;
  if (m_tempo.isIdentity()) {
    made = static_cast<int>(m_source->read(block.data.data(), kBlockFrames));
    block.step = 1;
    for (int i = 0; i < std::min(fade, made); ++i) {
      const float w = (i + 0.5f) / fade;
      for (int c = 0; c < kChannels; ++c) {
        float& x = block.data[static_cast<std::size_t>(i * kChannels + c)];
        x = m_fade[static_cast<std::size_t>(i * kChannels + c)] * (1 - w) + x * w;
      }
    }
    if (made < kBlockFrames) m_sourceEnded = true;
    m_ended = m_sourceEnded;
  } else {
    const double ratio = m_tempo.tempo();
    while (m_tempo.available() < kBlockFrames && !m_sourceEnded) {
      const FrameCount got = m_source->read(m_scratch.data(), kBlockFrames);
      if (got > 0) m_tempo.put(m_scratch.data(), got);
      if (got < kBlockFrames) m_sourceEnded = true;
    }
    if (m_sourceEnded && !m_flushed) {
      m_tempo.flush();
      m_flushed = true;
    }
    // The stretcher pads its last output with silence: only what the rest
    // of the source accounts for is kept.
    FrameCount owed = kBlockFrames;
    if (m_sourceEnded) {
      const double left = (static_cast<double>(m_source->lengthFrames()) - m_stamp) / ratio;
      owed = std::max<FrameCount>(0, static_cast<FrameCount>(std::ceil(left - 1e-9)));
    }
    made = static_cast<int>(m_tempo.receive(block.data.data(), std::min<FrameCount>(owed, kBlockFrames)));
    block.step = ratio;
    m_ended = m_sourceEnded && (made >= owed || made == 0);
  }
  m_stamp += made * block.step;
  m_eq.process(block.data.data(), made);
  m_reverb.process(block.data.data(), made);
  block.frames = made;
  block.last = m_ended;
  m_tail.store(m_tail.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  return true;
}

void AudioEngine::render(float* out, int frames) {
  const std::uint32_t generation = m_generation.load(std::memory_order_acquire);
  // Blocks made before the last change are dropped, playing or not.
  while (m_head.load(std::memory_order_relaxed) != m_tail.load(std::memory_order_acquire)) {
    Block& front = m_ring[m_head.load(std::memory_order_relaxed) % kRingBlocks];
    if (front.generation == generation) break;
    m_offset = 0;
    m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  int done = 0;
  const float target = m_gain.load(std::memory_order_relaxed);
  const float stepGain = frames > 0 ? (target - m_gainNow) / frames : 0;
  while (done < frames && m_state.load(std::memory_order_acquire) == Playing) {
    if (m_head.load(std::memory_order_relaxed) == m_tail.load(std::memory_order_acquire)) {
      if (m_inline && produce()) continue;
      m_stalled = true;
      break;
    }
    Block& block = m_ring[m_head.load(std::memory_order_relaxed) % kRingBlocks];
    if (block.generation != generation) break;
    m_stalled = false;
    const int take = std::min(frames - done, block.frames - m_offset);
    const float* src = block.data.data() + static_cast<std::size_t>(m_offset) * kChannels;
    for (int i = 0; i < take; ++i) {
      m_gainNow += stepGain;
      out[(done + i) * 2] = src[2 * i] * m_gainNow;
      out[(done + i) * 2 + 1] = src[2 * i + 1] * m_gainNow;
    }
    done += take;
    m_offset += take;
    m_heard.store(block.start + m_offset * block.step, std::memory_order_relaxed);
    m_heardGeneration.store(generation, std::memory_order_release);
    if (m_offset >= block.frames) {
      const bool last = block.last;
      m_offset = 0;
      m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
      if (last) {
        m_heard.store(static_cast<double>(m_length.load()), std::memory_order_relaxed);
        int playing = Playing;
        m_state.compare_exchange_strong(playing, Stopped);
        break;
      }
    }
  }
  m_gainNow = target;
  std::fill(out + done * kChannels, out + frames * kChannels, 0.0f);
}

}  // namespace kestra::audio
