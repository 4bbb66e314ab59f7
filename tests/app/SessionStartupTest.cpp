/*
 * Builds a real Session on a temporary data directory with fake dialogs, a fake audio check, a
 * fake shell host and a fake player. It checks what startUp returns, and which host calls and
 * dialogs it makes, for a fresh directory, a second instance, audio failures, bad settings and a
 * resumable journal. It also checks the window title and the exit confirmations.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/Session.h"
#include "core/TextFile.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Members are built in the order they are declared, so the directory and the fakes exist before
// session takes them and outlive it when the fixture is destroyed.
struct Fixture {
  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakePlayer player;
  Session session{dir.path(), dialogs, audio, &player};
};

}  // namespace

TEST(SessionStartup, AFreshDataDirectoryShowsTheChooserWithFreshSettings) {
  Fixture f;
  QSignalSpy applied(&f.session, &Session::settingsApplied);
  EXPECT_EQ(f.session.startUp(f.host), Session::StartOutcome::ChooserShown);
  EXPECT_EQ(f.host.calls, QStringList({"showSplash", "hideSplash", "showStartupChooser"}));
  EXPECT_EQ(applied.count(), 1);
  EXPECT_TRUE(f.session.firstRun());
  EXPECT_TRUE(f.session.database().isUnloaded());
  EXPECT_EQ(f.session.database().capacity(), 3);
  EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(SessionStartup, ASecondInstanceOnTheSameDataDirectoryIsRefused) {
  Fixture first;
  // The first session stays alive, so whatever it holds on the directory is still held when the
  // second one starts.
  ASSERT_EQ(first.session.startUp(first.host), Session::StartOutcome::ChooserShown);
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakePlayer player;
  Session second(first.dir.path(), dialogs, audio, &player);
  EXPECT_EQ(second.startUp(host), Session::StartOutcome::AlreadyRunning);
  // The refused start still shows and hides the splash but never reaches the chooser; its only
  // dialog is the already-running message.
  EXPECT_EQ(host.calls, QStringList({"showSplash", "hideSplash"}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(
      dialogs.lastText().startsWith("Already running ... \n- If you forgot, X this window"));
  EXPECT_TRUE(dialogs.lastText().contains(
      "\n\n- Or if you just started it, wait for that one to finish starting up; or kill old "
      "processes still lying around.\n\nTo do the latter:\n"));
}

TEST(SessionStartup, TheLockIsFreeAgainAfterShutdown) {
  Fixture first;
  first.session.startUp(first.host);
  // After shutdown the directory is free again, so a second Session on it starts normally.
  first.session.shutdown(first.host);
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakePlayer player;
  Session second(first.dir.path(), dialogs, audio, &player);
  EXPECT_EQ(second.startUp(host), Session::StartOutcome::ChooserShown);
}

TEST(SessionStartup, AnAudioProblemEndsTheStartWithOneMessage) {
  Fixture f;
  // The audio check reports a line, so the single message starts with that line and ends with the
  // data directory.
  f.audio.lines = {"No audio output device found"};
  EXPECT_EQ(f.session.startUp(f.host), Session::StartOutcome::AudioFailed);
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_EQ(f.dialogs.lastText(),
            "No audio output device found\nMake sure the audio libraries and the General MIDI "
            "soundfont are installed (scripts/setup from the distribution) and restart\n\n"
            "Directory we looked for them: " +
                f.dir.path());
  EXPECT_FALSE(f.host.calls.contains("showStartupChooser"));
}

TEST(SessionStartup, UnusableSettingsShowTheMainWindowWithChangeDatabaseOff) {
  Fixture f;
  // A settings file of one line cannot be used: it is set aside as kestra_player_bad.ini, and the
  // main window opens instead of the chooser.
  f.dir.write("kestra_player.ini", "only one line\r\n");
  EXPECT_EQ(f.session.startUp(f.host), Session::StartOutcome::SettingsUnusable);
  EXPECT_FALSE(f.session.changeDatabaseEnabled());
  EXPECT_TRUE(f.host.calls.contains("showMainWindow"));
  EXPECT_FALSE(f.host.calls.contains("showStartupChooser"));
  EXPECT_TRUE(f.dir.exists("kestra_player_bad.ini"));
}

TEST(SessionStartup, AJournalWithAProgrammerResumesWithoutTheChooser) {
  Fixture f;
  // The journal's first line names the programmer and its second the database key, so startUp
  // resumes as Guest on the Israeli database.
  f.dir.write("temp.txt", "Guest\r\nisraeli\r\n20:15:00\r\nHora\r\n");
  EXPECT_EQ(f.session.startUp(f.host), Session::StartOutcome::Resumed);
  EXPECT_EQ(f.session.programmer(), "Guest");
  EXPECT_EQ(f.session.currentDatabase(), DatabaseId::Israeli);
  ASSERT_TRUE(f.session.journalAtStart().has_value());
  EXPECT_EQ(f.session.journalAtStart()->events, QStringList({"Hora"}));
  EXPECT_FALSE(f.host.calls.contains("showStartupChooser"));
}

TEST(SessionStartup, TheTitleNamesVersionProgrammerAndDatabase) {
  Fixture f;
  f.session.setProgrammer("Ann");
  EXPECT_TRUE(f.session.mainWindowTitle().startsWith("Kestra Player version: "));
  EXPECT_TRUE(f.session.mainWindowTitle().endsWith(" The programmer is: Ann"));
  f.session.settings().databaseNicknames[0] = "Folk";
  // Once the database counts as opened, the title ends with the nickname set just above, after a
  // run of spaces.
  f.session.setDatabaseOpened(true);
  EXPECT_TRUE(f.session.mainWindowTitle().endsWith(
      "The programmer is: Ann                               Database is: Folk"));
}

TEST(SessionExit, ConfirmationsFollowPlaylistEditsAndTraditionalPopups) {
  struct Case {
    bool tradPopups, unsaved, fromCloseBox;
    std::initializer_list<bool> answers;
    Session::ExitDecision want;
    int questions;
  };
  using D = Session::ExitDecision;
  // Each case gets a fresh Fixture. Unsaved edits with one yes cancel the exit from the menu, but
  // from the close box the same yes cancels and shows the playlist. In the last case, with
  // traditional popups on, unsaved edits and the close box, two questions are asked, and answering
  // no then yes ends in Exit.
  for (const Case& c :
       {Case{false, false, false, {}, D::Exit, 0}, Case{true, false, false, {true}, D::Exit, 1},
        Case{true, false, false, {false}, D::Cancel, 1},
        Case{false, true, false, {true}, D::Cancel, 1},
        Case{false, true, true, {true}, D::CancelAndShowPlaylist, 1},
        Case{true, true, true, {false, true}, D::Exit, 2}}) {
    Fixture f;
    f.session.settings().doTradPopups = c.tradPopups;
    f.dialogs.script(c.answers);
    EXPECT_EQ(f.session.confirmExit(c.unsaved, c.fromCloseBox), c.want);
    EXPECT_EQ(static_cast<int>(f.dialogs.shown.size()), c.questions);
  }
}

TEST(SessionStartup, AnOutputDeviceThatWillNotOpenEndsTheStart) {
  Fixture f;
  // The audio check passes but the device will not open; the single dialog is titled Error.
  f.audio.deviceWorks = false;
  EXPECT_EQ(f.session.startUp(f.host), Session::StartOutcome::AudioFailed);
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_EQ(f.dialogs.lastText(),
            "Wasn't able to initialize playback device.  KestraPlayer will now shut down.\n\nThe "
            "audio output could not be opened: there is no sound device, or another program "
            "holds it.  Start KestraPlayer with --audio-output null to run it silently.");
  EXPECT_EQ(f.dialogs.shown.back().title, "Error");
}
