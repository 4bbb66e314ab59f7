#pragma once

#include <QStringList>

#include "app/Session.h"
#include "support/DanceLines.h"
#include "support/SettingsFixtures.h"
#include "support/FakeChooserView.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

namespace kestra::test {

// A session over a temporary data directory, with fake windows, dialogs
// and player.
struct SessionRig {
  SessionRig() = default;
  // On an existing data directory.
  explicit SessionRig(const QString& dataDir) : dir(dataDir) {}

  // Writes Database 1 ("Folk") from record lines, starts the session and
  // opens the database for the programmer "Ann".
  void openWith(const QStringList& lines) {
    dir.write("dance_data_int.txt", fileOf(lines));
    session.selection().setView(&view);
    session.startUp(host);
    session.settings().databaseNicknames = {"Folk", ""};
    // What the setup screen's save asks of a database with dances.
    useTypeCaption(session.settings());
    session.selection().chooseProgrammer("Ann");
  }

  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakeChooserView view;
  FakePlayer player;
  Session session{dir.path(), dialogs, audio, &player};
};

}  // namespace kestra::test
