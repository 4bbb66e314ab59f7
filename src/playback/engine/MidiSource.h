#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "playback/engine/AudioSource.h"
#include "playback/engine/MidiFileInfo.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace kestra::audio {

// A MIDI file played by FluidSynth through a General MIDI soundfont,
// rendered in step with the reader (the player runs on the sample clock).
class MidiSource : public AudioSource {
 public:
  // nullptr when the file is not MIDI or no soundfont is found.
  static std::unique_ptr<MidiSource> open(const QString& path, const QString& soundFont);
  ~MidiSource() override;

  FrameCount lengthFrames() const override { return m_length; }
  FrameCount position() const override { return m_position; }
  FrameCount read(float* out, FrameCount frames) override;
  bool seek(FrameCount frame) override;

  // The General MIDI soundfont to use: the Debian TimGM6mb one when
  // installed, else the first found in the usual soundfont folders.
  static QString findSoundFont();
  // The same search from a given program folder: beside the program (a build
  // tree or a portable copy), then the share folders of the prefix it was
  // installed to, then the system's and the user's.
  static QString findSoundFont(const QString& programDir);
  static QStringList soundFontFolders(const QString& programDir);

 private:
  MidiSource(MidiFileInfo info) : m_info(std::move(info)) {}
  bool start(const QString& path, const QString& soundFont);
  void release();

  MidiFileInfo m_info;
  QString m_path;
  _fluid_hashtable_t* m_settings = nullptr;
  _fluid_synth_t* m_synth = nullptr;
  _fluid_player_t* m_player = nullptr;
  int m_fontId = -1;
  FrameCount m_length = 0;
  FrameCount m_position = 0;
};

}  // namespace kestra::audio
