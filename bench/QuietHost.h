/*
 * Quiet implements four host interfaces with empty or fixed answers so a Session can run with no
 * display. GeneratedSession writes the full generated database into a temporary folder, then
 * starts a session on it with Quiet in every host role, names a database and chooses a programmer.
 * The member order matters: the folder and Quiet are built before the Session that is given them.
 */
#pragma once

// A session for the benchmarks without windows: every window call does
// nothing, messages are dropped, questions get one answer.
#include <QStringList>
#include <QTemporaryDir>
#include <array>

#include "GeneratedDatabase.h"
#include "app/ChooserView.h"
#include "app/Session.h"
#include "app/ShellHost.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "playback/AudioEngineCheck.h"

namespace kestra::bench {

class Quiet : public Dialogs, public AudioEngineCheck, public ShellHost, public ChooserView {
 public:
  void inform(const QString&, const QString&, Icon) override {}
  // Yes/no questions are declined unless a benchmark sets answerYes; OK/Cancel questions are
  // always accepted.
  bool askYesNo(const QString&, bool, const QString&) override { return answerYes; }
  bool askOkCancel(const QString&, const QString&) override { return true; }
  // No problems and a started output let the audio check pass at start-up.
  QStringList problems() override { return {}; }
  bool startOutput() override { return true; }
  void showSplash() override {}
  void hideSplash() override {}
  void showStartupChooser() override {}
  void showMainWindow() override {}
  void setBusyCursor(bool) override {}
  void removeWheelSupport() override {}
  void closeDisplay() override {}
  // A mask of 0 is the only repertoire answer the session gets.
  int currentRepertoireMask() const override { return 0; }
  void setFinalTitle() override {}
  void setHeading(const QString&) override {}
  void setProgrammerCaptions(const std::array<QString, kProgrammerButtons>&) override {}
  void setProgrammerButtonsVisible(bool) override {}
  void setTodaysProgrammerVisible(bool) override {}
  void setDatabaseCaptions(const QString&, const QString&) override {}
  void setDatabaseButtonsVisible(bool) override {}
  void showChooser() override {}
  void hideChooser() override {}
  void hideMainWindow() override {}
  bool mainWindowVisible() const override { return true; }

  bool answerYes = false;
};

// A session on the generated database of 32667 dances, opened for Ann.
struct GeneratedSession {
  GeneratedSession() {
    // The database is written at the maximum record count before startUp opens the folder.
    textfile::writeLines(dir.filePath(QStringLiteral("dance_data_int.txt")),
                         makeDatabase(DanceDatabase::kMaxRecords));
    // The view is set before startUp, so chooser calls during start-up reach Quiet.
    session.selection().setView(&quiet);
    session.startUp(quiet);
    session.settings().databaseNicknames = {QStringLiteral("Folk"), QString()};
    session.selection().chooseProgrammer(QStringLiteral("Ann"));
  }
  QTemporaryDir dir;
  Quiet quiet;
  // Built after dir and quiet, as members are constructed in declaration order.
  Session session{dir.path(), quiet, quiet};
};

}  // namespace kestra::bench
