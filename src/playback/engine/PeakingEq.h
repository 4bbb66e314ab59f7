#pragma once

#include <array>

namespace kestra::audio {

// Three peaking-equalizer bands on stereo frames, each a biquad of the
// audio-EQ cookbook with its width in octaves. A band at 0 dB is skipped,
// so the flat setting leaves the sound exactly as it was.
class PeakingEq {
 public:
  static constexpr int kBands = 3;
  struct Band {
    float centerHz = 1000;
    float bandwidthOctaves = 2.5f;
    float gainDb = 0;
  };

  PeakingEq();
  void setBand(int band, const Band& params);
  const Band& band(int band) const { return m_params[static_cast<std::size_t>(band)]; }
  void process(float* frames, int count);
  void reset();

 private:
  struct Coefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  };
  struct State {  // the two delays of the transposed form
    double x1 = 0, x2 = 0;
  };
  std::array<Band, kBands> m_params;
  std::array<Coefficients, kBands> m_coef;
  std::array<std::array<State, 2>, kBands> m_state{};
};

}  // namespace kestra::audio
