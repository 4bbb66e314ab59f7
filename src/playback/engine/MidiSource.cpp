/*
 * Finds a General MIDI soundfont by trying an ordered list of folders, and plays a MIDI file by
 * rendering FluidSynth into the caller's buffer on demand. open reads the whole file once through
 * MidiFileInfo, and that fixes the length in frames. start builds the settings, the synth and the
 * soundfont. Every seek replaces the player, while position and length are tracked here rather
 * than asked of FluidSynth. release frees the player, the synth and the settings, in reverse order
 * of creation.
 */
#include "playback/engine/MidiSource.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fluidsynth.h>

namespace kestra::audio {

QString MidiSource::findSoundFont() {
  // Without an application object there is no program folder to start from.
  return findSoundFont(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                    : QString());
}

// The list order is the search order. removeDuplicates keeps the first copy, so a program in
// /usr/bin does not search /usr/share/sounds/sf2 twice.
QStringList MidiSource::soundFontFolders(const QString& programDir) {
  QStringList folders;
  if (!programDir.isEmpty()) {
    const QDir program(programDir);
    folders << program.filePath(QStringLiteral("soundfonts"));
    // <prefix>/bin/kestra-player finds <prefix>/share/...; works for any prefix.
    const QString share = QDir::cleanPath(program.filePath(QStringLiteral("../share")));
    folders << QDir(share).filePath(QStringLiteral("kestra-player/soundfonts"))
            << QDir(share).filePath(QStringLiteral("sounds/sf2"))
            << QDir(share).filePath(QStringLiteral("soundfonts"));
  }
  folders << QStringLiteral("/usr/share/sounds/sf2") << QStringLiteral("/usr/share/soundfonts")
          << QStringLiteral("/usr/local/share/soundfonts");
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) folders << QDir(data).filePath(QStringLiteral("soundfonts"));
  folders.removeDuplicates();
  return folders;
}

QString MidiSource::findSoundFont(const QString& programDir) {
  const QStringList folders = soundFontFolders(programDir);
  // Each preferred name is tried in every folder before the next name. A name earlier in this list
  // therefore wins over a folder earlier in the search.
  for (const QString& preferred :
       {QStringLiteral("TimGM6mb.sf2"), QStringLiteral("default-GM.sf2"),
        QStringLiteral("FluidR3_GM.sf2"), QStringLiteral("default.sf2")}) {
    for (const QString& folder : folders) {
      const QString path = QDir(folder).filePath(preferred);
      if (QFileInfo(path).isReadable()) return path;
    }
  }
  // If none of those names is found, the result is the first *.sf2 by name in the earliest folder
  // that has one.
  for (const QString& folder : folders) {
    const QStringList found = QDir(folder).entryList({QStringLiteral("*.sf2")}, QDir::Files, QDir::Name);
    if (!found.isEmpty()) return QDir(folder).filePath(found.first());
  }
  return {};
}

// Returns nullptr for an empty soundfont path, an unreadable file, bytes that are not MIDI, a
// failed parse, a length of zero, or a FluidSynth setup that fails. In that last case the
// half-built source is freed by its destructor.
std::unique_ptr<MidiSource> MidiSource::open(const QString& path, const QString& soundFont) {
  QFile file(path);
  if (soundFont.isEmpty() || !file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  if (!MidiFileInfo::looksLikeMidi(bytes.left(12))) return nullptr;
  auto info = MidiFileInfo::parse(bytes);
  if (!info || info->durationSeconds() <= 0) return nullptr;
  std::unique_ptr<MidiSource> source(new MidiSource(std::move(*info)));
  if (!source->start(path, soundFont)) return nullptr;
  return source;
}

MidiSource::~MidiSource() { release(); }

// The null checks let this run after a start that failed partway.
void MidiSource::release() {
  if (m_player) delete_fluid_player(m_player);
  if (m_synth) delete_fluid_synth(m_synth);
  if (m_settings) delete_fluid_settings(m_settings);
  m_player = nullptr;
  m_synth = nullptr;
  m_settings = nullptr;
}

bool MidiSource::start(const QString& path, const QString& soundFont) {
  m_path = path;
  m_settings = new_fluid_settings();
  if (!m_settings) return false;
  fluid_settings_setnum(m_settings, "synth.sample-rate", kSampleRate);
  // The player advances with the rendered samples, not with a system timer.
  fluid_settings_setstr(m_settings, "player.timing-source", "sample");
  fluid_settings_setint(m_settings, "synth.reverb.active", 0);
  fluid_settings_setint(m_settings, "synth.chorus.active", 0);
  fluid_settings_setnum(m_settings, "synth.gain", 0.5);
  m_synth = new_fluid_synth(m_settings);
  if (!m_synth) return false;
  m_fontId = fluid_synth_sfload(m_synth, QFile::encodeName(soundFont).constData(), 1);
  // A failed soundfont load makes open return nullptr rather than play silence.
  if (m_fontId == FLUID_FAILED) return false;
  // The length is the tempo-map duration rounded to whole frames, llround(seconds × kSampleRate).
  m_length = static_cast<FrameCount>(std::llround(m_info.durationSeconds() * kSampleRate));
  // The first player is created through seek, so the events start at frame 0.
  return seek(0);
}

FrameCount MidiSource::read(float* out, FrameCount frames) {
  // The request is cut to what remains before m_length. Output therefore ends exactly at the tempo
  // map's length, and 0 is returned at the end.
  const FrameCount n = std::min(frames, m_length - m_position);
  FrameCount done = 0;
  while (done < n) {
    const int chunk = static_cast<int>(std::min<FrameCount>(n - done, 4096));
    float* at = out + done * kChannels;
    // Left goes to the even floats and right to the odd floats (offsets 0 and 1, stride
    // kChannels). A chunk that fails to render is left silent instead of ending the read.
    if (fluid_synth_write_float(m_synth, chunk, at, 0, kChannels, at, 1, kChannels) != FLUID_OK)
      std::fill(at, at + chunk * kChannels, 0.0f);
    done += chunk;
  }
  m_position += n;
  return n;
}

bool MidiSource::seek(FrameCount frame) {
  // The frame is clamped to the range 0 to m_length.
  frame = std::clamp<FrameCount>(frame, 0, m_length);
  // A fresh player from the wanted tick: it replays the controller and
  // program changes before that point, so the instruments are right.
  if (m_player) delete_fluid_player(m_player);
  // Stops the voices left over from the old player, whose note-offs will no longer arrive.
  fluid_synth_all_sounds_off(m_synth, -1);
  m_player = new_fluid_player(m_synth);
  if (!m_player) return false;
  // The player takes the file by its path, so the file is opened again on every seek.
  if (fluid_player_add(m_player, QFile::encodeName(m_path).constData()) != FLUID_OK) return false;
  fluid_player_play(m_player);
  // Goes from frame to seconds to tick through the tempo map. Tick 0 needs no seek, and larger
  // ticks are limited to the int range that fluid_player_seek takes.
  const long long tick = m_info.tickAt(static_cast<double>(frame) / kSampleRate);
  if (tick > 0) fluid_player_seek(m_player, static_cast<int>(std::min<long long>(tick, INT32_MAX)));
  m_position = frame;
  return true;
}

}  // namespace kestra::audio
