/*
 * Tests of the sequencer, which moves dances from the queue through the fake player, runs the
 * pause between them and records each start. Each test builds a Rig, then calls the timer handlers
 * (onClockTimer, onNextDanceTimer, onProgressTimer, the teaser and delay timers) by hand, in the
 * order real timers would fire. The checks read the fake player's calls and state, the view
 * fields, the queue, the play history, the played log, the cross-outs, the journal and the session
 * files on disk. Several tests also start a second session on the same directory to check what a
 * resumed start rebuilds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "app/Session.h"
#include "core/TextFile.h"
#include "playback/Sequencer.h"
#include "support/DanceLines.h"
#include "support/FakeChooserView.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A session on a small database whose music files exist, with a fake
// player; the clock is fixed and timers are fired by hand.
struct Rig {
  // The database file and the music files are written before startUp so the session loads a
  // database whose files all exist. The programmer is chosen after startUp, which is why every
  // played log begins with "Programmer: Ann".
  Rig() {
    QDir(dir.path()).mkdir("music");
    QStringList lines;
    for (const char* n : {"Alunelul", "Bavno", "Ciuleandra", "Debka", "Hora"}) {
      // Each dance lasts 180 s. The finish-time and remaining-time checks add up these durations.
      DanceRecord d = dance(n, QString(n) + ".mp3", dir.file("music"));
      d.durationSeconds = 180;
      // An old last-played stamp, so a start's new stamp (taken from the Rig clock) shows up as a
      // change.
      d.lastPlayed = DateStamp(QDate(2026, 1, 1));
      lines << lineOf(d);
      // The file only has to exist for a load to find it. Tests that need a missing file remove it
      // again with QFile::remove.
      dir.write(QString("music/%1.mp3").arg(n), "mp3");
    }
    dir.write("dance_data_int.txt", fileOf(lines));
    session.selection().setView(&view);
    session.startUp(host);
    session.settings().databaseNicknames = {"Folk", ""};
    session.selection().chooseProgrammer("Ann");
    // The lambda reads the member on every call, so a test can move the clock after setup.
    // TheFinishTime adds an hour this way.
    seq().setClock([this] { return clock; });
    // Dialogs raised during startUp are dropped, so lastText() and texts() see only what the test
    // itself causes.
    dialogs.clear();
  }
  Sequencer& seq() { return session.sequencer(); }
  // Returns a reference into the loaded database, so a test can change a record (speedFactor)
  // before Play reads it.
  DanceRecord& record(const QString& name) {
    return session.database()[session.database().findDance(name)];
  }
  // The full path the sequencer should load. Tests compare it with lastLoaded and with the "load
  // <path>" entries in the fake player's calls.
  QString path(const QString& name) { return QDir(dir.file("music")).filePath(name + ".mp3"); }
  void queue(std::initializer_list<const char*> texts) {
    for (const char* t : texts) session.queue().append(t, 1);
  }
  // The dance playing now comes to its end; the clock sees it.
  void endOfDance() {
    // Both the Stopped state and the end position are set. A Stalled player with the position
    // short of the end is not taken for an ended dance (see AStallIsNotTheEndOfTheDance).
    player.state = DancePlayer::Stopped;
    player.position = player.length;
    seq().onClockTimer();
  }
  QStringList queueTexts() { return session.queue().texts(); }

  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakeChooserView view;
  FakePlayer player;
  // Members are built in declaration order, so dir, dialogs, audio and player exist before the
  // session that receives them and are destroyed after it.
  Session session{dir.path(), dialogs, audio, &player};
  // 20:30 is what the view shows as "8:30" "PM" and what temp.txt records as "20:30:00".
  QDateTime clock{QDate(2026, 12, 13), QTime(20, 30)};
};

}  // namespace

// A first Play takes the top entry off the queue, loads and plays it, and records it everywhere:
// the history, the played log, the cross-out and the last-played stamp.
TEST(Sequencer, PlayStartsTheTopEntryAndRecordsIt) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Alunelul"));
  EXPECT_TRUE(rig.player.calls.contains("play"));
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_EQ(rig.seq().view().heading, "Now Playing:");
  EXPECT_EQ(rig.queueTexts(), QStringList({"Bavno"}));
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul"}));
  EXPECT_EQ(rig.session.playedLog().entries(), QStringList({"Programmer: Ann", "Alunelul"}));
  EXPECT_TRUE(rig.record("Alunelul").crossedOut);
  EXPECT_EQ(rig.record("Alunelul").lastPlayed, DateStamp(QDate(2026, 12, 13)));
  EXPECT_TRUE(rig.seq().sessionRunning());
  // The progress timer ticks every 100 ms once a session runs.
  EXPECT_TRUE(rig.seq().progressTimer().isActive());
  EXPECT_EQ(rig.seq().progressTimer().interval(), 100);
  // temp.txt gets the programmer, the database word, the start time and the dance, one per
  // CRLF-ended line. queue.txt is rewritten with what remains queued.
  EXPECT_EQ(rig.dir.read("temp.txt"), "Ann\r\ninternational\r\n20:30:00\r\nAlunelul\r\n");
  EXPECT_EQ(rig.dir.read("queue.txt"), "Bavno\r\n");
}

// The end of a dance does not start the next entry at once. It starts a pause of 5000 ms (the
// pause box's 5 s). During the pause the next entry is shown as "Queuing up:" and stays in the
// queue until the pause timer fires.
TEST(Sequencer, AtTheEndOfADanceThePauseRunsAndTheNextEntryStarts) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  rig.endOfDance();
  EXPECT_TRUE(rig.seq().nextDanceTimer().isActive());
  EXPECT_EQ(rig.seq().nextDanceTimer().interval(), 5000);
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_EQ(rig.seq().view().heading, "Queuing up:");
  rig.seq().onNextDanceTimer();
  EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Bavno"));
  EXPECT_EQ(rig.player.state, DancePlayer::Playing);
  EXPECT_TRUE(rig.session.queue().isEmpty());
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul", "Bavno"}));
  // The end of the last dance: nothing more starts.
  rig.endOfDance();
  EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());
}

// After the pause reaches a STOP entry, the entry after it is loaded and shown but held with
// "stopdance false". It is already crossed out and logged, and it is off the queue, before anyone
// presses Play.
TEST(Sequencer, ATeachingStopLoadsTheNextDanceMarksItPlayedAndWaits) {
  Rig rig;
  rig.queue({"Alunelul", "STOP", "Bavno"});
  rig.seq().playPressed();
  rig.endOfDance();
  EXPECT_EQ(rig.seq().nowPlaying(), "STOP");
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_TRUE(rig.seq().view().stoppedShown);
  EXPECT_FALSE(rig.seq().sessionRunning());
  EXPECT_EQ(rig.player.calls.last(), "stopdance false");
  EXPECT_TRUE(rig.record("Bavno").crossedOut);
  EXPECT_EQ(rig.session.playedLog().entries().last(), "Bavno");
  EXPECT_TRUE(rig.session.queue().isEmpty());
  // Play starts it from its beginning.
  rig.player.calls.clear();
  // Play at a teaching stop reloads the waiting dance and plays it once, from its beginning.
  rig.seq().playPressed();
  EXPECT_TRUE(rig.player.calls.contains("load " + rig.path("Bavno")));
  EXPECT_EQ(rig.player.calls.filter("play").size(), 1);
  EXPECT_FALSE(rig.seq().view().stoppedShown);
}

// A SHOW entry is shown during the pause, padded with a trailing dot, and shortens that pause to
// 0.1 s (box ".1", 100 ms timer). The dance after it then waits like a teaching stop, with the
// message kept on the display until Play.
TEST(Sequencer, AShowMessageGoesToTheDisplayWithAShortPause) {
  Rig rig;
  rig.queue({"Alunelul", "SHOW:Circle up", "Bavno"});
  rig.seq().playPressed();
  rig.endOfDance();
  EXPECT_EQ(rig.seq().nowPlaying(), "Circle up     .");
  EXPECT_EQ(rig.seq().showMessageText(), "Circle up");
  EXPECT_EQ(rig.seq().view().pauseBox, ".1");
  EXPECT_DOUBLE_EQ(rig.seq().pauseSeconds(), 0.1);
  EXPECT_EQ(rig.seq().nextDanceTimer().interval(), 100);
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_EQ(rig.seq().view().pauseBox, "5");  // back once a dance is the Now Playing text
  EXPECT_EQ(rig.seq().displayBigText(), "Circle up");  // on the display until Play
  EXPECT_TRUE(rig.seq().view().stoppedShown);
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul", "Bavno"}));
  rig.seq().playPressed();
  EXPECT_EQ(rig.seq().displayBigText(), "Bavno");
}

// The teaser settings are in seconds and become timer intervals in ms: 8 s gives 8000 and 4 s
// gives 4000. The first timer ends the snippet and starts the hold-off, with the player stopped
// and the total label showing the hold-off. The second timer reloads the dance and plays it from
// its start.
TEST(Sequencer, ATeaserPlaysASnippetHoldsOffThenPlaysTheDance) {
  Rig rig;
  rig.session.settings().teaserPlaySeconds = 8;
  rig.session.settings().teaserHoldoffSeconds = 4;
  rig.queue({"Alunelul", "TEASER", "Bavno"});
  rig.seq().playPressed();
  rig.endOfDance();
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_TRUE(rig.seq().teaserTimer1().isActive());
  EXPECT_EQ(rig.seq().teaserTimer1().interval(), 8000);
  EXPECT_TRUE(rig.seq().view().teaserShown);
  rig.seq().onTeaserTimer1();
  EXPECT_FALSE(rig.seq().teaserTimer1().isActive());
  EXPECT_TRUE(rig.seq().teaserTimer2().isActive());
  EXPECT_EQ(rig.seq().teaserTimer2().interval(), 4000);
  EXPECT_EQ(rig.seq().view().total, "4");
  EXPECT_EQ(rig.player.state, DancePlayer::Stopped);
  rig.player.calls.clear();
  rig.seq().onTeaserTimer2();
  EXPECT_TRUE(rig.player.calls.contains("load " + rig.path("Bavno")));
  EXPECT_EQ(rig.player.state, DancePlayer::Playing);
  EXPECT_FALSE(rig.seq().view().teaserShown);
}

// A STOP as the first entry gets only the dialog, and no session starts.
TEST(Sequencer, PlayRefusesAStopFirstInTheQueue) {
  Rig rig;
  rig.queue({"STOP"});
  rig.seq().playPressed();
  EXPECT_EQ(rig.dialogs.lastText(),
            "STOPs and SHOW messages can't be first entry in program queue\nPlease remove or put "
            "lower in the queue");
  EXPECT_FALSE(rig.seq().sessionRunning());
}

// Stop while a dance is queued up in the pause counts that dance in the history and the played
// log, but it is neither crossed out nor stamped. The player gets "stopdance true", and the dance
// stays at the top of the queue.
TEST(Sequencer, StopDuringThePauseCountsTheQueuedEntryWithoutItsDates) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  rig.endOfDance();
  ASSERT_EQ(rig.seq().nowPlaying(), "Bavno");
  rig.seq().stopPressed();
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul", "Bavno"}));
  EXPECT_EQ(rig.session.playedLog().entries().last(), "Bavno");
  EXPECT_FALSE(rig.record("Bavno").crossedOut);
  EXPECT_EQ(rig.player.calls.last(), "stopdance true");  // in the countdown: nothing reloaded
  EXPECT_EQ(rig.queueTexts(), QStringList({"Bavno"}));
  // Play starts it and takes it off the queue.
  rig.seq().onProgressTimer();  // the countdown is showing
  // This later Play is what takes the dance off the queue and loads it.
  rig.seq().playPressed();
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Bavno"));
  EXPECT_TRUE(rig.session.queue().isEmpty());
}

// After Stop, the pause button reads "Un- Pause" and plays the same file on with a bare "play".
// Play instead reloads the file from its beginning.
TEST(Sequencer, StopThenPlayRestartsStopThenUnpauseResumes) {
  Rig rig;
  rig.queue({"Alunelul"});
  rig.seq().playPressed();
  rig.seq().stopPressed();
  EXPECT_EQ(rig.player.calls.last(), "stopdance false");
  EXPECT_EQ(rig.seq().view().pauseCaption, "Un- Pause");
  EXPECT_TRUE(rig.seq().view().stoppedShown);
  rig.player.calls.clear();
  rig.seq().pausePressed();  // Un-Pause: same file, just play on
  EXPECT_EQ(rig.player.calls, QStringList({"play"}));
  EXPECT_EQ(rig.seq().view().pauseCaption, "Pause");
  rig.seq().stopPressed();
  rig.player.calls.clear();
  rig.seq().playPressed();  // Play: from the beginning
  EXPECT_TRUE(rig.player.calls.contains("load " + rig.path("Alunelul")));
}

// While paused, the clock timer is stopped and a 1 s pause timer runs in its place. A second press
// swaps them back.
TEST(Sequencer, PauseHoldsTheClocksOnThePauseTimer) {
  Rig rig;
  rig.queue({"Alunelul"});
  rig.seq().playPressed();
  rig.seq().pausePressed();
  EXPECT_EQ(rig.player.calls.last(), "pause true");
  EXPECT_FALSE(rig.seq().clockTimer().isActive());
  EXPECT_TRUE(rig.seq().pauseTimer().isActive());
  EXPECT_EQ(rig.seq().pauseTimer().interval(), 1000);
  rig.seq().pausePressed();
  EXPECT_TRUE(rig.seq().clockTimer().isActive());
  EXPECT_FALSE(rig.seq().pauseTimer().isActive());
}

// Previous puts the playing second dance back on top of the queue, ahead of the entries still
// waiting, then reloads and plays the first dance.
TEST(Sequencer, PreviousWithTwoDancesPutsTheSecondBackAndRestartsTheFirst) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno", "Hora"});
  rig.seq().playPressed();
  rig.endOfDance();
  rig.seq().onNextDanceTimer();
  ASSERT_EQ(rig.seq().nowPlaying(), "Bavno");
  rig.player.calls.clear();
  rig.seq().previousPressed();
  EXPECT_EQ(rig.queueTexts(), QStringList({"Bavno", "Hora"}));
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_TRUE(rig.player.calls.contains("load " + rig.path("Alunelul")));
  EXPECT_EQ(rig.player.state, DancePlayer::Playing);
}

// Next has nothing to start when the queue holds only a teaser: the queue is untouched and nothing
// plays.
TEST(Sequencer, NextWithATeaserAloneDoesNothing) {
  Rig rig;
  rig.queue({"TEASER"});
  rig.seq().nextPressed();
  EXPECT_EQ(rig.queueTexts(), QStringList({"TEASER"}));
  EXPECT_TRUE(rig.player.calls.filter("play").isEmpty());
}

// Next skips the pause: the top entry loads at once and leaves the queue.
TEST(Sequencer, NextStartsTheTopEntryAtOnce) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  rig.seq().nextPressed();
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Bavno"));
  EXPECT_TRUE(rig.session.queue().isEmpty());
}

// A pause box of "10" delays the start by 10000 ms. Play and Pause stay disabled and the marker
// stays green until the delay timer fires and loads the dance.
TEST(Sequencer, PlayAfterDelayWaitsThePauseWithPlayAndPauseDisabled) {
  Rig rig;
  rig.seq().setPauseBoxText("10");
  rig.queue({"Alunelul"});
  rig.seq().playAfterDelay();
  EXPECT_TRUE(rig.seq().delayStartTimer().isActive());
  EXPECT_EQ(rig.seq().delayStartTimer().interval(), 10000);
  EXPECT_FALSE(rig.seq().view().playEnabled);
  EXPECT_FALSE(rig.seq().view().pauseEnabled);
  EXPECT_TRUE(rig.seq().view().markerGreen);
  EXPECT_TRUE(rig.player.calls.filter("play").isEmpty());
  rig.seq().onDelayStartTimer();
  EXPECT_FALSE(rig.seq().delayStartTimer().isActive());
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Alunelul"));
  EXPECT_TRUE(rig.seq().view().playEnabled);
}

// The test's own comments give the meaning of the positions: 3705, 195 and 1950 are 190 s, 10 s
// and 100 s of the 200 s dance. An arrow moves 15 s. Forward from 190 s would reach 205 s, past
// the end, so no seek is sent. Back from 10 s would reach −5 s, so the seek is to 0. Forward from
// 100 s lands on 115 s, which shows as 2242.
TEST(Sequencer, ArrowKeysNearTheEndsOfADance) {
  Rig rig;
  rig.queue({"Alunelul"});
  rig.player.defaultLength = 200;
  rig.seq().playPressed();
  rig.session.playbackControls().setProgressPosition(3705);  // 190 s
  rig.player.calls.clear();
  rig.seq().seekArrow(true);  // 205 s is past the end: nothing
  EXPECT_TRUE(rig.player.calls.filter("positionfine").isEmpty());
  rig.session.playbackControls().setProgressPosition(195);  // 10 s
  rig.seq().seekArrow(false);
  EXPECT_EQ(rig.player.calls.last(), "positionfine 0");
  rig.session.playbackControls().setProgressPosition(1950);
  rig.seq().seekArrow(true);
  EXPECT_EQ(rig.session.playbackControls().progressPosition(), 2242);  // (100 + 15) / 200
}

// Two starts in a row of the same dance collapse into one history entry and one played-log line.
// The journal still gets one line for each start.
TEST(Sequencer, TheSameDanceTwiceInARowIsOneHistoryEntryButTwoJournalLines) {
  Rig rig;
  rig.queue({"Alunelul", "Alunelul"});
  rig.seq().playPressed();
  rig.endOfDance();
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul"}));
  EXPECT_EQ(rig.session.playedLog().entries(), QStringList({"Programmer: Ann", "Alunelul"}));
  EXPECT_EQ(rig.session.journal().read()->events, QStringList({"Alunelul", "Alunelul"}));
}

// The table gives, for each stored speed factor, the expected slider value, the factor kept in the
// record, and whether a notice appears. The player's tempo is 1 + slider/500, so slider 50 gives
// 1.1 and 100 gives 1.2. 1.3 is kept as 1.2 on a full slider. 0.75 is reset to 1.0 with the "too
// slow" notice. 0 becomes 1.0 with no notice.
TEST(Sequencer, SpeedFactorsAreKeptWithinTheSlidersRange) {
  struct Case {
    double factor;
    int slider;
    double stored;
    bool notice;
  };
  for (const Case& c : {Case{0.75, 0, 1.0, true}, Case{1.3, 100, 1.2, false}, Case{0, 0, 1.0, false},
                        Case{1.1, 50, 1.1, false}}) {
    Rig rig;
    rig.record("Alunelul").speedFactor = c.factor;
    rig.queue({"Alunelul"});
    rig.seq().playPressed();
    EXPECT_EQ(rig.session.playbackControls().tempoSlider(), c.slider) << c.factor;
    EXPECT_DOUBLE_EQ(rig.record("Alunelul").speedFactor, c.stored) << c.factor;
    EXPECT_DOUBLE_EQ(rig.player.tempo, 1.0 + c.slider / 500.0) << c.factor;
    EXPECT_EQ(rig.session.notices().isVisible(), c.notice) << c.factor;
    if (c.notice) {
      EXPECT_EQ(rig.session.notices().text(),
                "Possible db error: speed too slow.  We reset to 100%.    If you want this very "
                "slow, adjust slider && hit Save Tempo");
    }
  }
}

// With nothing playing, the remaining time is the queue's 370 s. From 8:30 that makes a finish of
// 8:36 (8:36:10 shown to the minute).
TEST(Sequencer, TheFinishTimeAddsTheQueueAndWhatIsLeftOfTheDance) {
  Rig rig;
  rig.queue({"Hora", "cd track 3", "TEASER"});
  rig.seq().onClockTimer();
  EXPECT_DOUBLE_EQ(rig.seq().remainingSeconds(), 370);
  EXPECT_EQ(rig.seq().view().clock, "8:30");
  EXPECT_EQ(rig.seq().view().clockAmPm, "PM");
  EXPECT_EQ(rig.seq().view().finish, "8:36");
  rig.session.queue().clear();
  rig.queue({"Alunelul"});
  rig.seq().playPressed();
  rig.player.position = 60;
  rig.seq().onClockTimer();
  // With 60 s of Alunelul played, 120 s remain. On the next tick the finish shows 8:32.
  EXPECT_DOUBLE_EQ(rig.seq().remainingSeconds(), 120);
  // With nothing queued, playing or paused the finish labels stay.
  rig.player.state = DancePlayer::Stopped;
  rig.clock = rig.clock.addSecs(3600);
  rig.seq().onClockTimer();
  EXPECT_EQ(rig.seq().view().finish, "8:32");
  EXPECT_EQ(rig.seq().view().clock, "9:30");
}

// For a 125 s dance at 5 s, the labels read "0:05" of "2:05". Once the position reaches the end,
// each progress tick advances the pause countdown. With a 10 s box, the elapsed label steps from 9
// down to 1, the total label shows "10", and after 100 ticks the countdown value stands at 1.0.
TEST(Sequencer, TheProgressMarkerAndTheCountdown) {
  Rig rig;
  rig.queue({"Alunelul"});
  rig.player.defaultLength = 125;
  rig.seq().playPressed();
  rig.player.position = 5;
  rig.seq().onProgressTimer();
  EXPECT_EQ(rig.seq().view().elapsed, "0:05");
  EXPECT_EQ(rig.seq().view().total, "2:05");
  EXPECT_EQ(rig.session.playbackControls().progressPosition(), 185);

  rig.seq().setPauseBoxText("10");
  rig.player.position = 125;  // the end: the countdown
  QStringList shown;
  for (int tick = 0; tick < 100; ++tick) {
    rig.seq().onProgressTimer();
    if (shown.isEmpty() || shown.last() != rig.seq().view().elapsed) shown << rig.seq().view().elapsed;
  }
  EXPECT_EQ(shown, QStringList({"9", "8", "7", "6", "5", "4", "3", "2", "1"}));
  EXPECT_EQ(rig.seq().view().total, "10");
  EXPECT_NEAR(rig.seq().countdownValue(), 1.0, 1e-9);
}

// Un-Pause of a name the database does not know raises a notice. Its wording depends on
// setDatabaseSwitched: without a switch it blames the file, and after a switch it also mentions
// the other database.
TEST(Sequencer, ADanceNotInTheDatabaseShowsTheNotice) {
  Rig rig;
  rig.queue({"Alunelul"});
  rig.seq().playPressed();
  rig.seq().stopPressed();
  rig.seq().setNowPlaying("Zemer Atik");
  rig.seq().pausePressed();  // Un-Pause of a name the database does not know
  EXPECT_EQ(rig.session.notices().text(),
            "Zemer Atik is bad format or file moved or renamed.\n\n**Next dance will start after "
            "Pause time (no countdown on progress bar)**");
  rig.session.notices().acknowledge();
  rig.seq().setDatabaseSwitched(true);
  rig.seq().stopPressed();
  rig.seq().setNowPlaying("Alunelul");
  rig.seq().playPressed();
  rig.seq().stopPressed();
  rig.seq().setNowPlaying("Zemer Atik");
  rig.seq().pausePressed();
  EXPECT_TRUE(rig.session.notices().text().startsWith(
      "Zemer Atik cannot be played. If you switched databases, dance is not listed in this "
      "database, otherwise file is bad format or moved or renamed.\n\n"));
}

// A load of a missing file shows the dialog and tags the Now Playing text with "  ----Bad File".
TEST(Sequencer, AMissingFileIsReportedAndMarkedBad) {
  Rig rig;
  QFile::remove(rig.path("Alunelul"));
  rig.queue({"Alunelul"});
  rig.seq().playPressed();
  EXPECT_EQ(rig.dialogs.lastText(),
            rig.path("Alunelul") + "\n\nis missing: Fix database.\n\n** After pressing OK, next "
                                   "dance will start after Pause time **\n   (Progress bar may "
                                   "not show countdown)");
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul  ----Bad File");
}

// The file will not open, but the speaker test passes, so it counts as a bad file. The flag makes
// the next clock tick skip the pause: the next dance is shown and waits for Play.
TEST(Sequencer, AFileThatWillNotPlayWhileOthersDoStopsTheAdvance) {
  Rig rig;
  rig.player.unopenable << rig.path("Alunelul");
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  EXPECT_TRUE(rig.seq().badFileFlag());
  EXPECT_EQ(rig.dialogs.lastText(), "There is an unknown problem with " + rig.path("Alunelul"));
  rig.seq().onClockTimer();
  EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());  // waits for Play
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
}

// A length of −1 makes every open fail, the speaker test included. A No to the speaker dialog
// requests a close and keeps the session files for the next start.
TEST(Sequencer, ALostOutputDeviceCanEndTheProgramKeepingTheSession) {
  Rig rig;
  rig.player.defaultLength = -1;  // nothing opens: the speaker test fails too
  rig.queue({"Alunelul"});
  QSignalSpy close(&rig.seq(), &Sequencer::closeRequested);
  rig.dialogs.script({false});
  rig.seq().playPressed();
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("Can't play.  Make sure your speaker is still connected."));
  EXPECT_EQ(close.count(), 1);
  EXPECT_TRUE(rig.session.keepSession());
}

// Codes "1" to "8" reach play, stop, previous, next, tempo reset, tempo down and up (5 slider
// steps each), and pause, as the checks show. The two "8"s toggle pause off again before "4".
TEST(Sequencer, RemoteCodesReachTheirOperations) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().remoteCommand("1");
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  rig.seq().remoteCommand("7");
  EXPECT_EQ(rig.session.playbackControls().tempoSlider(), 5);
  rig.seq().remoteCommand("6");
  rig.seq().remoteCommand("6");
  EXPECT_EQ(rig.session.playbackControls().tempoSlider(), -5);
  rig.seq().remoteCommand("5");
  EXPECT_EQ(rig.session.playbackControls().tempoSlider(), 0);
  rig.seq().remoteCommand("8");
  EXPECT_EQ(rig.seq().view().pauseCaption, "Un- Pause");
  rig.seq().remoteCommand("8");
  rig.seq().remoteCommand("4");
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  rig.seq().remoteCommand("3");
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  rig.seq().remoteCommand("2");
  EXPECT_TRUE(rig.seq().view().stoppedShown);
  QSignalSpy toggle(&rig.seq(), &Sequencer::toggleDisplayRequested);
  QSignalSpy tab(&rig.seq(), &Sequencer::nextTabRequested);
  QSignalSpy first(&rig.seq(), &Sequencer::firstTabRequested);
  // The three display and tab codes emit three signals between them. Only the total is checked.
  rig.seq().remoteCommand("11");
  rig.seq().remoteCommand("12");
  rig.seq().remoteCommand("12a");
  EXPECT_EQ(toggle.count() + tab.count() + first.count(), 3);
}

// A drop on Now Playing starts and records the dropped dance without touching the queue. Bavno
// stays queued.
TEST(Sequencer, DroppingADanceOnNowPlayingPlaysAndRecordsIt) {
  Rig rig;
  rig.queue({"Bavno"});
  rig.seq().dropOnNowPlaying("Hora");
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Hora"));
  EXPECT_TRUE(rig.record("Hora").crossedOut);
  EXPECT_EQ(rig.session.playedLog().entries().last(), "Hora");
  EXPECT_EQ(rig.queueTexts(), QStringList({"Bavno"}));
  EXPECT_EQ(rig.seq().videoZoneCaption("Hora"), "No Video to Play!");
}

// The first session plays two dances, adds a holder slot and journals a programmer change before
// shutting down with its files kept. A new Session with fresh fakes on the same directory must
// report Resumed. It must then take the programmer from the journal and rebuild the cross-outs,
// the played log, the queue and the holder.
TEST(SessionResume, AJournalIsReplayedSilentlyAndTheListsComeBack) {
  Rig first;
  first.queue({"Alunelul", "Bavno", "Ciuleandra", "Debka"});
  first.session.holder().insertSlot(0, {"Hora", 1, false, false});
  first.seq().playPressed();
  first.endOfDance();
  first.seq().onNextDanceTimer();
  first.session.appendProgrammerChangeToJournal("Programmer: Guest");
  const QByteArray queueFile = first.dir.read("queue.txt");
  const QByteArray holderFile = first.dir.read("holder.txt");
  // Captured after Bavno started, so it holds only the two entries still waiting.
  ASSERT_EQ(queueFile, "Ciuleandra\r\nDebka\r\n");

  // The program ends keeping its session files, as after a crash, and a
  // new one starts on the same directory: the journal names a programmer.
  first.session.setKeepSession(true);
  first.session.shutdown(first.host);
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakePlayer player;
  Session session(first.dir.path(), dialogs, audio, &player);
  ASSERT_EQ(session.startUp(host), Session::StartOutcome::Resumed);
  EXPECT_EQ(session.programmer(), "Guest");
  EXPECT_TRUE(session.database()[session.database().findDance("Alunelul")].crossedOut);
  EXPECT_TRUE(session.database()[session.database().findDance("Bavno")].crossedOut);
  EXPECT_FALSE(session.database()[session.database().findDance("Ciuleandra")].crossedOut);
  EXPECT_EQ(session.playedLog().entries(),
            QStringList({"Programmer: Ann", "Alunelul", "Bavno", "Programmer: Guest"}));
  EXPECT_EQ(session.queue().texts(), QStringList({"Ciuleandra", "Debka"}));
  EXPECT_EQ(session.holder().size(), 1);
  // The state files are suspended only during the replay. They are writable again once startUp
  // returns.
  EXPECT_FALSE(session.stateFiles().suspended());
  EXPECT_EQ(first.dir.read("queue.txt"), queueFile);  // not rewritten during the replay
  // The replayed starts go to the player at volume −4000, so nothing is heard.
  EXPECT_EQ(player.volume, -4000);                    // silenced
  // The programmer change shows in the played log but not among the journal's dance events.
  EXPECT_EQ(session.journal().read()->events,
            QStringList({"Alunelul", "Bavno"}));
  EXPECT_FALSE(host.calls.contains("showStartupChooser"));
}

// The missing Bavno's dialog is answered only after whileOpen has fired every timer for three 4 s
// pauses. Those ticks must neither raise a second dialog nor start or cross out a further entry.
// Only Bavno leaves the queue, tagged as a bad file in the history.
TEST(Sequencer, TimersTickingUnderItsMessageBoxDoNothingUntilItIsAnswered) {
  Rig rig;
  QFile::remove(rig.path("Bavno"));
  rig.seq().setPauseBoxText("4");
  rig.queue({"Alunelul", "Bavno", "Ciuleandra", "Debka"});
  rig.seq().playPressed();
  rig.endOfDance();
  // "... is missing" stays open for several pauses; every timer ticks.
  rig.dialogs.whileOpen = [&rig] {
    for (int pause = 0; pause < 3; ++pause) {
      for (int tick = 0; tick < 4; ++tick) rig.seq().onClockTimer();
      rig.seq().onNextDanceTimer();
      rig.seq().onProgressTimer();
    }
  };
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.dialogs.texts().size(), 1);
  EXPECT_EQ(rig.queueTexts(), QStringList({"Ciuleandra", "Debka"}));
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul", "Bavno  ----Bad File"}));
  EXPECT_FALSE(rig.record("Ciuleandra").crossedOut);
  // Answered: the pause runs and the next entry follows.
  rig.seq().onClockTimer();
  EXPECT_EQ(rig.seq().nowPlaying(), "Ciuleandra");
  EXPECT_TRUE(rig.seq().nextDanceTimer().isActive());
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.player.lastLoaded, rig.path("Ciuleandra"));
  EXPECT_EQ(rig.queueTexts(), QStringList({"Debka"}));
}

// The closeRequested handler runs the shutdown inside the failed start. Bavno, the entry that
// could not start, must stay in queue.txt, out of the journal, off the history and not crossed
// out, so the next start offers it again.
TEST(Sequencer, AQuitAnswerEndsTheStartAndNothingRunsOnceTheShutdownBegins) {
  Rig rig;
  rig.player.unopenable << rig.path("Bavno");  // and the speaker test fails on it too
  rig.queue({"Alunelul", "Bavno", "Ciuleandra"});
  QObject::connect(&rig.seq(), &Sequencer::closeRequested,
                   [&rig] { rig.session.shutdown(rig.host); });
  rig.seq().playPressed();
  rig.endOfDance();
  rig.dialogs.script({false});  // "Can't play. ..." No: quit
  rig.seq().onNextDanceTimer();
  ASSERT_TRUE(rig.dialogs.lastText().startsWith("Can't play."));
  ASSERT_TRUE(rig.host.calls.contains("setFinalTitle"));
  // The queue the next start resumes with still holds the dance.
  EXPECT_EQ(rig.dir.read("queue.txt"), "Bavno\r\nCiuleandra\r\n");
  EXPECT_EQ(rig.session.journal().read()->events, QStringList({"Alunelul"}));
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul"}));
  EXPECT_FALSE(rig.record("Bavno").crossedOut);
  // Late ticks and keys find the sequence halted.
  const QStringList calls = rig.player.calls;
  rig.seq().onClockTimer();
  rig.seq().onNextDanceTimer();
  rig.seq().onProgressTimer();
  rig.seq().playPressed();
  rig.seq().nextPressed();
  EXPECT_EQ(rig.player.calls, calls);
  EXPECT_EQ(rig.dir.read("queue.txt"), "Bavno\r\nCiuleandra\r\n");
  EXPECT_FALSE(rig.seq().clockTimer().isActive());
}

// Play in the pause, Stop then Play, and Stop then Un-Pause must each start the queued-up Bavno
// and record it once. In the two Stop ways, Stop has already counted it, and the start does not
// count it again. That makes two countPlayed signals in every way, the second naming Bavno.
TEST(Sequencer, ADanceStartedDuringThePauseIsRecordedLikeAnyOther) {
  // Play; Stop then Play; Stop then Un-Pause: each starts the queued-up dance.
  for (int way = 0; way < 3; ++way) {
    Rig rig;
    QSignalSpy counted(&rig.seq(), &Sequencer::countPlayed);
    rig.queue({"Alunelul", "Bavno", "Ciuleandra"});
    rig.seq().playPressed();
    rig.endOfDance();
    ASSERT_EQ(rig.seq().nowPlaying(), "Bavno");
    if (way == 0) {
      rig.seq().playPressed();
    } else {
      rig.seq().stopPressed();
      if (way == 1)
        rig.seq().playPressed();
      else
        rig.seq().pausePressed();
    }
    EXPECT_EQ(rig.player.lastLoaded, rig.path("Bavno")) << way;
    EXPECT_EQ(rig.player.state, DancePlayer::Playing) << way;
    EXPECT_EQ(rig.queueTexts(), QStringList({"Ciuleandra"})) << way;
    EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul", "Bavno"})) << way;
    EXPECT_EQ(rig.session.playedLog().entries(),
              QStringList({"Programmer: Ann", "Alunelul", "Bavno"}))
        << way;
    EXPECT_TRUE(rig.record("Bavno").crossedOut) << way;
    EXPECT_EQ(rig.record("Bavno").lastPlayed, DateStamp(QDate(2026, 12, 13))) << way;
    ASSERT_EQ(counted.count(), 2) << way;  // once each, Stop's count included
    EXPECT_EQ(counted.at(1).at(0).toString(), "Bavno") << way;
  }
}

namespace {

// Ends the dance playing now and lets the pause run out.
void nextAfterThePause(Rig& rig) {
  rig.endOfDance();
  rig.seq().onNextDanceTimer();
}

}  // namespace

// In each case the rig plays the first entry, runs the case's steps, then presses Previous. The
// case gives the dance Previous must load and play and the queue that must wait after it.
TEST(Sequencer, PreviousNeitherLosesNorRepeatsAnEntry) {
  struct Case {
    const char* name;
    QStringList queue;
    std::function<void(Rig&)> before;
    QString starts;          // the dance Previous starts
    QStringList queueAfter;  // what waits in the queue then
  };
  const std::vector<Case> cases = {
      {"at a teaching stop: the waiting dance and its stop go back",
       {"Alunelul", "STOP", "Bavno", "Ciuleandra"},
       nextAfterThePause,
       "Alunelul",
       {"STOP", "Bavno", "Ciuleandra"}},
      {"at a message: the waiting dance and its message go back",
       {"Alunelul", "SHOW:Circle up", "Bavno"},
       nextAfterThePause,
       "Alunelul",
       {"SHOW:Circle up", "Bavno"}},
      {"one dance played, in the pause: it plays again, the next stays next",
       {"Alunelul", "Bavno"},
       [](Rig& rig) { rig.endOfDance(); },
       "Alunelul",
       {"Bavno"}},
      {"one dance played, while it plays: it starts again and is not queued",
       {"Alunelul", "Bavno"},
       [](Rig&) {},
       "Alunelul",
       {"Bavno"}},
      {"across a bad file: the playing dance goes back",
       {"Alunelul", "Bavno", "Ciuleandra", "Debka"},
       [](Rig& rig) {
         // After the second pause, Ciuleandra is playing. Previous must put it back, start
         // Alunelul and leave out the bad Bavno.
         QFile::remove(rig.path("Bavno"));
         nextAfterThePause(rig);
         nextAfterThePause(rig);
       },
       "Alunelul",
       {"Ciuleandra", "Debka"}},
      {"after Stop (Previous un-pauses first): the stopped dance goes back",
       {"Alunelul", "Bavno", "Ciuleandra"},
       [](Rig& rig) {
         nextAfterThePause(rig);
         rig.seq().stopPressed();
       },
       "Alunelul",
       {"Bavno", "Ciuleandra"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    // The case queue is a QStringList, which Rig::queue's initializer_list cannot take.
    for (const QString& t : c.queue) rig.session.queue().append(t, 1);
    rig.seq().playPressed();
    c.before(rig);
    // Cleared so the "load" check sees only the load made by Previous.
    rig.player.calls.clear();
    rig.seq().previousPressed();
    EXPECT_EQ(rig.seq().nowPlaying(), c.starts) << c.name;
    EXPECT_TRUE(rig.player.calls.contains("load " + rig.path(c.starts))) << c.name;
    EXPECT_EQ(rig.player.state, DancePlayer::Playing) << c.name;
    EXPECT_EQ(rig.queueTexts(), c.queueAfter) << c.name;
  }
}

// Previous at a teaching stop puts the STOP back. After Alunelul's next end the stop comes again
// and Bavno waits stopped. Each dance appears once in the history.
TEST(Sequencer, AfterPreviousAtAStopTheStopComesAgainAndTheDancePlaysOnce) {
  Rig rig;
  rig.queue({"Alunelul", "STOP", "Bavno", "Ciuleandra"});
  rig.seq().playPressed();
  nextAfterThePause(rig);
  rig.seq().previousPressed();
  ASSERT_EQ(rig.seq().nowPlaying(), "Alunelul");
  nextAfterThePause(rig);
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_TRUE(rig.seq().view().stoppedShown);
  rig.seq().playPressed();
  nextAfterThePause(rig);
  EXPECT_EQ(rig.seq().nowPlaying(), "Ciuleandra");
  EXPECT_EQ(rig.seq().playHistory(), QStringList({"Alunelul", "Bavno", "Ciuleandra"}));
  EXPECT_TRUE(rig.session.queue().isEmpty());
}

// A stall leaves everything as it was playing: same heading and dance, no pause timer, queue
// untouched.
TEST(Sequencer, AStallIsNotTheEndOfTheDance) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  rig.player.state = DancePlayer::Stalled;  // nothing decoded in time
  rig.seq().onClockTimer();
  EXPECT_EQ(rig.seq().view().heading, "Now Playing:");
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());
  EXPECT_EQ(rig.queueTexts(), QStringList({"Bavno"}));
}

// After the speaker dialog, a Yes reinitializes the player with no close and no kept session. A No
// requests a close and keeps the session. In both cases the dance is not treated as ended.
TEST(Sequencer, ALostOutputWhilePlayingAsksForTheSpeakerThenPlaysOn) {
  for (bool fixed : {true, false}) {
    Rig rig;
    rig.queue({"Alunelul", "Bavno"});
    QSignalSpy close(&rig.seq(), &Sequencer::closeRequested);
    rig.seq().playPressed();
    rig.player.lost = true;
    rig.dialogs.script({fixed});
    rig.seq().onClockTimer();
    EXPECT_TRUE(rig.dialogs.lastText().startsWith(
        "Can't play.  Make sure your speaker is still connected."))
        << fixed;
    EXPECT_EQ(rig.player.calls.contains("reinitialize"), fixed);
    EXPECT_EQ(close.count(), fixed ? 0 : 1);
    EXPECT_EQ(rig.session.keepSession(), !fixed);
    // The dance is not over: it goes on (or waits for the next start).
    EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
    EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());
    EXPECT_EQ(rig.queueTexts(), QStringList({"Bavno"}));
  }
}

// When the output is also gone, an unopenable file gets the speaker dialog, and the bad-file flag
// stays clear.
TEST(Sequencer, AFileThatWillNotOpenWithTheOutputGoneIsALostSpeakerNotABadFile) {
  Rig rig;
  rig.player.unopenable << rig.path("Alunelul");
  rig.player.lost = true;
  rig.queue({"Alunelul"});
  rig.seq().playPressed();
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("Can't play."));
  EXPECT_FALSE(rig.seq().badFileFlag());
}
