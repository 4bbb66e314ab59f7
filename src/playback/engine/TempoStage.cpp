/*
 * Wraps a SoundTouch instance that time-stretches interleaved frames at kSampleRate and kChannels.
 * Only the tempo changes; pitch and rate stay at 1. put feeds frames, receive takes what is ready,
 * flush pushes out the rest, and clear drops what is buffered. Quick seek makes SoundTouch search
 * faster, less thoroughly.
 */
#include "playback/engine/TempoStage.h"

#include <soundtouch/SoundTouch.h>

namespace kestra::audio {

TempoStage::TempoStage() : m_touch(std::make_unique<soundtouch::SoundTouch>()) {
  m_touch->setSampleRate(kSampleRate);
  m_touch->setChannels(kChannels);
  m_touch->setPitch(1.0);
  m_touch->setRate(1.0);
  m_touch->setTempo(1.0);
  m_touch->setSetting(SETTING_USE_QUICKSEEK, 1);
}

TempoStage::~TempoStage() = default;

void TempoStage::setTempo(double ratio) {
  m_tempo = ratio;
  m_touch->setTempo(ratio);
}

void TempoStage::clear() { m_touch->clear(); }

void TempoStage::put(const float* frames, FrameCount count) {
  m_touch->putSamples(frames, static_cast<unsigned>(count));
}

void TempoStage::flush() { m_touch->flush(); }

FrameCount TempoStage::available() const { return m_touch->numSamples(); }

FrameCount TempoStage::receive(float* out, FrameCount max) {
  return m_touch->receiveSamples(out, static_cast<unsigned>(max));
}

}  // namespace kestra::audio
