#pragma once

#include <QDir>

#include "support/SessionRig.h"

namespace kestra::test {

// A session whose dances have (empty) music files, with a fake player
// whose position the test sets; the database is open for "Ann".
struct MusicSessionRig : SessionRig {
  explicit MusicSessionRig(const QStringList& names) {
    QDir(dir.path()).mkdir("music");
    QStringList lines;
    for (const QString& n : names) {
      QString file = n;
      file.replace('/', '-');
      DanceRecord d = dance(n, file + ".mp3", dir.file("music"));
      lines << lineOf(d);
      dir.write("music/" + file + ".mp3", "mp3");
    }
    openWith(lines);
    dialogs.clear();
  }
  Sequencer& seq() { return session.sequencer(); }
  // Puts a dance at the top of the queue and plays it (Next), `seconds`
  // into its music.
  void playAt(const QString& name, double seconds) {
    session.queue().insertAt(0, name, 1);
    seq().nextPressed();
    player.position = seconds;
  }
};

}  // namespace kestra::test
