#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "db/DanceRecord.h"
#include "maintenance/UniqueNamer.h"

namespace kestra {

class Session;

// Where the dances of a run are queued: only a drop onto a panel sets one.
struct QueueTarget {
  enum class Panel { None, Program, Holder, Playlist };
  Panel panel = Panel::None;
  int row = 0;  // the visible row of the drop
};

// How far a run got, for its progress window.
struct AddProgress {
  int filesDone = 0;
  int filesTotal = 0;
  int added = 0;
  QString folder;
};

// What a run needs from the window that started it.
class AddRunHost {
 public:
  virtual ~AddRunHost() = default;
  // Called at every file boundary and while a length is awaited: shows the
  // progress and serves the window. False when the programmer cancelled.
  virtual bool keepGoing(const AddProgress& progress) = 0;
  // The files are done; the end-of-run messages follow.
  virtual void filesDone() {}
};

// One run of "Add NEW dances contained in selected directory": every music
// file of a folder (and, when asked, of all its subfolders) that the table
// does not hold yet becomes a dance with the template's categories. The new
// dances are appended as they are found, the table is sorted once at the
// end and saved once; a cancelled run keeps what it added. The import run
// of dropped files ("&Add All Imported Dances") is the same run over a list
// of files, with its own wording.
class FolderAddRun {
 public:
  struct Options {
    QString folder;
    bool subfolders = false;
    bool retainExactDuplicates = false;
    // The categories, lastTaught and comment of every new dance.
    DanceRecord templ;
    QueueTarget target;
    QDate today = QDate::currentDate();
    // The import run: these files (full paths, in this order) in place of
    // the folder.
    QStringList files;
    // The queue target was found full earlier in the same drop: nothing
    // more is queued and the limit is not told again.
    bool queueLimitAlreadyReached = false;
    // The Done button reads "&Do Next Directory" (a dropped folder).
    bool doNextDirectory = false;
  };

  struct Outcome {
    int added = 0;
    int identical = 0;      // skipped: the same dance is already there
    int problems = 0;       // files or folders that could not be reached
    int musicFilesSeen = 0;
    bool cancelled = false;
    bool limitReached = false;       // the table is full
    bool queueLimitReached = false;  // the queue target was full
    bool durationsDefaulted = false; // a length could not be measured
    bool saved = false;
    QStringList addedNames;          // in the order found
  };

  FolderAddRun(Session& session, AddRunHost& host) : m_session(session), m_host(host) {}

  // Runs to the end (or the cancel) and shows the end-of-run messages.
  Outcome run(const Options& options);

  static constexpr double kDefaultSeconds = 180;

 private:
  struct FolderJob {
    QString folder;
    QStringList files;
  };
  struct Candidate {
    int folderJob;
    QString fileName;
    QString path;
    int probeSlot = -1;  // index into the probe batch, -1 when no length is needed
  };

  bool importRun() const { return !m_options.files.isEmpty(); }
  void collect(const QString& folder, int depth);
  void planProbes();
  bool identicalToTemplate(const DanceRecord& r, double seconds) const;
  // True when f is to be skipped; counts identical ones.
  bool skip(const Candidate& f, double seconds);
  bool addOne(const Candidate& f, double seconds);
  void reportProblem(const QString& path);
  void reportFolder(const QString& folder);
  void queueAdded();
  void finish();
  double probeNow(const QString& path) const;

  Session& m_session;
  AddRunHost& m_host;
  Options m_options;
  Outcome m_outcome;
  QDateTime m_startedAt;

  std::vector<FolderJob> m_jobs;
  std::vector<Candidate> m_candidates;
  QSet<QString> m_visited;  // canonical folders, so that a link loop ends
  QStringList m_badFolders;
  bool m_headerWritten = false;
  bool m_reportFailed = false;
  bool m_tableChanged = false;

  // The table's records by exact full path and by case-folded file name.
  QHash<QString, QList<int>> m_byPath;
  QHash<QString, QList<int>> m_byName;
  UniqueNamer m_namer;
};

}  // namespace kestra
