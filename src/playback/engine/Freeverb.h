#pragma once

#include <array>
#include <vector>

namespace kestra::audio {

// Jezar's Freeverb (eight comb and four all-pass filters per side) with the
// parameters of a classic reverb effect: dry mix 0..1, wet mix 0..3, room
// size, damping and stereo width 0..1, and a freeze mode. A wet mix of 0
// skips the effect entirely.
class Freeverb {
 public:
  struct Params {
    float dryMix = 1;
    float wetMix = 0;
    float roomSize = 0.5f;
    float damp = 0;
    float width = 0;
    int mode = 0;  // 1 = freeze
  };

  Freeverb();
  void setParams(const Params& p);
  const Params& params() const { return m_params; }
  void process(float* frames, int count);
  void reset();

 private:
  // Each filter runs over a whole block at a time: tight loops, no wrap
  // test per sample.
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0;
    void addBlock(const float* in, float* out, int n, float feedback, float damp1, float damp2);
  };
  struct Allpass {
    std::vector<float> buffer;
    std::size_t index = 0;
    void processBlock(float* io, int n);
  };
  static constexpr int kChunk = 256;

  Params m_params;
  std::array<std::array<Comb, 8>, 2> m_combs;
  std::array<std::array<Allpass, 4>, 2> m_allpasses;
  bool m_active = false;
};

}  // namespace kestra::audio
