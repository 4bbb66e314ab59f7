#pragma once

#include <QString>
#include <QStringList>

#include "db/DanceRecord.h"
#include "maintenance/FolderAddRun.h"

namespace kestra {

class Session;

// The folder mode of the adding window ("Add a group of dances"): what the
// window remembers between runs and the checks of its add button. The
// window is thin over it; a run is a FolderAddRun.
class GroupAdd {
 public:
  explicit GroupAdd(Session& session) : m_session(session) {}

  static QString caption() {
    return QStringLiteral("Add all the new dances in selected directory (add group/add directory)");
  }
  static QString instruction() {
    return QStringLiteral("Select a directory from which you want to add all of the new dances");
  }
  static QString hint(bool subfolders);
  static QString addButtonText(bool subfolders);
  static QString helpText();
  // The template of a new window and after each folder click.
  static DanceRecord defaults(const DanceRecord& current);

  const QString& folder() const { return m_folder; }
  void setFolder(const QString& folder);
  bool subfolders() const { return m_subfolders; }
  void setSubfolders(bool on);
  bool retainExactDuplicates() const { return m_retain; }
  void setRetainExactDuplicates(bool on);
  // Where added dances are queued (set by a drop; none from the menu).
  void setQueueTarget(const QueueTarget& target) { m_target = target; }
  // The import mode of a drop: these files (full paths, in the list's
  // order) are the run's files.
  void setImportFiles(const QStringList& paths);
  bool importMode() const { return !m_importFiles.isEmpty(); }
  static QString importCaption() { return QStringLiteral("Import Multiple Selected"); }
  static QString importHint();
  // The import mode's category values: the folder mode's, with repertoire
  // and comment cleared, the country "Mars" and the choreographer a blank.
  static DanceRecord importDefaults(const DanceRecord& current);

  // The add button: the checks, then the run. `filesInList` is what the
  // window's file list shows for the folder. False when a check stopped it.
  bool addNewDances(const DanceRecord& templ, int filesInList, AddRunHost& host);
  const FolderAddRun::Outcome& lastOutcome() const { return m_last; }
  int addedInWindow() const { return m_addedInWindow; }
  bool running() const { return m_running; }

  // The Done button: false when the programmer wants to stay.
  bool mayClose();

 private:
  Session& m_session;
  QString m_folder;
  bool m_subfolders = false;
  bool m_retain = false;
  bool m_pathChanged = true;
  bool m_askBackup = true;
  bool m_running = false;
  int m_addedInWindow = 0;
  QueueTarget m_target;
  QStringList m_importFiles;
  FolderAddRun::Outcome m_last;
};

}  // namespace kestra
