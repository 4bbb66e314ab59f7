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

float flushDenormal(float v) { return std::abs(v) < 1e-20f ? 0.0f : v; }

}  // namespace

float Freeverb::Comb::process(float in, float feedback, float damp1, float damp2) {
  const float out = buffer[index];
  store = flushDenormal(out * damp2 + store * damp1);
  buffer[index] = in + store * feedback;
  if (++index >= buffer.size()) index = 0;
  return out;
}

float Freeverb::Allpass::process(float in) {
  const float buffered = buffer[index];
  const float out = -in + buffered;
  buffer[index] = flushDenormal(in + buffered * 0.5f);
  if (++index >= buffer.size()) index = 0;
  return out;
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
  m_active = p.wetMix > 0;
  // Switched back on: start from silence rather than an old tail.
  if (m_active && !wasActive) reset();
}

void Freeverb::process(float* frames, int count) {
  if (!m_active) {
    if (m_params.dryMix != 1)
      for (int i = 0; i < count * 2; ++i) frames[i] *= m_params.dryMix;
    return;
  }
  const bool freeze = m_params.mode == 1;
  const float feedback = freeze ? 1.0f : m_params.roomSize * kScaleRoom + kOffsetRoom;
  const float damp1 = freeze ? 0.0f : m_params.damp * kScaleDamp;
  const float damp2 = 1 - damp1;
  const float gain = freeze ? 0.0f : kFixedGain;
  const float wet1 = m_params.wetMix * (m_params.width / 2 + 0.5f);
  const float wet2 = m_params.wetMix * ((1 - m_params.width) / 2);
  for (int i = 0; i < count; ++i) {
    float& left = frames[2 * i];
    float& right = frames[2 * i + 1];
    const float input = (left + right) * gain;
    float outL = 0, outR = 0;
    for (int c = 0; c < 8; ++c) {
      outL += m_combs[0][c].process(input, feedback, damp1, damp2);
      outR += m_combs[1][c].process(input, feedback, damp1, damp2);
    }
    for (int a = 0; a < 4; ++a) {
      outL = m_allpasses[0][a].process(outL);
      outR = m_allpasses[1][a].process(outR);
    }
    const float dryL = left, dryR = right;
    left = outL * wet1 + outR * wet2 + dryL * m_params.dryMix;
    right = outR * wet1 + outL * wet2 + dryR * m_params.dryMix;
  }
}

}  // namespace kestra::audio
