#pragma once

#include <memory>

#include <QString>

#include "playback/engine/AudioSource.h"

namespace kestra::audio {

// Opens a music file with the decoder that takes it: MIDI through the
// synthesizer, everything else through FFmpeg. nullptr when none does.
class SourceFactory {
 public:
  SourceFactory();
  std::unique_ptr<AudioSource> open(const QString& path) const;
  const QString& soundFont() const { return m_soundFont; }

 private:
  QString m_soundFont;
};

}  // namespace kestra::audio
