#pragma once

#include <QString>
#include <QStringList>

namespace kestra {

class Session;

// How far a search got, for its window.
struct LostMusicProgress {
  enum class Phase { InPlace, Reading, Matching };
  Phase phase = Phase::InPlace;
  int done = 0;
  int total = 0;
  QString folder;  // while the tree is read
};

// What a search needs from the window it runs under.
class LostMusicHost {
 public:
  virtual ~LostMusicHost() = default;
  // Shows the progress and keeps the windows painted; false when the
  // programmer stopped the search.
  virtual bool keepGoing(const LostMusicProgress& progress) = 0;
  // The walk is over: the progress display goes before the last messages.
  virtual void finished() {}
};

// "Search for Lost Music": every dance whose file is not in its folder is
// looked for, by file name, in the tree under a starting folder; a file
// found there gives the dance its new folder. The tree is read once. With
// several copies the one met last in listing order wins (a folder holding
// the file hides the copies below it). A dance found again loses its
// "_FileMoved??" mark when its bare name is free; the table is saved when
// anything changed. Dances not found, and
// copies in folders whose names the database cannot hold, are listed in
// a fresh "db_probs.txt".
class LostMusicSearch {
 public:
  struct Outcome {
    bool declined = false;   // the opening question answered No
    bool cancelled = false;  // stopped while the tree was read
    int inPlace = 0;
    int found = 0;  // given a new folder
    int notFound = 0;
    int unstorable = 0;      // found only in folders the database cannot name
    int copies = 0;          // dances found in more than one folder
    QStringList foundNames;  // as they are named after the search
    QStringList unreadableFolders;
    bool reportFailed = false;
    // The progress box's text at the end.
    QString progressText;
  };

  LostMusicSearch(Session& session, LostMusicHost& host) : m_session(session), m_host(host) {}

  Outcome run(const QString& startFolder);

  static QString questionText();
  static inline const QString kDoneText =
      QStringLiteral("Done.  See db_probs.txt for a list of files not found.");

 private:
  Session& m_session;
  LostMusicHost& m_host;
};

}  // namespace kestra
