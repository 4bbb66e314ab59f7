#pragma once

#include <QWidget>

#include "maintenance/RenameMove.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestra {

class FolderBrowser;
class Session;

// "Rename or move a dance on your computer": the music file of the dance
// being edited gets a new name or folder, and its records follow.
class RenameMoveWindow : public QWidget {
  Q_OBJECT
 public:
  RenameMoveWindow(Session& session, QWidget* parent);

  // Checks the file and shows the window; false (after the message) when
  // it cannot be renamed now.
  bool openFor(int index);

  QLineEdit* newNameBox() const { return m_newName; }
  FolderBrowser* browser() const { return m_browser; }
  QPushButton* makeButton() const { return m_make; }
  QPushButton* quitButton() const { return m_quit; }
  QLabel* oldNameLabel() const { return m_oldName; }
  QLabel* oldPathLabel() const { return m_oldPath; }

 Q_SIGNALS:
  // The window went away (after a change or not): the Update window shows again.
  void finished(bool renamed);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void makeChange();

  Session& m_session;
  RenameMove m_mover;
  QLabel* m_oldName;
  QLabel* m_oldPath;
  QLineEdit* m_newName;
  FolderBrowser* m_browser;
  QPushButton* m_make;
  QPushButton* m_quit;
};

}  // namespace kestra
