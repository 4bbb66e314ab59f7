#pragma once

#include <QObject>

namespace kestra {

class HolderPanel;
class MainWindow;
class PlayedEarlierPanel;
class ProgramPanel;
class Session;

// Puts the Program, Holder and Played Earlier panels on the main window
// and handles the keys that act on them: Shift (the range flag for the
// next click), Escape (nothing bold) and Delete (the bold rows go).
class ProgrammingPanels : public QObject {
  Q_OBJECT
 public:
  ProgrammingPanels(Session& session, MainWindow& window);

  ProgramPanel* program() const { return m_program; }
  HolderPanel* holder() const { return m_holder; }
  PlayedEarlierPanel* playedEarlier() const { return m_played; }
  bool shiftFlag() const { return m_shift; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool takeShiftFlag();

  Session& m_session;
  MainWindow& m_window;
  ProgramPanel* m_program;
  HolderPanel* m_holder;
  PlayedEarlierPanel* m_played;
  bool m_shift = false;
};

}  // namespace kestra
