#pragma once

#include <array>

#include <QObject>
#include <QString>
#include <QStringList>

namespace kestra {

class Dialogs;
class NoticeBoard;
class PlaybackControls;

// Bass, midrange, treble and reverb for all playback, with named presets
// kept as "<name>.pst" files of four lines in the data directory.
class ToneControl : public QObject {
  Q_OBJECT
 public:
  static constexpr int kButtons = 6;
  static constexpr int kMaxNameLength = 12;

  ToneControl(QString dataDir, PlaybackControls& controls, Dialogs& dialogs,
              QObject* parent = nullptr);

  // The presets in file-list order ("~" names first, then the rest
  // alphabetically, ignoring case); the first six fill the buttons.
  QStringList presetNames() const;
  const QStringList& buttonCaptions() const { return m_buttons; }
  void refreshButtons();

  // A preset button: its name goes into the name box, its values onto the
  // sliders. An empty button does nothing.
  void pressButton(int index);
  // "&Save Preset", "&Delete Preset", "&Reset".
  void savePreset(const QString& name);
  void deletePreset(const QString& name);
  void reset();
  // Start-up: preset button 1, when there is one.
  void applyFirstPreset();
  // Once per run, when the chooser closes: a note that reverb is on.
  void showReverbNotice(NoticeBoard& notices);

  const QString& nameBox() const { return m_name; }
  void setNameBox(const QString& name);

  static bool isValidName(const QString& name);
  // Reads a preset's four values; a missing or unreadable line keeps the
  // slider's current value and every value is kept within 0..20.
  std::array<int, 4> readPreset(const QString& name, const std::array<int, 4>& current) const;

 Q_SIGNALS:
  void buttonsChanged();
  void nameBoxChanged(const QString& name);

 private:
  QString presetPath(const QString& name) const;
  std::array<int, 4> sliders() const;
  void setSliders(const std::array<int, 4>& values);

  QString m_dir;
  PlaybackControls& m_controls;
  Dialogs& m_dialogs;
  QStringList m_buttons;
  QString m_name;
  bool m_reverbNoticeDone = false;
};

}  // namespace kestra
