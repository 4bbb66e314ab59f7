/*
 * Runs one playback channel as a single-producer, single-consumer ring of blocks. produce(), under
 * m_mutex, reads the source, stretches it through the tempo stage when the tempo is not one, and
 * stamps each block with the current generation and its source position. render(), on the output's
 * thread, copies out only blocks of the generation it sees, then applies equalizer, reverb and a
 * volume ramp. A seek, stop or load bumps m_generation so older blocks are skipped. A tempo change
 * heard while playing is a handshake: render carries old blocks aside and publishes where the new
 * tempo starts, and only then does produce continue.
 */
#include "playback/engine/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace kestra::audio {
namespace {

// Generations only grow; one made before another compares below it.
bool olderThan(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

}  // namespace

// m_inline is set for an output the caller drives, which later means no worker thread and
// production inside render.
AudioEngine::AudioEngine(std::unique_ptr<AudioOutput> output)
    : m_output(std::move(output)),
      m_inline(!m_output->isRealTime()),
      m_ring(kRingBlocks),
      m_carry(kCarryBlocks) {
  // One block of interleaved frames, the most the stretching path reads from the source at a time.
  m_scratch.resize(static_cast<std::size_t>(kBlockFrames) * kChannels);
  // The wanted tone starts equal to what the equalizer and reverb hold, so the first
  // takeToneChanges leaves them as they are.
  for (int b = 0; b < PeakingEq::kBands; ++b)
    m_bandsWanted[static_cast<std::size_t>(b)] = m_eq.band(b);
  m_reverbWanted = m_reverb.params();
}

AudioEngine::~AudioEngine() { shutdown(); }

bool AudioEngine::start() {
  // The watch gets the same call render makes on each callback, here just before the first one.
  m_watch.rendered();
  if (!m_output->start([this](float* out, int frames) { render(out, frames); })) return false;
  m_started = true;
  // The exchange keeps a second start from launching a second worker; an inline engine never gets
  // one.
  if (!m_inline && !m_running.exchange(true)) m_worker = std::thread([this] { workerLoop(); });
  return true;
}

// The worker is stopped and joined before the output stops and unload takes m_mutex, so no produce
// can run alongside.
void AudioEngine::shutdown() {
  m_running = false;
  if (m_worker.joinable()) m_worker.join();
  m_output->stop();
  m_started = false;
  unload();
}

// Unlike start, this leaves the worker as it is; m_started follows whether the new start worked,
// which gates outputLost.
bool AudioEngine::restart() {
  m_output->stop();
  m_watch.rendered();
  m_started = m_output->start([this](float* out, int frames) { render(out, frames); });
  return m_started;
}

bool AudioEngine::outputLost() const {
  // Gaps between callbacks only count for a real-time output; an inline one is called only when
  // its driver wants sound.
  return m_started && (m_output->failed() || (!m_inline && m_watch.lost()));
}

// Each pass feeds its duration to the watch and sleeps 3 ms only when no block was made: ring
// full, no source, source ended, or a tempo handshake pending.
void AudioEngine::workerLoop() {
  auto before = std::chrono::steady_clock::now();
  while (m_running.load()) {
    bool made = false;
    if (!ringFull()) made = produce();
    const auto now = std::chrono::steady_clock::now();
    m_watch.elapsed(now - before);
    before = now;
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

void AudioEngine::fillAhead() {
  while (!ringFull() && produce()) {
  }
}

bool AudioEngine::ringFull() const {
  // Head and tail only grow, so their difference is the number of unread blocks even after the
  // slot index wraps.
  return m_tail.load(std::memory_order_relaxed) - m_head.load(std::memory_order_acquire) >=
         kRingBlocks;
}

FrameCount AudioEngine::bufferedFrames() const {
  const std::size_t blocks =
      m_tail.load(std::memory_order_acquire) - m_head.load(std::memory_order_acquire);
  // Counts whole blocks, so a short last block and the played part of the front count in full; 3
  // blocks give 1536 frames.
  return static_cast<FrameCount>(blocks) * kBlockFrames;
}

void AudioEngine::restartPipeline(FrameCount at) {
  // Caller holds m_mutex. Nothing made before is heard: the tempo wanted
  // applies from the first block on.
  m_tempo.clear();
  m_tempo.setTempo(m_tempoWanted);
  // A pending tempo handshake is dropped, as the new generation makes everything before it
  // unheard.
  m_awaitedGeneration = 0;
  m_stamp = static_cast<double>(at);
  m_sourceEnded = m_flushed = false;
  m_ended = false;
  m_target = static_cast<double>(at);
  // The target is stored before the bump, so a reader that sees the new generation in
  // heardOrTarget also sees the new target.
  m_generation.fetch_add(1, std::memory_order_acq_rel);
}

void AudioEngine::load(std::unique_ptr<AudioSource> source) {
  std::lock_guard lock(m_mutex);
  m_state = Stopped;
  m_stalled = false;
  m_source = std::move(source);
  m_hasSource = m_source != nullptr;
  // -1 stands for nothing loaded, as lengthFrames reports.
  m_length = m_source ? m_source->lengthFrames() : -1;
  // Makes render's next plain generation reset the equalizer and reverb, so the old file's tail
  // does not ring into the new one.
  m_resetTone = true;
  restartPipeline(0);
}

void AudioEngine::unload() { load(nullptr); }

bool AudioEngine::loaded() const { return m_hasSource.load(); }

FrameCount AudioEngine::lengthFrames() const { return m_length.load(); }

double AudioEngine::heardOrTarget() const {
  const std::uint32_t generation = m_generation.load(std::memory_order_acquire);
  // Until render has played a frame of the current generation, m_heard belongs to older sound, so
  // the place last asked for is reported.
  if (m_heardGeneration.load(std::memory_order_acquire) != generation) return m_target.load();
  // Capped at the length, since the end of a stretched block can pass it.
  return std::min(m_heard.load(), static_cast<double>(m_length.load()));
}

double AudioEngine::positionFrames() const {
  if (!m_hasSource.load()) return -1;
  return heardOrTarget();
}

int AudioEngine::state() const {
  const int s = m_state.load();
  if (s != Playing) return s;
  // The heard end reads as Stopped while m_state stays Playing; a seek makes a new generation, and
  // playing goes on without another play().
  if (m_endedGeneration.load() == m_generation.load()) return Stopped;
  return m_stalled.load() ? Stalled : Playing;
}

void AudioEngine::play() {
  if (!m_hasSource.load()) return;
  // At the end nothing is left to play.
  if (m_endedGeneration.load() == m_generation.load()) return;
  m_state = Playing;
}

void AudioEngine::pause() {
  // Stalled is only reported from m_state Playing, so either one pauses.
  if (state() == Playing || state() == Stalled) m_state = Paused;
}

void AudioEngine::stop() {
  if (!m_hasSource.load()) return;
  // Taken before seek, which bumps the generation and would make heardOrTarget return the target
  // instead.
  const double heard = positionFrames();
  m_state = Stopped;
  m_stalled = false;
  // What was made but not heard is thrown away, so play goes on from here.
  seek(static_cast<FrameCount>(std::llround(heard)));
}

void AudioEngine::seek(FrameCount frame) {
  std::lock_guard lock(m_mutex);
  if (!m_source) return;
  // Seeking to the length is allowed: the first read then returns nothing and a zero-frame last
  // block ends the generation.
  frame = std::clamp<FrameCount>(frame, 0, m_source->lengthFrames());
  m_source->seek(frame);
  restartPipeline(frame);
}

void AudioEngine::setTempo(double ratio) {
  std::lock_guard lock(m_mutex);
  // A ratio of zero or below falls back to normal speed.
  ratio = ratio > 0 ? ratio : 1.0;
  // An unchanged ratio makes no new generation, so nothing being heard is disturbed.
  if (ratio == m_tempoWanted) return;
  m_tempoWanted = ratio;
  if (!m_source) return;
  const std::uint32_t generation = m_generation.load();
  const bool heard = m_heardGeneration.load(std::memory_order_acquire) == generation;
  if (m_state.load() != Playing || !heard) {
    // Nothing of this sound is being heard: start over where it stands.
    const FrameCount at = static_cast<FrameCount>(std::llround(heardOrTarget()));
    m_source->seek(at);
    restartPipeline(at);
    return;
  }
  // Heard while it changes: the output side keeps what is about to be
  // heard, tells where the new tempo takes over, and crossfades.
  m_target = heardOrTarget();
  // produce returns false until render answers for this generation through m_restartGeneration.
  m_awaitedGeneration = generation + 1;
  // Stored before the generation with release, so render, seeing the new generation, also sees
  // that it is a tempo change.
  m_tempoGeneration.store(generation + 1, std::memory_order_release);
  m_generation.store(generation + 1, std::memory_order_release);
}

void AudioEngine::setVolume(float gain) { m_gain = std::clamp(gain, 0.0f, 1.0f); }

void AudioEngine::setEqBand(int band, const PeakingEq::Band& params) {
  // An out-of-range band is ignored.
  if (band < 0 || band >= PeakingEq::kBands) return;
  std::lock_guard lock(m_toneMutex);
  m_bandsWanted[static_cast<std::size_t>(band)] = params;
  // Set while the tone mutex is held, after the write, so takeToneChanges finds both together once
  // it gets the lock.
  m_toneChanged.store(true, std::memory_order_release);
}

PeakingEq::Band AudioEngine::eqBand(int band) const {
  std::lock_guard lock(m_toneMutex);
  return m_bandsWanted[static_cast<std::size_t>(band)];
}

void AudioEngine::setReverb(const Freeverb::Params& params) {
  std::lock_guard lock(m_toneMutex);
  m_reverbWanted = params;
  m_toneChanged.store(true, std::memory_order_release);
}

Freeverb::Params AudioEngine::reverb() const {
  std::lock_guard lock(m_toneMutex);
  return m_reverbWanted;
}

// True for each block pushed, including a zero-frame last one; false with no source, during a
// tempo handshake, or after the end.
bool AudioEngine::produce() {
  std::lock_guard lock(m_mutex);
  if (!m_source) return false;
  if (m_awaitedGeneration != 0) {
    // A tempo change: the new tempo starts where the output side said.
    if (m_restartGeneration.load(std::memory_order_acquire) != m_awaitedGeneration) return false;
    m_awaitedGeneration = 0;
    // The place render gave is clamped to the source and rounded to a frame, and the stretcher
    // starts over there at the wanted tempo.
    const double at =
        std::clamp(m_restartAt.load(), 0.0, static_cast<double>(m_source->lengthFrames()));
    m_source->seek(static_cast<FrameCount>(std::llround(at)));
    m_tempo.clear();
    m_tempo.setTempo(m_tempoWanted);
    m_stamp = std::round(at);
    m_sourceEnded = m_flushed = m_ended = false;
  }
  if (m_ended) return false;

  // The slot is written before the tail moves; render cannot see it until the release store at the
  // end.
  Block& block = m_ring[m_tail.load(std::memory_order_relaxed) % kRingBlocks];
  block.generation = m_generation.load(std::memory_order_acquire);
  block.start = m_stamp;
  block.last = false;
  int made = 0;
  // At normal speed the source fills the block directly; a short read ends the sound, and when the
  // length is a multiple of 512 the next read gives a zero-frame last block.
  if (m_tempo.isIdentity()) {
    made = static_cast<int>(m_source->read(block.data.data(), kBlockFrames));
    block.step = 1;
    m_sourceEnded = made < kBlockFrames;
    m_ended = m_sourceEnded;
  } else {
    const double ratio = m_tempo.tempo();
    // The stretcher is fed until it holds a full block or the source is used up.
    while (m_tempo.available() < kBlockFrames && !m_sourceEnded) {
      const FrameCount got = m_source->read(m_scratch.data(), kBlockFrames);
      if (got > 0) m_tempo.put(m_scratch.data(), got);
      if (got < kBlockFrames) m_sourceEnded = true;
    }
    // Flushed once, after the last input, to get out what the stretcher still holds.
    if (m_sourceEnded && !m_flushed) {
      m_tempo.flush();
      m_flushed = true;
    }
    // The stretcher pads its last output with silence: only what the rest
    // of the source accounts for is kept.
    FrameCount owed = kBlockFrames;
    if (m_sourceEnded) {
      // For example length 10000, stamp 9000 and ratio 2 leave 500 output frames; the small
      // subtraction keeps rounding noise from adding a frame.
      const double left = (static_cast<double>(m_source->lengthFrames()) - m_stamp) / ratio;
      owed = std::max<FrameCount>(0, static_cast<FrameCount>(std::ceil(left - 1e-9)));
    }
    made = static_cast<int>(m_tempo.receive(block.data.data(), std::min<FrameCount>(owed, kBlockFrames)));
    block.step = ratio;
    // Ends once the owed frames came out, or the stretcher gave nothing more.
    m_ended = m_sourceEnded && (made >= owed || made == 0);
  }
  // The stamp moves in source frames: 512 output frames at ratio 1.5 advance it by 768.
  m_stamp += made * block.step;
  block.frames = made;
  block.last = m_ended;
  m_tail.store(m_tail.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  return true;
}

// ---- The output's side ----

void AudioEngine::takeToneChanges() {
  // A cheap check first, so most callbacks never touch the mutex.
  if (!m_toneChanged.load(std::memory_order_acquire)) return;
  // Never waits: if the control side is writing, the change comes next time.
  std::unique_lock lock(m_toneMutex, std::try_to_lock);
  if (!lock.owns_lock()) return;
  for (int b = 0; b < PeakingEq::kBands; ++b)
    m_eq.setBand(b, m_bandsWanted[static_cast<std::size_t>(b)]);
  m_reverb.setParams(m_reverbWanted);
  m_toneChanged.store(false, std::memory_order_relaxed);
}

AudioEngine::Block* AudioEngine::front(std::uint32_t generation) {
  // Carried old-tempo blocks play before any ring block.
  if (m_carryCount > 0) return &m_carry[static_cast<std::size_t>(m_carryHead)];
  while (m_head.load(std::memory_order_relaxed) != m_tail.load(std::memory_order_acquire)) {
    Block& block = m_ring[m_head.load(std::memory_order_relaxed) % kRingBlocks];
    if (block.generation == generation) return &block;
    // Made for a later change than this call knows of: it waits for the next call.
    if (olderThan(generation, block.generation)) return nullptr;
    // A block of an older generation is dropped from the ring.
    m_offset = 0;
    m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  return nullptr;
}

// Pops from the same place front took the block: the carry first, else the ring.
void AudioEngine::popFront() {
  m_offset = 0;
  if (m_carryCount > 0) {
    m_carryHead = (m_carryHead + 1) % kCarryBlocks;
    --m_carryCount;
    return;
  }
  m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void AudioEngine::carryOldSound() {
  // The old sound about to be heard moves out of the ring, whole blocks up
  // to kCarryFrames ahead; the ring is then free for the new sound.
  const std::uint32_t old = m_renderGeneration;
  // Unheard frames already carried, less what was played of the front carried block.
  FrameCount kept = 0;
  for (int k = 0; k < m_carryCount; ++k)
    kept += m_carry[static_cast<std::size_t>((m_carryHead + k) % kCarryBlocks)].frames;
  if (m_carryCount > 0) kept -= m_offset;
  // When nothing was carried yet, the front ring block's played part moves with it.
  const bool frontMoves = m_carryCount == 0;
  bool ended = false;
  while (kept < kCarryFrames && m_carryCount < kCarryBlocks && !ended &&
         m_head.load(std::memory_order_relaxed) != m_tail.load(std::memory_order_acquire)) {
    const Block& block = m_ring[m_head.load(std::memory_order_relaxed) % kRingBlocks];
    if (block.generation != old) break;
    m_carry[static_cast<std::size_t>((m_carryHead + m_carryCount) % kCarryBlocks)] = block;
    // For example a front block with 200 of 512 frames played adds 312; the loop stops at
    // kCarryFrames, a full carry, the last block, or a block of another generation.
    kept += block.frames - (frontMoves && m_carryCount == 0 ? m_offset : 0);
    ++m_carryCount;
    ended = block.last;
    m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  // With nothing kept, the next front is a fresh ring block, so no frames of it are played.
  if (m_carryCount == 0) m_offset = 0;

  // Where the new tempo takes over: right after what is kept.
  double at = heardOrTarget();
  if (m_carryCount > 0) {
    const Block& lastKept =
        m_carry[static_cast<std::size_t>((m_carryHead + m_carryCount - 1) % kCarryBlocks)];
    // The new tempo takes over at the source frame where the kept sound ends, or at the length
    // when it reached the end.
    at = lastKept.last ? static_cast<double>(m_length.load()) : lastKept.end();
  }
  // The old sound just after that point, to crossfade from.
  m_fadeLength = 0;
  m_fadeDone = 0;
  if (m_head.load(std::memory_order_relaxed) != m_tail.load(std::memory_order_acquire)) {
    const Block& next = m_ring[m_head.load(std::memory_order_relaxed) % kRingBlocks];
    // The old block right after the kept ones, up to kFadeFrames of it, is what the new sound
    // fades in over.
    if (next.generation == old && !ended) {
      m_fadeLength = std::min(kFadeFrames, next.frames);
      std::memcpy(m_fadeOut.data(), next.data.data(),
                  static_cast<std::size_t>(m_fadeLength) * kChannels * sizeof(float));
    }
  }
  // Relaxed is enough: beginGeneration publishes it through the release store of
  // m_restartGeneration.
  m_restartAt.store(at, std::memory_order_relaxed);
}

void AudioEngine::beginGeneration(std::uint32_t generation) {
  // Only the generation that setTempo made keeps old sound; any other comes from a seek, stop or
  // load.
  if (generation == m_tempoGeneration.load(std::memory_order_acquire)) {
    carryOldSound();
    m_restartGeneration.store(generation, std::memory_order_release);
  } else {
    // Nothing of the old sound is kept or faded after a seek, stop or load.
    m_carryCount = 0;
    m_offset = 0;
    m_fadeLength = 0;
    if (m_resetTone.exchange(false)) {
      m_eq.reset();
      m_reverb.reset();
    }
  }
  m_renderGeneration = generation;
}

void AudioEngine::render(float* out, int frames) {
  m_watch.rendered();
  takeToneChanges();
  const std::uint32_t generation = m_generation.load(std::memory_order_acquire);
  // Each generation is taken up once, on the first callback that sees it.
  if (generation != m_renderGeneration) beginGeneration(generation);
  if (m_inline && m_state.load(std::memory_order_acquire) == Playing) {
    // Driven by its caller: sound is made here, enough ahead for a tempo
    // change to keep and crossfade from, as with the worker.
    while (bufferedFrames() < frames + kCarryFrames + kFadeFrames && produce()) {
    }
  }

  int done = 0;
  while (done < frames && m_state.load(std::memory_order_acquire) == Playing &&
         m_endedGeneration.load(std::memory_order_relaxed) != generation) {
    Block* block = front(generation);
    if (!block) {
      // An inline engine makes sound on demand instead of stalling.
      if (m_inline && produce()) continue;
      m_stalled = true;
      break;
    }
    m_stalled = false;
    const bool fromCarry = m_carryCount > 0;
    // What the buffer still needs, or what is left of the block, whichever is less.
    const int take = std::min(frames - done, block->frames - m_offset);
    float* to = out + static_cast<std::size_t>(done) * kChannels;
    const float* from = block->data.data() + static_cast<std::size_t>(m_offset) * kChannels;
    std::memcpy(to, from, static_cast<std::size_t>(take) * kChannels * sizeof(float));
    // Only new ring sound fades in; m_fadeDone carries the fade across callbacks.
    if (!fromCarry) {
      // The first sound at a new tempo fades in over the old one going on.
      for (int i = 0; i < take && m_fadeDone < m_fadeLength; ++i, ++m_fadeDone) {
        // With a fade of 512 frames the weight of the new sound runs from about 0.001 up to about
        // 0.999.
        const float w = (m_fadeDone + 0.5f) / static_cast<float>(m_fadeLength);
        for (int c = 0; c < kChannels; ++c) {
          float& x = to[i * kChannels + c];
          x = m_fadeOut[static_cast<std::size_t>(m_fadeDone * kChannels + c)] * (1 - w) + x * w;
        }
      }
    }
    done += take;
    m_offset += take;
    // The heard place in source frames: the block's start plus the played frames times its step.
    m_heard.store(block->start + m_offset * block->step, std::memory_order_relaxed);
    m_heardGeneration.store(generation, std::memory_order_release);
    if (m_offset >= block->frames) {
      const bool last = block->last;
      popFront();
      if (last) {
        // The heard place is pinned to the length and the end is marked for this generation.
        m_heard.store(static_cast<double>(m_length.load()), std::memory_order_relaxed);
        m_endedGeneration.store(generation, std::memory_order_release);
        break;
      }
    }
  }

  // The tone and the volume apply to what goes out now.
  m_eq.process(out, done);
  m_reverb.process(out, done);
  const float target = m_gain.load(std::memory_order_relaxed);
  // The gain moves linearly from the last callback's gain toward the target, one step per frame;
  // 1.0 toward 0.5 over 256 frames steps by about -0.00195.
  const float stepGain = frames > 0 ? (target - m_gainNow) / frames : 0;
  // At a steady full gain the samples are left as they are.
  if (m_gainNow != 1.0f || target != 1.0f) {
    float gain = m_gainNow;
    for (int i = 0; i < done; ++i) {
      gain += stepGain;
      out[2 * i] *= gain;
      out[2 * i + 1] *= gain;
    }
  }
  m_gainNow = target;
  // Frames not filled are silence.
  std::fill(out + static_cast<std::size_t>(done) * kChannels,
            out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
}

}  // namespace kestra::audio
