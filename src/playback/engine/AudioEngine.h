#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "playback/engine/AudioFormat.h"
#include "playback/engine/AudioOutput.h"
#include "playback/engine/AudioSource.h"
#include "playback/engine/Freeverb.h"
#include "playback/engine/OutputWatch.h"
#include "playback/engine/PeakingEq.h"
#include "playback/engine/TempoStage.h"

namespace kestra::audio {

// One channel from a source through tempo, equalizer, reverb and volume to
// the output. A worker thread decodes and stretches ahead into a ring of
// blocks, about 1.5 s of sound, so that a stall of the disk or of a busy
// machine is not heard; the output's thread copies blocks out and applies
// the tone and the volume (no waiting, no allocation), so those changes
// are heard at once. Control calls come from one thread (the user
// interface); they take effect through a generation number: a seek, a stop
// or a load drops the blocks made before it; a tempo change keeps the next
// kCarryFrames of them and crossfades into sound made at the new tempo.
class AudioEngine {
 public:
  enum State { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

  explicit AudioEngine(std::unique_ptr<AudioOutput> output);
  ~AudioEngine();

  // Opens the output; false when the device cannot be used.
  bool start();
  void shutdown();
  // Closes and opens the output again (a device that was lost).
  bool restart();
  // The output failed or stopped asking for sound: nothing is heard.
  bool outputLost() const;

  // Replaces the channel; the new one is stopped at its start.
  void load(std::unique_ptr<AudioSource> source);
  void unload();
  bool loaded() const;

  FrameCount lengthFrames() const;  // -1 when nothing is loaded
  double positionFrames() const;    // what is heard now; -1 when nothing is loaded
  // Stopped only at the source's end (or by stop, load); Stalled while
  // playing with nothing made yet to play.
  int state() const;

  void play();
  void pause();
  // Stops; a later play goes on from the place where it stopped.
  void stop();
  void seek(FrameCount frame);

  void setTempo(double ratio);
  void setVolume(float gain);
  void setEqBand(int band, const PeakingEq::Band& params);
  PeakingEq::Band eqBand(int band) const;
  void setReverb(const Freeverb::Params& params);
  Freeverb::Params reverb() const;

  // Makes sound until the ring is full: the worker's job, and the way a
  // test with an output it drives gets sound made ahead.
  void fillAhead();
  // Sound made and not yet heard.
  FrameCount bufferedFrames() const;

  // The output's side.
  void render(float* out, int frames);

  static constexpr int kBlockFrames = 512;
  static constexpr int kRingBlocks = 130;    // 1.51 s
  static constexpr int kCarryFrames = 4096;  // 93 ms of the old tempo after a change
  static constexpr int kCarryBlocks = kCarryFrames / kBlockFrames + 2;
  static constexpr int kFadeFrames = 512;

 private:
  struct Block {
    std::array<float, kBlockFrames * kChannels> data;
    int frames = 0;
    double start = 0;  // source frame of the block's first frame
    double step = 1;   // source frames per output frame
    std::uint32_t generation = 0;
    bool last = false;
    double end() const { return start + frames * step; }
  };

  bool produce();
  bool ringFull() const;
  void restartPipeline(FrameCount at);
  void workerLoop();
  double heardOrTarget() const;

  // Output side.
  void beginGeneration(std::uint32_t generation);
  void carryOldSound();
  Block* front(std::uint32_t generation);
  void popFront();
  void takeToneChanges();

  std::unique_ptr<AudioOutput> m_output;
  bool m_inline = false;
  bool m_started = false;

  // Producer side, under m_mutex.
  mutable std::mutex m_mutex;
  std::unique_ptr<AudioSource> m_source;
  TempoStage m_tempo;
  double m_tempoWanted = 1.0;
  double m_stamp = 0;  // source frame of the next output frame
  bool m_sourceEnded = false;
  bool m_flushed = false;
  bool m_ended = false;
  // A tempo change waiting for the output side to say where it starts.
  std::uint32_t m_awaitedGeneration = 0;
  std::vector<float> m_scratch;

  // The ring (single producer, single consumer).
  std::vector<Block> m_ring;
  std::atomic<std::size_t> m_head{0};  // next to read
  std::atomic<std::size_t> m_tail{0};  // next to write

  // Shared state.
  std::atomic<std::uint32_t> m_generation{0};
  std::atomic<std::uint32_t> m_tempoGeneration{0};    // the generation a tempo change began
  std::atomic<std::uint32_t> m_restartGeneration{0};  // output side: where that one starts...
  std::atomic<double> m_restartAt{0};                 // ...in source frames
  std::atomic<std::uint32_t> m_endedGeneration{~0u};  // the source's end was heard
  std::atomic<int> m_state{Stopped};
  std::atomic<bool> m_stalled{false};
  std::atomic<bool> m_hasSource{false};
  std::atomic<FrameCount> m_length{-1};
  std::atomic<double> m_heard{0};
  std::atomic<std::uint32_t> m_heardGeneration{0};
  std::atomic<double> m_target{0};
  std::atomic<float> m_gain{1.0f};
  std::atomic<bool> m_resetTone{false};

  // The tone as set; the output side takes it over when it can.
  mutable std::mutex m_toneMutex;
  std::array<PeakingEq::Band, PeakingEq::kBands> m_bandsWanted;
  Freeverb::Params m_reverbWanted;
  std::atomic<bool> m_toneChanged{false};

  // Output side only.
  std::uint32_t m_renderGeneration = 0;
  int m_offset = 0;  // frames of the front block already played
  float m_gainNow = 1.0f;
  PeakingEq m_eq;
  Freeverb m_reverb;
  std::vector<Block> m_carry;  // old-tempo sound kept across a tempo change
  int m_carryHead = 0;
  int m_carryCount = 0;
  std::array<float, kFadeFrames * kChannels> m_fadeOut{};  // the old sound going on
  int m_fadeLength = 0;
  int m_fadeDone = 0;
  OutputWatch m_watch;

  std::thread m_worker;
  std::atomic<bool> m_running{false};
};

}  // namespace kestra::audio
