/*
 * Computes each band's biquad coefficients once, in setBand. It filters interleaved stereo in
 * place, one band after another, and keeps each band's two delays per channel between calls. The
 * constructor's bands at 350, 1000 and 5000 Hz start at 0 dB, so process skips them.
 */
#include "playback/engine/PeakingEq.h"

#include <cmath>
#include <numbers>

#include "playback/engine/AudioFormat.h"

namespace kestra::audio {

PeakingEq::PeakingEq() {
  const float centres[kBands] = {350, 1000, 5000};
  for (int b = 0; b < kBands; ++b) setBand(b, {centres[b], 2.5f, 0});
}

void PeakingEq::setBand(int band, const Band& p) {
  // An out-of-range band index is ignored.
  if (band < 0 || band >= kBands) return;
  m_params[static_cast<std::size_t>(band)] = p;
  // A is the square root of the peak gain. For +6 dB, A = 10^(6/40) ≈ 1.41, which gives about 2×
  // at the centre.
  const double a = std::pow(10.0, p.gainDb / 40.0);
  const double w0 = 2 * std::numbers::pi * p.centerHz / kSampleRate;
  const double sinW = std::sin(w0), cosW = std::cos(w0);
  const double alpha =
      sinW * std::sinh(std::numbers::ln2 / 2 * p.bandwidthOctaves * w0 / sinW);
  // Every coefficient is divided by a0, so the filter runs with a0 = 1.
  const double a0 = 1 + alpha / a;
  Coefficients& c = m_coef[static_cast<std::size_t>(band)];
  c.b0 = (1 + alpha * a) / a0;
  c.b1 = -2 * cosW / a0;
  c.b2 = (1 - alpha * a) / a0;
  c.a1 = -2 * cosW / a0;
  c.a2 = (1 - alpha / a) / a0;
}

void PeakingEq::reset() { m_state = {}; }

void PeakingEq::process(float* frames, int count) {
  for (int b = 0; b < kBands; ++b) {
    if (m_params[static_cast<std::size_t>(b)].gainDb == 0) continue;
    const Coefficients& c = m_coef[static_cast<std::size_t>(b)];
    // Transposed direct form II, both channels in one pass.
    State& l = m_state[static_cast<std::size_t>(b)][0];
    State& r = m_state[static_cast<std::size_t>(b)][1];
    double l1 = l.x1, l2 = l.x2, r1 = r.x1, r2 = r.x2;
    for (int i = 0; i < count; ++i) {
      const double xl = frames[2 * i], xr = frames[2 * i + 1];
      const double yl = c.b0 * xl + l1, yr = c.b0 * xr + r1;
      l1 = c.b1 * xl - c.a1 * yl + l2;
      r1 = c.b1 * xr - c.a1 * yr + r2;
      l2 = c.b2 * xl - c.a2 * yl;
      r2 = c.b2 * xr - c.a2 * yr;
      frames[2 * i] = static_cast<float>(yl);
      frames[2 * i + 1] = static_cast<float>(yr);
    }
    // Delays smaller than 1e-25 are set to zero, so a decaying tail does not leave slow subnormal
    // values in the state.
    const auto tiny = [](double v) { return std::abs(v) < 1e-25 ? 0.0 : v; };
    l.x1 = tiny(l1);
    l.x2 = tiny(l2);
    r.x1 = tiny(r1);
    r.x2 = tiny(r2);
  }
}

}  // namespace kestra::audio
