#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "playback/engine/AudioSource.h"

namespace kestra::audio {

// Opens a music file with the decoder that takes it: MIDI through the
// synthesizer, everything else through FFmpeg; when no file opens and the
// text is a number, that track of the audio CD. nullptr when none does.
class SourceFactory {
 public:
  // Opens CD track n (1-based) of the first CD drive.
  using CdOpener = std::function<std::unique_ptr<AudioSource>(int track)>;

  SourceFactory();
  std::unique_ptr<AudioSource> open(const QString& path) const;
  const QString& soundFont() const { return m_soundFont; }
  void setCdOpener(CdOpener opener) { m_cdOpener = std::move(opener); }

 private:
  QString m_soundFont;
  CdOpener m_cdOpener;
};

}  // namespace kestra::audio
