#pragma once

#include <QObject>

namespace kestra {

class HolderPanel;
class MainWindow;
class PlayedEarlierPanel;
class PlaylistEditorPanel;
class ProgramPanel;
class Session;
class TeachingButtons;
class TeachingZone;

// Puts the Program, Holder and Played Earlier panels, the teaching buttons
// and zone and the playlist editor on the main window, and handles the
// keys that act on them: Shift (the range flag for the next click),
// Escape (nothing bold) and Delete (the bold rows go).
class ProgrammingPanels : public QObject {
  Q_OBJECT
 public:
  ProgrammingPanels(Session& session, MainWindow& window);

  ProgramPanel* program() const { return m_program; }
  HolderPanel* holder() const { return m_holder; }
  PlayedEarlierPanel* playedEarlier() const { return m_played; }
  PlaylistEditorPanel* playlistEditor() const { return m_playlist; }
  TeachingButtons* teachingButtons() const { return m_teachingButtons; }
  TeachingZone* teachingZone() const { return m_teachingZone; }
  bool shiftFlag() const { return m_shift; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool takeShiftFlag();
  void showEditor(bool open);

  Session& m_session;
  MainWindow& m_window;
  ProgramPanel* m_program;
  HolderPanel* m_holder;
  PlayedEarlierPanel* m_played;
  PlaylistEditorPanel* m_playlist;
  TeachingButtons* m_teachingButtons;
  TeachingZone* m_teachingZone;
  bool m_shift = false;
};

}  // namespace kestra
