#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "maintenance/FolderAddRun.h"

namespace kestra {

class Session;

// One dropped music file of the import list.
struct DroppedFile {
  QString path;
  QString name;
};

// A dropped folder as the adding window works on it.
struct DroppedFolder {
  QString name;  // the last path component
  QString path;
  int number = 1;  // 1, 2, ... in drop order
};

// What a drop needs from the windows.
class FileDropHost {
 public:
  virtual ~FileDropHost() = default;
  // The adding window may be taken for the drop: false (after saying why)
  // when it is busy with something the programmer has not finished.
  virtual bool takeAddingWindow() = 0;
  // The instruction page, modal; returns once it is closed.
  virtual void showInstructionPage(const QString& text) = 0;
  // The folder mode on a dropped folder; false when it could not open.
  virtual bool openFolder(const DroppedFolder& folder) = 0;
  // The adding window closes after the folders (no kill from this).
  virtual void closeFolderWindow() = 0;
  // The import mode over the dropped files; false when it could not open.
  virtual bool openImport(const std::vector<DroppedFile>& files) = 0;
  // Shown in the adding window's notice area when it next gets the focus.
  virtual void noteForAddingWindow(const QString& text) = 0;
};

// Files and folders dropped from the file manager on the Selector, the
// Program queue, the Holder or the playlist: the drop is accepted at once
// and worked through from queued calls as a small state machine, so the
// file manager's drag ends at once and nothing runs inside the drop:
// the checks (one message for every item that cannot be used), then each
// dropped folder in the adding window's folder mode until "&Do Next
// Directory" or the kill button, then the dropped music files in its
// import mode. While a drop is worked on, another drop and a change of
// database are refused.
class FileDrop : public QObject {
  Q_OBJECT
 public:
  enum class State {
    Idle,
    Working,           // a step is queued or running
    WaitingForFolder,  // the programmer works on one dropped folder
    Importing,         // the import window is open with the dropped files
  };

  explicit FileDrop(Session& session, QObject* parent = nullptr);

  void setHost(FileDropHost* host) { m_host = host; }
  // Asked before a drop goes on: the Update window runs its close step for
  // the dance it edits and answers true, or answers false (after saying
  // why) to refuse the drop. Without a guard nothing is asked.
  void setEditGuard(std::function<bool()> guard) { m_editGuard = std::move(guard); }

  // A drop target: the dropped local paths in drop order, where the new
  // dances go, and how many dropped items were not local files. Copies the
  // paths and queues the work; false when a drop is still being worked on
  // (the refusal is told from a queued call too).
  bool drop(const QStringList& paths, const QueueTarget& target, int notLocal = 0);
  // Runs the queued step now; the queued call then finds nothing to do.
  void runPending();
  bool hasPending() const { return m_pending.has_value(); }

  // "&Do Next Directory".
  void nextFolder();
  // "&Kill (stop) Drag-Drop Processing"; also closing the window while a
  // folder waits. The remaining folders and all dropped files are skipped.
  void kill();
  // The import window closed (after its run, or by Quit).
  void importClosed();

  State state() const { return m_state; }
  bool busy() const { return m_state != State::Idle; }
  // True while the dropped folders are worked through.
  bool processing() const { return m_processing; }
  // When busy, says so and returns true: for database changes.
  bool refuseWhileBusy();
  const QueueTarget& target() const { return m_target; }
  const DroppedFolder& folder() const { return m_folder; }
  int folderCount() const { return static_cast<int>(m_folders.size()); }
  const std::vector<DroppedFile>& files() const { return m_files; }
  // "We will not be adding these files ...", empty when none.
  const QString& unsupportedNotice() const { return m_unsupportedNotice; }
  // The queue target was found full during this drop.
  bool queueLimitReached() const { return m_queueLimitReached; }
  void noteQueueLimitReached() { m_queueLimitReached = true; }
  // The backup question was answered in this drop.
  bool backupAsked() const { return m_backupAsked; }
  void noteBackupAsked() { m_backupAsked = true; }

  static QString instructionPage(int folders);
  static QString hintText(const QString& folderName);
  static QString nextFolderNote() { return QStringLiteral("NOTE: You're working on the next directory!"); }
  static QString reminderText(QueueTarget::Panel panel);
  static QString busyMessage();

 Q_SIGNALS:
  void stateChanged();

 private:
  enum class Step { Start, OpenFolder, AfterFolders };
  void schedule(Step step);
  void start();
  void checkPass();
  void openFolder();
  void afterFolders();
  void finish();
  void setState(State state);

  Session& m_session;
  FileDropHost* m_host = nullptr;
  std::function<bool()> m_editGuard;
  State m_state = State::Idle;
  std::optional<Step> m_pending;

  QStringList m_paths;  // the scratch copy, in drop order
  int m_notLocal = 0;
  QueueTarget m_target;
  bool m_processing = false;
  bool m_killed = false;
  bool m_queueLimitReached = false;
  bool m_backupAsked = false;
  bool m_looseItems = false;  // something other than a folder was dropped
  std::vector<DroppedFolder> m_folders;
  DroppedFolder m_folder;
  int m_next = 0;
  std::vector<DroppedFile> m_files;
  QStringList m_unsupported;
  QString m_unsupportedNotice;
};

}  // namespace kestra
