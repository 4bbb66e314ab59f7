#pragma once

#include <QWidget>
#include <memory>

#include "maintenance/FileDrop.h"
#include "maintenance/FolderAddRun.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kestra {

class DanceFieldsForm;
class FolderBrowser;
class GroupAdd;
class Session;
class SingleAdd;

// The adding window: "Add individual dances" (one file at a time, with its
// own data, or a synonym) and "Add a group of dances" (every new music file
// of a folder, optionally with its subfolders, with one set of categories).
// Thin over SingleAdd and GroupAdd; each opening starts afresh. A drop
// from the file manager (FileDrop) uses the folder mode once per dropped
// folder ("&Do Next Directory") and the import mode ("Import Multiple
// Selected") for the dropped files.
class AddDancesWindow : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { Individual, Group, Import };

  AddDancesWindow(Session& session, QWidget* parent);
  ~AddDancesWindow() override;

  // The menu entries; false (after the message) when no database is open.
  bool openIndividualAdd();
  // A drop sets where the new dances are queued.
  bool openGroupAdd(const QueueTarget& target = {});

  // A dropped folder: the first opens the folder mode with its default
  // values, later ones keep the values set for the folder before.
  bool openDropFolder(const DroppedFolder& folder, const QueueTarget& target);
  // After the dropped folders: closes without acting as the kill button.
  void closeAfterFolders();
  // The dropped music files, sorted by name, in the import mode.
  bool openImportAdd(const std::vector<DroppedFile>& files, const QueueTarget& target);
  // A text for the notice area, shown when the window next gets the focus.
  void noticeOnActivation(const QString& text) { m_activationNotice = text; }

  // Closes without the Done questions (another database was opened).
  void dismiss();

  Mode mode() const { return m_mode; }
  bool running() const;

  // As a click on a folder of the tree, and on a name of the file list.
  void chooseFolder(const QString& folder);
  void chooseFile(const QString& name);
  // As typing a display name into its box.
  void typeDisplayName(const QString& name);
  // The dances the last press of the add button added, in order.
  QStringList lastAdded() const { return m_lastAdded; }

  DanceFieldsForm* form() const { return m_form; }
  FolderBrowser* browser() const { return m_browser; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* doneButton() const { return m_done; }
  QPushButton* accentsButton() const { return m_accents; }
  QCheckBox* subfoldersBox() const { return m_subfolders; }
  QCheckBox* retainBox() const { return m_retain; }
  QCheckBox* recentBox() const { return m_recent; }
  QLabel* instructionLabel() const { return m_instruction; }
  QLabel* noticeLabel() const { return m_notice; }
  QLabel* hintLabel() const { return m_hint; }
  QLabel* noteLabel() const { return m_note; }
  QPushButton* killButton() const { return m_kill; }
  QListWidget* droppedList() const { return m_dropped; }

 Q_SIGNALS:
  // The window closed: the keys go back to the Selector's search box.
  void closed();
  void accentWindowRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool inDropFolder() const;
  void showDropHint(bool fullHeight);
  void prepare(Mode mode);
  void addPressed();
  void donePressed();
  void folderChosen(const QString& folder);
  void fileClicked(const QString& name);
  void subfoldersToggled(bool on);
  void showNotice(const QString& text, int seconds = 0);
  void showInstruction(const QString& text, bool done = false);
  QString startFolder() const;

  Session& m_session;
  Mode m_mode = Mode::Individual;
  std::unique_ptr<SingleAdd> m_single;
  std::unique_ptr<GroupAdd> m_group;
  bool m_closing = false;
  QStringList m_lastAdded;

  QLabel* m_instruction;
  QLabel* m_hint;
  QLabel* m_notice;
  QLabel* m_note;
  QListWidget* m_dropped;
  QPushButton* m_kill;
  int m_hintHeight = 0;
  // Dances added in the window when the current dropped folder came.
  int m_addedBeforeFolder = 0;
  bool m_folderRun = false;  // the add button ran for this dropped folder
  QString m_activationNotice;
  DanceFieldsForm* m_form;
  FolderBrowser* m_browser;
  QPushButton* m_add;
  QPushButton* m_done;
  QPushButton* m_help;
  QPushButton* m_accents;
  QPushButton* m_refresh;
  QCheckBox* m_subfolders;
  QCheckBox* m_retain;
  QCheckBox* m_recent;
  QCheckBox* m_wide;
};

}  // namespace kestra
