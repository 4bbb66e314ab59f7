#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "support/DanceLines.h"
#include "support/SettingsFixtures.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

namespace kestra::test {

// The real windows over a session in a temporary data directory, with fake
// dialogs and player.
struct ShellRig {
  // Writes Database 1 ("Folk") from record lines, starts the program and
  // opens the database for the programmer "Ann".
  void openWith(const QStringList& lines) {
    dir.write("dance_data_int.txt", fileOf(lines));
    shell.start();
    session.settings().databaseNicknames = {"Folk", ""};
    // What the setup screen's save asks of a database with dances.
    useTypeCaption(session.settings());
    session.selection().chooseProgrammer("Ann");
  }
  MainWindow& main() { return shell.mainWindow(); }
  // A menu entry of the main window by its text.
  QAction* menuEntry(const QString& text) {
    for (QMenu* m : main().menuBar()->findChildren<QMenu*>())
      for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
  }
  // The main window shown and active, so that keys reach it.
  void showMain() {
    main().show();
    QApplication::setActiveWindow(&main());
  }

  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakePlayer player;
  Session session{dir.path(), dialogs, audio, &player};
  AppShell shell{session};
};

}  // namespace kestra::test
