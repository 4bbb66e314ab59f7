#pragma once

#include "playback/AudioEngineCheck.h"

namespace kestra::audio {

class AudioEngine;
class SourceFactory;

// Checks the decoders every accepted format needs and the General MIDI
// soundfont, and opens the engine's output.
class EngineStartupCheck : public AudioEngineCheck {
 public:
  EngineStartupCheck(AudioEngine& engine, const SourceFactory& sources);
  QStringList problems() override;
  bool startOutput() override;

 private:
  AudioEngine& m_engine;
  const SourceFactory& m_sources;
};

}  // namespace kestra::audio
