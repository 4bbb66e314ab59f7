#pragma once

#include <QWidget>

#include "db/LostMusicSearch.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kestra {

class FolderBrowser;
class Session;

// "Find Dances" ("Search for Lost Music" in the Utilities menu): a drive
// and a starting folder, the explanation, a progress box, "&Do it" and
// "&Cancel" (which reads "Finish" after a run). The search itself runs in
// LostMusicSearch under a progress window modal to the whole program.
class FindDancesWindow : public QWidget {
  Q_OBJECT
 public:
  FindDancesWindow(Session& session, QWidget* parent);
  ~FindDancesWindow() override;

  void openWindow();
  // As a click on a folder of the tree.
  void chooseFolder(const QString& folder);
  const QString& startFolder() const { return m_start; }
  // "&Do it": the search from the chosen folder.
  LostMusicSearch::Outcome doIt();
  bool running() const { return m_running; }

  FolderBrowser* browser() const { return m_browser; }
  QLabel* progressLabel() const { return m_progressLabel; }
  QProgressBar* progressBar() const { return m_bar; }
  QPushButton* doItButton() const { return m_doIt; }
  QPushButton* cancelButton() const { return m_cancel; }
  const LostMusicSearch::Outcome& lastOutcome() const { return m_last; }

 Q_SIGNALS:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Session& m_session;
  FolderBrowser* m_browser;
  QLabel* m_progressLabel;
  QProgressBar* m_bar;
  QPushButton* m_doIt;
  QPushButton* m_cancel;
  QString m_start;
  LostMusicSearch::Outcome m_last;
  bool m_running = false;
};

}  // namespace kestra
