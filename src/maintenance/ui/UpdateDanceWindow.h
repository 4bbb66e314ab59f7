#pragma once

#include <QStringList>
#include <QWidget>
#include <utility>

#include "maintenance/DanceEditor.h"

class QLabel;
class QPushButton;

namespace kestra {

class DanceFieldsForm;
class FolderBrowser;
class RenameMoveWindow;
class Session;

// "Update a dance": the editor of one dance, opened by a click on a name
// in the Selector. Thin over DanceEditor; it stays above the other windows
// and the Selector keeps running while it is open.
class UpdateDanceWindow : public QWidget {
  Q_OBJECT
 public:
  UpdateDanceWindow(Session& session, QWidget* parent);
  ~UpdateDanceWindow() override;

  // The Selector's click: the dance at `index` of the table, with the
  // found list as it stands.
  void openForDance(int index);

  DanceEditor& editor() { return m_editor; }
  DanceFieldsForm* form() const { return m_form; }
  FolderBrowser* browser() const { return m_browser; }
  RenameMoveWindow* renameWindow() const { return m_rename; }
  QPushButton* listenButton() const { return m_listen; }
  QPushButton* undoButton() const { return m_undo; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* renameButton() const { return m_renameButton; }
  QPushButton* doneButton() const { return m_done; }
  QPushButton* accentsButton() const { return m_accents; }
  QLabel* lastPlayedLabel() const { return m_lastPlayed; }
  QLabel* noticeLabel() const { return m_notice; }
  // The four step buttons: table up and down, found list up and down.
  QPushButton* stepButton(DanceEditor::Step step) const;

 Q_SIGNALS:
  // The window closed: the keys go back to the Selector's search box.
  void closed();
  void accentWindowRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void show_();
  void showDance();
  void connectFields();
  bool handleKey(QKeyEvent* key);
  void doStep(DanceEditor::Step step);
  void openRename();
  void fillChoices();

  Session& m_session;
  DanceEditor m_editor;
  bool m_closingByEditor = false;
  QStringList m_years;
  std::pair<qsizetype, qsizetype> m_choiceCounts{-1, -1};
  DanceFieldsForm* m_form;
  FolderBrowser* m_browser;
  RenameMoveWindow* m_rename;
  QLabel* m_lastPlayed;
  QLabel* m_notice;
  QPushButton* m_listen;
  QPushButton* m_undo;
  QPushButton* m_remove;
  QPushButton* m_renameButton;
  QPushButton* m_done;
  QPushButton* m_accents;
  QPushButton* m_tableUp;
  QPushButton* m_tableDown;
  QPushButton* m_foundUp;
  QPushButton* m_foundDown;
};

}  // namespace kestra
