#pragma once

#include <QObject>

class QAction;
class QPushButton;

namespace kestra {

class Automation;
class FrequencyCounterWindow;
class MagicProgrammerWindow;
class MainWindow;
class PastProgramsWindow;
class Session;

// The history's windows and how the main window reaches them: "Observe/
// Play Past Programs" (Ctrl+O) and the "&View a Past Program" button,
// "Frequency Count" (Ctrl+F), "Magic Programmer" (Ctrl+M).
class HistoryWindows : public QObject {
  Q_OBJECT
 public:
  HistoryWindows(Session& session, MainWindow& main);
  ~HistoryWindows() override;

  // "past-autoplay FILE", "frequency-count FROM TO", "magic-run END-TIME".
  void serveAutomation(Automation& automation);

  PastProgramsWindow& pastPrograms() { return *m_past; }
  FrequencyCounterWindow& frequencyCounter() { return *m_frequency; }
  MagicProgrammerWindow& magicProgrammer() { return *m_magic; }
  QAction* pastAction() const { return m_pastAction; }
  QAction* frequencyAction() const { return m_frequencyAction; }
  QAction* magicAction() const { return m_magicAction; }
  QPushButton* viewPastButton() const { return m_viewPast; }

  // The windows go with the program.
  void closeAll();

 private:
  void openPastPrograms();
  void openFrequencyCount();
  void toggleMagic();

  Session& m_session;
  MainWindow& m_main;
  PastProgramsWindow* m_past;
  FrequencyCounterWindow* m_frequency;
  MagicProgrammerWindow* m_magic;
  QAction* m_pastAction;
  QAction* m_frequencyAction;
  QAction* m_magicAction;
  QPushButton* m_viewPast;
};

}  // namespace kestra
