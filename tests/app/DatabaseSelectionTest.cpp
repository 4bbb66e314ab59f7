/*
 * Builds a Session on fakes in a temporary directory that holds two three-dance data files, then
 * drives DatabaseSelection through choosing a programmer, opening and changing databases, and
 * closing the chooser. The tests check the fake view's flags, the emitted signals, the played log
 * and the journal. The restore tests then check the dialogs and the files for restoring settings
 * and data from backups.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/Session.h"
#include "support/DanceLines.h"
#include "support/FakeChooserView.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture {
  // The nicknames and programmer names are set after startUp and before showAtStart, so they
  // replace whatever startUp loaded and are in place when the chooser first appears.
  explicit Fixture(const QString& nick1 = "Folk", const QString& nick2 = "Israeli") {
    dir.write("dance_data_int.txt", fileOfNames({"Alunelul", "Hora", "Kolo"}));
    dir.write("dance_data_isr.txt", fileOfNames({"Debka Gilboa", "Hora", "Mayim"}));
    session.selection().setView(&view);
    session.startUp(host);
    session.settings().databaseNicknames = {nick1, nick2};
    session.settings().programmerNames[0] = "Ann";
    session.settings().programmerNames[1] = "Rock & Roll";
    selection().showAtStart();
  }
  DatabaseSelection& selection() { return session.selection(); }
  QStringList names() {
    QStringList out;
    for (const DanceRecord& r : session.database().records()) out << r.displayName;
    return out;
  }

  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakeChooserView view;
  FakePlayer player;
  // session is declared last, so it is built after the directory, dialogs and fakes it takes, and
  // destroyed before them.
  Session session{dir.path(), dialogs, audio, &player};
};

}  // namespace

TEST(DatabaseSelection, TheChooserFirstAsksForTheProgrammer) {
  Fixture f;
  EXPECT_TRUE(f.view.chooser);
  EXPECT_EQ(f.view.heading, "Please select today's programmer");
  EXPECT_EQ(f.view.captions[0], "Ann");
  // An ampersand in a programmer name is doubled in the caption, and chooseProgrammer takes the
  // caption form and maps it back to the single ampersand.
  EXPECT_EQ(f.view.captions[1], "Rock && Roll");
  EXPECT_TRUE(f.view.captions[2].isEmpty());
  EXPECT_TRUE(f.view.programmerButtons);
  EXPECT_TRUE(f.view.todaysProgrammer);
  EXPECT_FALSE(f.view.databaseButtons);
}

TEST(DatabaseSelection, WithTwoNicknamesTheChooserWaitsForADatabase) {
  Fixture f;
  f.selection().chooseProgrammer("Rock && Roll");
  EXPECT_EQ(f.session.programmer(), "Rock & Roll");
  EXPECT_EQ(f.session.playedLog().entries(), QStringList({"Programmer: Rock & Roll"}));
  EXPECT_EQ(f.view.heading, "Please choose a database to open:");
  EXPECT_TRUE(f.view.databaseButtons);
  EXPECT_FALSE(f.view.programmerButtons);
  EXPECT_FALSE(f.view.todaysProgrammer);
  EXPECT_TRUE(f.view.chooser);
  EXPECT_FALSE(f.session.databaseOpened());

  f.selection().openDatabase(DatabaseId::Israeli);
  EXPECT_EQ(f.names(), QStringList({"Debka Gilboa", "Hora", "Mayim"}));
  EXPECT_FALSE(f.view.chooser);
  EXPECT_TRUE(f.view.mainWindow);
  EXPECT_TRUE(f.session.mainWindowTitle().endsWith("Database is: Israeli"));
  EXPECT_TRUE(f.session.changeDatabaseEnabled());
}

TEST(DatabaseSelection, NicknamesDecideWhatOpensAtOnce) {
  struct Case {
    QString nick1, nick2;
    bool dontUse2;
    std::optional<DatabaseId> opened;
    bool changeDatabase;
  };
  // A missing or blank first nickname, a missing second nickname, or dontUseDatabase2 leaves one
  // database to open at once, with one setup save and no database changing. Only two usable
  // nicknames leave the chooser waiting and allow a change.
  for (const Case& c : {Case{"Folk", "", false, DatabaseId::International, false},
                        Case{"Folk", "Israeli", true, DatabaseId::International, false},
                        Case{"", "Israeli", false, DatabaseId::Israeli, false},
                        Case{" ", "Israeli", false, DatabaseId::Israeli, false},
                        Case{"Folk", "Israeli", false, std::nullopt, true}}) {
    Fixture f(c.nick1, c.nick2);
    f.session.settings().dontUseDatabase2 = c.dontUse2;
    QSignalSpy setupSaves(&f.selection(), &DatabaseSelection::setupSaveRequested);
    f.selection().chooseProgrammer("Ann");
    EXPECT_EQ(f.session.databaseOpened(), c.opened.has_value()) << c.nick1.toStdString();
    if (c.opened) {
      EXPECT_EQ(f.session.currentDatabase(), *c.opened);
      EXPECT_EQ(setupSaves.count(), 1);
    }
    EXPECT_EQ(f.session.changeDatabaseEnabled(), c.changeDatabase);
  }
}

TEST(DatabaseSelection, AFirstRunOpensBothDatabasesAndAsksForANickname) {
  Fixture f("", "");
  QSignalSpy setupSaves(&f.selection(), &DatabaseSelection::setupSaveRequested);
  f.selection().chooseProgrammer("Guest");
  EXPECT_EQ(f.session.currentDatabase(), DatabaseId::International);
  EXPECT_FALSE(f.session.changeDatabaseEnabled());
  ASSERT_EQ(setupSaves.count(), 1);
  // The first run with no nicknames opens the first database and requests a setup save whose
  // argument is true.
  EXPECT_TRUE(setupSaves.at(0).at(0).toBool());
}

TEST(DatabaseSelection, CrossedOutMarksComeBackWhenReturningToTheHomeDatabase) {
  Fixture f;
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::International);
  // Crossed-out marks are set on the first database only; leaving it and coming back must bring
  // them back, while the other database keeps its own clear marks.
  f.session.database()[2].crossedOut = true;  // Kolo played
  f.session.database()[1].crossedOut = true;  // Hora played

  f.selection().changeDatabase();
  EXPECT_EQ(f.view.heading, "Please choose a database to open:");
  EXPECT_FALSE(f.view.mainWindow);
  f.selection().openDatabase(DatabaseId::Israeli);
  EXPECT_FALSE(f.session.database()[0].crossedOut);

  f.selection().changeDatabase();
  f.selection().openDatabase(DatabaseId::International);
  EXPECT_FALSE(f.session.database()[0].crossedOut);
  EXPECT_TRUE(f.session.database()[1].crossedOut);
  EXPECT_TRUE(f.session.database()[2].crossedOut);
}

TEST(DatabaseSelection, ClosingTheChooserDuringChangeDatabaseReopensTheSameDatabase) {
  Fixture f;
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::Israeli);
  f.selection().changeDatabase();
  QSignalSpy loaded(&f.selection(), &DatabaseSelection::databaseLoaded);
  // Closing the chooser during a change reloads the same database once and returns to the
  // FreshStart mode.
  f.selection().closeChooser();
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(f.session.currentDatabase(), DatabaseId::Israeli);
  EXPECT_TRUE(f.view.mainWindow);
  EXPECT_FALSE(f.view.chooser);
  EXPECT_EQ(f.selection().mode(), DatabaseSelection::Mode::FreshStart);
}

TEST(DatabaseSelection, ChangeProgrammerKeepsTheDatabaseAndNotesTheChange) {
  Fixture f;
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::International);
  f.session.journal().append("Hora", "Ann", "international", QTime(20, 0));
  QSignalSpy loaded(&f.selection(), &DatabaseSelection::databaseLoaded);
  f.selection().changeProgrammer();
  EXPECT_FALSE(f.view.mainWindow);
  EXPECT_TRUE(f.view.programmerButtons);
  f.selection().chooseProgrammer("Rock && Roll");
  // Changing the programmer does not reload the database, but it adds the new name to both the
  // played log and the journal, after the dance already logged.
  EXPECT_EQ(loaded.count(), 0);
  EXPECT_TRUE(f.view.mainWindow);
  EXPECT_EQ(f.session.playedLog().entries(),
            QStringList({"Programmer: Ann", "Programmer: Rock & Roll"}));
  EXPECT_EQ(f.session.journal().read()->events, QStringList({"Hora", "Programmer: Rock & Roll"}));
}

TEST(DatabaseSelection, ClosingTheChooserAtAFreshStartEndsWithoutSaving) {
  Fixture f;
  f.session.settings().doTradPopups = true;
  QSignalSpy quit(&f.selection(), &DatabaseSelection::quitWithoutSaving);
  // With these popups on, the first scripted answer declines the exit and keeps the chooser; the
  // second accepts it and quits without saving.
  f.dialogs.script({false});
  f.selection().closeChooser();
  EXPECT_EQ(quit.count(), 0);
  EXPECT_TRUE(f.view.chooser);
  f.dialogs.script({true});
  f.selection().closeChooser();
  EXPECT_EQ(quit.count(), 1);
  EXPECT_EQ(f.dialogs.lastText(), "Are you sure you want to exit?");
}

TEST(DatabaseSelection, FromTheSecondOpeningOnTheSelectorIsCleared) {
  Fixture f;
  // superClearRequested and reverbNoticeDue are sent only from the second database opening on, not
  // on the first.
  QSignalSpy clears(&f.selection(), &DatabaseSelection::superClearRequested);
  QSignalSpy reverb(&f.selection(), &DatabaseSelection::reverbNoticeDue);
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::International);
  EXPECT_EQ(clears.count(), 0);
  f.selection().changeDatabase();
  f.selection().openDatabase(DatabaseId::Israeli);
  EXPECT_EQ(clears.count(), 1);
  EXPECT_EQ(reverb.count(), 1);
}

TEST(RestoreWithSettings, AsksWithNoAsDefaultAndChecksTheBackupIni) {
  Fixture f;
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::International);
  f.dialogs.clear();

  f.dialogs.script({false});
  f.session.restoreWithSettings();
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  // The restore question defaults to No, and a yes with no backup ini gives the cannot-restore
  // message.
  EXPECT_FALSE(f.dialogs.shown[0].defaultYes);
  EXPECT_EQ(f.dialogs.lastText(),
            "This routine will restore from prior .ini file.  Do ONLY if current setup file is "
            "trashed.  Continue with restore?");

  f.dialogs.script({true});
  f.session.restoreWithSettings();
  EXPECT_EQ(f.dialogs.lastText(),
            "Did not find a backup .ini file; cannot restore.  Manually copy an .ini file with "
            "good contents.");

  // A backup ini of sixteen zero bytes is rejected as garbage.
  f.dir.write("kestra_player_bu.ini", QByteArray(16, '\0'));
  f.dialogs.script({true});
  f.session.restoreWithSettings();
  EXPECT_EQ(f.dialogs.lastText(),
            "Contents of Ini backup file are garbageTell KestraPlayer developers Debug number 13\n"
            "May need to manually copy .ini file with good contents");
}

TEST(RestoreWithSettings, PutsTheBackupSettingsAndDatabaseInPlace) {
  Fixture f;
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::International);
  // A backup of both, then changes that the restore undoes.
  f.session.settings().databaseNicknames = {"Folk", "Israeli"};
  f.session.settingsStore().writeAll(f.session.settings());
  f.session.writeBackup();
  f.session.settings().databaseNicknames = {"Changed", "Israeli"};
  f.session.settingsStore().writeAll(f.session.settings());
  f.session.database()[0].displayName = "Renamed";
  QSignalSpy reapplied(&f.session, &Session::settingsApplied);
  f.dialogs.script({true});
  f.session.restoreWithSettings();
  EXPECT_EQ(f.session.settings().nickname(DatabaseId::International), "Folk");
  EXPECT_EQ(f.names(), QStringList({"Alunelul", "Hora", "Kolo"}));
  EXPECT_EQ(reapplied.count(), 1);
}

TEST(RestoreFromBackup, QueuedDancesMissingFromTheBackupLeaveTheQueue) {
  Fixture f;
  f.selection().chooseProgrammer("Ann");
  f.selection().openDatabase(DatabaseId::International);
  f.session.writeBackup();
  // The data backup is replaced after writeBackup so that it lacks Kolo. Both queued Kolo entries
  // are dropped and named in the notice, while Hora and STOP stay in their order.
  f.dir.write("dance_data_int_bu.txt", fileOfNames({"Alunelul", "Hora"}));
  for (const char* n : {"Kolo", "Hora", "STOP", "Kolo"}) f.session.queue().append(n, 1);
  ASSERT_TRUE(f.session.restoreFromBackup());
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Hora", "STOP"}));
  EXPECT_EQ(f.session.notices().text(),
            "Kolo -- Kolo --  not contained in backup copy of database.\nTo play, add again to "
            "database.");
}
