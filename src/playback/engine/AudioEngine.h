#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "playback/engine/AudioFormat.h"
#include "playback/engine/AudioOutput.h"
#include "playback/engine/AudioSource.h"
#include "playback/engine/Freeverb.h"
#include "playback/engine/PeakingEq.h"
#include "playback/engine/TempoStage.h"

namespace kestra::audio {

// One channel from a source through tempo, equalizer, reverb and volume to
// the output. A worker thread decodes and processes ahead into a ring of
// blocks; the output's thread only copies blocks out (no locks, no
// allocation). Control calls come from one thread (the user interface);
// they take effect through a generation number that makes the output drop
// blocks made before the change.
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

  // Replaces the channel; the new one is stopped at its start.
  void load(std::unique_ptr<AudioSource> source);
  void unload();
  bool loaded() const;

  FrameCount lengthFrames() const;  // -1 when nothing is loaded
  double positionFrames() const;    // what is heard now; -1 when nothing is loaded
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

  // The output's side.
  void render(float* out, int frames);

  static constexpr int kBlockFrames = 512;
  static constexpr int kRingBlocks = 12;
  static constexpr int kFadeFrames = 256;

 private:
  struct Block {
    std::array<float, kBlockFrames * kChannels> data;
    int frames = 0;
    double start = 0;  // source frame of the block's first frame
    double step = 1;   // source frames per output frame
    std::uint32_t generation = 0;
    bool last = false;
  };

  bool produce();
  bool ringFull() const;
  void restartPipeline(FrameCount at);
  void workerLoop();

  std::unique_ptr<AudioOutput> m_output;
  bool m_inline = false;

  // Producer side, under m_mutex.
  mutable std::mutex m_mutex;
  std::unique_ptr<AudioSource> m_source;
  TempoStage m_tempo;
  double m_tempoWanted = 1.0;
  PeakingEq m_eq;
  Freeverb m_reverb;
  double m_stamp = 0;  // source frame of the next output frame
  bool m_sourceEnded = false;
  bool m_flushed = false;
  bool m_ended = false;
  std::vector<float> m_scratch;
  std::vector<float> m_fade;

  // The ring (single producer, single consumer).
  std::array<Block, kRingBlocks> m_ring;
  std::atomic<std::size_t> m_head{0};  // next to read
  std::atomic<std::size_t> m_tail{0};  // next to write

  // Shared state.
  std::atomic<std::uint32_t> m_generation{0};
  std::atomic<int> m_state{Stopped};
  std::atomic<bool> m_stalled{false};
  std::atomic<bool> m_hasSource{false};
  std::atomic<FrameCount> m_length{-1};
  std::atomic<double> m_heard{0};
  std::atomic<std::uint32_t> m_heardGeneration{0};
  std::atomic<double> m_target{0};
  std::atomic<float> m_gain{1.0f};

  // Output side only.
  int m_offset = 0;       // frames of the front block already played
  float m_gainNow = 1.0f;

  std::thread m_worker;
  std::atomic<bool> m_running{false};
};

}  // namespace kestra::audio
