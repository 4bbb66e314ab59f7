#pragma once

#include <memory>

#include <QString>

#include "playback/engine/AudioSource.h"

namespace kestra::audio {

// Opens a music file with the decoder that takes it: MIDI through the
// synthesizer, everything else through FFmpeg; and the tracks of an audio
// CD (or a disc image) through cdio-paranoia. nullptr when none opens.
class SourceFactory {
 public:
  SourceFactory();
  std::unique_ptr<AudioSource> open(const QString& path) const;
  // Track n, as the disc numbers it, of a CD drive or image.
  std::unique_ptr<AudioSource> openCdTrack(const QString& device, int track) const;
  const QString& soundFont() const { return m_soundFont; }

 private:
  QString m_soundFont;
};

}  // namespace kestra::audio
