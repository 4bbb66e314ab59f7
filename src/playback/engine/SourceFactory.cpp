/*
 * Chooses a decoder from a file's first 12 bytes. A MIDI header goes to MidiSource with the
 * soundfont found once at construction, and any other readable file goes to FfmpegSource. CD
 * tracks go straight to CdSource. The constructor silences FFmpeg's log and every FluidSynth log
 * level for the whole process.
 */
#include "playback/engine/SourceFactory.h"

#include <QFile>

extern "C" {
#include <libavutil/log.h>
}
#include <fluidsynth.h>

#include "playback/engine/CdSource.h"
#include "playback/engine/FfmpegSource.h"
#include "playback/engine/MidiFileInfo.h"
#include "playback/engine/MidiSource.h"

namespace kestra::audio {

SourceFactory::SourceFactory() : m_soundFont(MidiSource::findSoundFont()) {
  // Damaged files are expected; their complaints are not for the terminal.
  av_log_set_level(AV_LOG_QUIET);
  fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

std::unique_ptr<AudioSource> SourceFactory::open(const QString& path) const {
  QFile file(path);
  // An unreadable file gives nullptr. A MIDI header never falls back to FFmpeg, even when
  // MidiSource fails.
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray head = file.read(12);
    file.close();
    if (MidiFileInfo::looksLikeMidi(head)) return MidiSource::open(path, m_soundFont);
    if (auto source = FfmpegSource::open(path)) return source;
  }
  return nullptr;
}

std::unique_ptr<AudioSource> SourceFactory::openCdTrack(const QString& device, int track) const {
  return CdSource::open(device, track);
}

}  // namespace kestra::audio
