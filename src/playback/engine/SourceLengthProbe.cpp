#include "playback/engine/SourceLengthProbe.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>

#include "playback/engine/AudioFormat.h"
#include "playback/engine/MidiFileInfo.h"
#include "playback/engine/SourceFactory.h"

namespace kestra::audio {

double SourceLengthProbe::lengthSeconds(const QString& path) const {
  // Only files: the factory would take a bare number for a CD track.
  if (!QFileInfo(path).isFile()) return -1;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  if (MidiFileInfo::looksLikeMidi(file.peek(12))) {
    // The tempo map gives the length the synthesizer plays, to the frame,
    // without loading the soundfont for every file.
    const auto info = MidiFileInfo::parse(file.readAll());
    if (!info || info->durationSeconds() <= 0 || m_sources.soundFont().isEmpty()) return -1;
    return static_cast<double>(std::llround(info->durationSeconds() * kSampleRate)) / kSampleRate;
  }
  file.close();
  const auto source = m_sources.open(path);
  if (!source) return -1;
  return static_cast<double>(source->lengthFrames()) / kSampleRate;
}

}  // namespace kestra::audio
