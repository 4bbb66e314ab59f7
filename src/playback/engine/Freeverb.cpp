/*
 * A stereo reverb, applied in place to interleaved frames in chunks of kChunk. Both channels are
 * summed into one scaled input. That input feeds eight parallel feedback comb filters per side,
 * whose outputs go through four allpass filters in series; the right side's delay lines are
 * kStereoSpread samples longer. The two wet outputs are cross-mixed by width and added to the
 * scaled dry signal. setParams decides whether the reverb runs at all.
 */
#include "playback/engine/Freeverb.h"

#include <algorithm>
#include <cmath>

namespace kestra::audio {
namespace {

constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kFixedGain = 0.015f;
constexpr float kScaleRoom = 0.28f;
constexpr float kOffsetRoom = 0.7f;
constexpr float kScaleDamp = 0.4f;

// Filter state smaller than 1e-20 is set to zero.
float flushDenormal(float v) { return std::abs(v) < 1e-20f ? 0.0f : v; }

}  // namespace

// Adds the delayed samples of the circular buffer into out, so all the combs accumulate into one
// sum. The buffer is refilled with the input plus the damped delay times feedback. Each run stops
// where the buffer wraps, so the inner loops walk contiguous memory.
void Freeverb::Comb::addBlock(const float* in, float* out, int n, float feedback, float damp1,
                              float damp2) {
  float* buf = buffer.data();
  const std::size_t size = buffer.size();
  float st = store;
  int i = 0;
  while (i < n) {
    const int run = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n - i), size - index));
    float* b = buf + index;
    if (damp1 == 0) {
      // Undamped (the usual setting): no sample depends on the one before.
      const float lastOut = b[run - 1];
      for (int k = 0; k < run; ++k) {
        const float o = b[k];
        b[k] = in[i + k] + o * feedback;
        out[i + k] += o;
      }
      st = lastOut;
    } else {
      for (int k = 0; k < run; ++k) {
        const float o = b[k];
        st = o * damp2 + st * damp1;
        b[k] = in[i + k] + st * feedback;
        out[i + k] += o;
      }
    }
    i += run;
    index += static_cast<std::size_t>(run);
    if (index >= size) index = 0;
  }
  store = flushDenormal(st);
}

// Output is the delayed sample minus the input; the buffer takes the input plus half the delayed
// sample.
void Freeverb::Allpass::processBlock(float* io, int n) {
  float* buf = buffer.data();
  const std::size_t size = buffer.size();
  int i = 0;
  while (i < n) {
    const int run = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n - i), size - index));
    float* b = buf + index;
    for (int k = 0; k < run; ++k) {
      const float in = io[i + k];
      const float buffered = b[k];
      io[i + k] = buffered - in;
      b[k] = in + buffered * 0.5f;
    }
    i += run;
    index += static_cast<std::size_t>(run);
    if (index >= size) index = 0;
  }
}

Freeverb::Freeverb() {
  for (int side = 0; side < 2; ++side) {
    const int spread = side * kStereoSpread;
    for (int i = 0; i < 8; ++i)
      m_combs[side][i].buffer.assign(static_cast<std::size_t>(kCombTuning[i] + spread), 0.0f);
    for (int i = 0; i < 4; ++i)
      m_allpasses[side][i].buffer.assign(static_cast<std::size_t>(kAllpassTuning[i] + spread), 0.0f);
  }
}

void Freeverb::reset() {
  for (auto& side : m_combs)
    for (Comb& c : side) {
      std::fill(c.buffer.begin(), c.buffer.end(), 0.0f);
      c.store = 0;
    }
  for (auto& side : m_allpasses)
    for (Allpass& a : side) std::fill(a.buffer.begin(), a.buffer.end(), 0.0f);
}

void Freeverb::setParams(const Params& p) {
  const bool wasActive = m_active;
  m_params = p;
  // The reverb is active only when wetMix is positive.
  m_active = p.wetMix > 0;
  // Switched back on: start from silence rather than an old tail.
  if (m_active && !wasActive) reset();
}

// With the reverb inactive, only the dry gain is applied.
void Freeverb::process(float* frames, int count) {
  if (!m_active) {
    if (m_params.dryMix != 1)
      for (int i = 0; i < count * 2; ++i) frames[i] *= m_params.dryMix;
    return;
  }
  const bool freeze = m_params.mode == 1;
  // Freeze sets feedback to 1 with no damping and zero input gain, so the buffers hold what they
  // contain. Example: roomSize 0.5 gives a feedback of 0.84.
  const float feedback = freeze ? 1.0f : m_params.roomSize * kScaleRoom + kOffsetRoom;
  const float damp1 = freeze ? 0.0f : m_params.damp * kScaleDamp;
  const float damp2 = 1 - damp1;
  const float gain = freeze ? 0.0f : kFixedGain;
  // Width 1 gives wet1 = wetMix and wet2 = 0, which is no cross-mix. Width 0 gives wetMix/2 for
  // both, which is mono.
  const float wet1 = m_params.wetMix * (m_params.width / 2 + 0.5f);
  const float wet2 = m_params.wetMix * ((1 - m_params.width) / 2);
  float input[kChunk], outL[kChunk], outR[kChunk];
  for (int start = 0; start < count; start += kChunk) {
    const int n = std::min(kChunk, count - start);
    float* f = frames + 2 * start;
    for (int i = 0; i < n; ++i) {
      // A whisper of noise keeps the feedback loops out of denormal numbers.
      input[i] = (f[2 * i] + f[2 * i + 1]) * gain + ((i & 1) ? 1e-18f : -1e-18f);
      outL[i] = 0;
      outR[i] = 0;
    }
    for (Comb& c : m_combs[0]) c.addBlock(input, outL, n, feedback, damp1, damp2);
    for (Comb& c : m_combs[1]) c.addBlock(input, outR, n, feedback, damp1, damp2);
    for (Allpass& a : m_allpasses[0]) a.processBlock(outL, n);
    for (Allpass& a : m_allpasses[1]) a.processBlock(outR, n);
    for (int i = 0; i < n; ++i) {
      const float dryL = f[2 * i], dryR = f[2 * i + 1];
      f[2 * i] = outL[i] * wet1 + outR[i] * wet2 + dryL * m_params.dryMix;
      f[2 * i + 1] = outR[i] * wet1 + outL[i] * wet2 + dryR * m_params.dryMix;
    }
  }
}

}  // namespace kestra::audio
