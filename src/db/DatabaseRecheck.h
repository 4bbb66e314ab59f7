#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/DanceRecord.h"

namespace kestra {

class Session;

// What a recheck needs from the window it runs under.
class RecheckHost {
 public:
  virtual ~RecheckHost() = default;
  // Shows how far the walk got and keeps the windows painted; no input
  // reaches them until the walk is over.
  virtual void progress(int done, int total) = 0;
  // The walk is over: the progress display goes before the last messages.
  virtual void finished() {}
};

// "Recheck Dance Database" (Ctrl+R): every dance's file is looked for on
// the disk and measured by the length probe (never the player); missing
// files are marked in the dance's name, lengths refreshed, problems listed
// in "db_probs.txt", and the table sorted and saved. A whole folder tree
// gone at once (a drive not mounted) is asked about before anything is
// marked.
class DatabaseRecheck {
 public:
  enum class Result {
    Busy,            // something plays or counts down: refused
    Declined,        // "Go ahead?" answered No
    Stopped,         // the missing drive, or the report, made the programmer stop
    Done,            // the table was checked and sorted
    QuitForSpeaker,  // the speaker question was answered Yes: the program is to close
  };
  struct Outcome {
    Result result = Result::Done;
    int problems = 0;
    int missing = 0;
    int unreadable = 0;
    int marked = 0;
    bool reportWritten = false;
  };

  // Folders of this many dances or more that vanished whole, or a table
  // this large with every file missing, are asked about first.
  static constexpr int kVanishedFolderDances = 10;
  // The records put back when the run ends for the speaker.
  static constexpr int kSpeakerUndoRecords = 12;

  DatabaseRecheck(Session& session, RecheckHost& host) : m_session(session), m_host(host) {}

  Outcome run();

  // Whether anything plays, is paused, counts down or waits on a timer.
  static bool playbackActive(Session& session);

  static QString questionText();

 private:
  bool confirmVanishedFolders(const std::vector<char>& found);
  // The speaker question; Yes puts the first records back and ends the run.
  bool speakerQuestion();
  // The first problem writes the report's header and its entry at once;
  // false when the programmer chose to stop because it could not.
  bool startReport(const QStringList& entry);
  void report();

  Session& m_session;
  RecheckHost& m_host;
  Outcome m_outcome;
  std::vector<DanceRecord> m_undo;
  QStringList m_pendingLines;
  bool m_reportStarted = false;
  bool m_reportFailed = false;
};

}  // namespace kestra
