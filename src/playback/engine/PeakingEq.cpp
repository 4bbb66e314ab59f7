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
  if (band < 0 || band >= kBands) return;
  m_params[static_cast<std::size_t>(band)] = p;
  const double a = std::pow(10.0, p.gainDb / 40.0);
  const double w0 = 2 * std::numbers::pi * p.centerHz / kSampleRate;
  const double sinW = std::sin(w0), cosW = std::cos(w0);
  const double alpha =
      sinW * std::sinh(std::numbers::ln2 / 2 * p.bandwidthOctaves * w0 / sinW);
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
    for (int ch = 0; ch < 2; ++ch) {
      State& s = m_state[static_cast<std::size_t>(b)][static_cast<std::size_t>(ch)];
      float* x = frames + ch;
      for (int i = 0; i < count; ++i, x += 2) {
        const double in = *x;
        const double out = c.b0 * in + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = in;
        s.y2 = s.y1;
        s.y1 = std::abs(out) < 1e-25 ? 0.0 : out;
        *x = static_cast<float>(out);
      }
    }
  }
}

}  // namespace kestra::audio
