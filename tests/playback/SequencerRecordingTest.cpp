// What the sequence records of the dances it starts (the session journal,
// Played Earlier, the cross-outs, the played histograms), and that a
// resumed session rebuilds the same record from the journal.
#include <functional>

#include <QDir>

#include <gtest/gtest.h>

#include "playback/Sequencer.h"
#include "support/MusicDances.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A session on five dances whose music is there.
struct Rig : SessionRig {
  Rig() { openWith(linesWithMusic(dir, {"Alunelul", "Bavno", "Ciuleandra", "Debka", "Hora"})); }
  Sequencer& seq() { return session.sequencer(); }
  void queue(const QStringList& texts) {
    for (const QString& t : texts) session.queue().append(t, 1);
  }
  // The dance playing now comes to its end; the clock sees it.
  void endOfDance() {
    player.state = DancePlayer::Stopped;
    player.position = player.length;
    seq().onClockTimer();
  }
};

// What a session holds of the dances played so far.
struct Record {
  QStringList played;
  QStringList crossed;
  Histograms::Counts histogram{};
  QStringList queue;

  static Record of(Session& s) {
    Record r;
    r.played = s.playedLog().entries();
    for (const DanceRecord& d : s.database().records())
      if (d.crossedOut) r.crossed << d.displayName;
    r.histogram = s.selector().histograms().played();
    r.queue = s.queue().texts();
    return r;
  }
};

int countedPlays(const Histograms::Counts& c) { return c[0][0] + c[0][1] + c[0][2]; }

}  // namespace

TEST(SequencerRecording, EachStartedDanceIsJournaledOnceAndAResumeRebuildsTheSameRecord) {
  struct Case {
    const char* name;
    QStringList queue;
    std::function<void(Rig&)> run;
    QStringList journal;
  };
  const auto play = [](Rig& r) { r.seq().playPressed(); };
  const Case cases[] = {
      {"Play during the pause", {"Alunelul", "Bavno", "Ciuleandra"},
       [&](Rig& r) { play(r); r.endOfDance(); play(r); }, {"Alunelul", "Bavno"}},
      {"Play while the dance plays", {"Alunelul", "Bavno"},
       [&](Rig& r) { play(r); play(r); }, {"Alunelul"}},
      {"Stop, then Play", {"Alunelul", "Bavno"},
       [&](Rig& r) { play(r); r.seq().stopPressed(); play(r); }, {"Alunelul"}},
      {"Stop in the pause, then Play", {"Alunelul", "Bavno", "Ciuleandra"},
       [&](Rig& r) { play(r); r.endOfDance(); r.seq().stopPressed(); play(r); },
       {"Alunelul", "Bavno"}},
      {"a teaching stop, then Play", {"Alunelul", "STOP", "Bavno"},
       [&](Rig& r) { play(r); r.endOfDance(); r.seq().onNextDanceTimer(); play(r); },
       {"Alunelul", "Bavno"}},
      {"a teaser", {"Alunelul", "TEASER", "Bavno"},
       [&](Rig& r) {
         play(r);
         r.endOfDance();
         r.seq().onNextDanceTimer();
         r.seq().onTeaserTimer1();
         r.seq().onTeaserTimer2();
       },
       {"Alunelul", "Bavno"}},
      {"Previous", {"Alunelul", "Bavno"},
       [&](Rig& r) { play(r); r.endOfDance(); r.seq().onNextDanceTimer(); r.seq().previousPressed(); },
       {"Alunelul", "Bavno"}},
      {"a dance dropped on Now Playing", {"Alunelul"},
       [&](Rig& r) { play(r); r.seq().dropOnNowPlaying("Ciuleandra"); }, {"Alunelul", "Ciuleandra"}},
      {"the queued-up dance dropped on Now Playing", {"Alunelul", "Bavno", "Ciuleandra"},
       [&](Rig& r) { play(r); r.endOfDance(); r.seq().dropOnNowPlaying("Bavno"); },
       {"Alunelul", "Bavno"}},
      {"the same dance twice in a row", {"Alunelul", "Alunelul"},
       [&](Rig& r) { play(r); r.endOfDance(); r.seq().onNextDanceTimer(); },
       {"Alunelul", "Alunelul"}},
  };
  for (const Case& c : cases) {
    Rig live;
    live.queue(c.queue);
    c.run(live);
    const auto journal = live.session.journal().read();
    ASSERT_TRUE(journal) << c.name;
    EXPECT_EQ(journal->events, c.journal) << c.name;
    const Record before = Record::of(live.session);
    EXPECT_EQ(countedPlays(before.histogram), c.journal.size()) << c.name;

    // Killed here: the next start replays the journal.
    live.session.setKeepSession(true);
    live.session.shutdown(live.host);
    SessionRig resumed(live.dir.path());
    ASSERT_EQ(resumed.session.startUp(resumed.host), Session::StartOutcome::Resumed) << c.name;
    const Record after = Record::of(resumed.session);
    EXPECT_EQ(after.played, before.played) << c.name;
    EXPECT_EQ(after.crossed, before.crossed) << c.name;
    EXPECT_EQ(after.histogram, before.histogram) << c.name;
    EXPECT_EQ(after.queue, before.queue) << c.name;
    EXPECT_EQ(resumed.session.journal().read()->events, c.journal) << c.name;
  }
}

TEST(SequencerRecording, DancesOfTheOtherDatabaseLeaveTheQueueWithANoticeWhenTheirTurnComes) {
  Rig rig;
  rig.dir.write("dance_data_isr.txt", fileOf(linesWithMusic(rig.dir, {"Mayim", "Zemer Atik"})));
  rig.session.settings().databaseNicknames = {"Folk", "Israeli"};
  rig.queue({"Alunelul", "Bavno", "Ciuleandra", "Debka", "Mayim"});
  rig.seq().playPressed();
  rig.session.selection().changeDatabase();
  rig.session.selection().openDatabase(DatabaseId::Israeli);
  // Switching keeps them: switching back before their turn plays them.
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Bavno", "Ciuleandra", "Debka", "Mayim"}));

  const QString notice =
      "Bavno cannot be played. If you switched databases, dance is not listed in this database, "
      "otherwise file is bad format or moved or renamed.\n\n**Next dance will start after Pause "
      "time (no countdown on progress bar)**";
  rig.endOfDance();
  rig.seq().onNextDanceTimer();  // Bavno's turn
  EXPECT_TRUE(rig.session.notices().isVisible());
  EXPECT_EQ(rig.session.notices().text(), notice);
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Ciuleandra", "Debka", "Mayim"}));
  // The next pause runs; Play during it, and the pause after that: the
  // names gather in the notice and none is taken for a played dance.
  rig.seq().onClockTimer();
  ASSERT_TRUE(rig.seq().nextDanceTimer().isActive());
  rig.seq().playPressed();
  EXPECT_EQ(rig.session.notices().text(), notice + ", Ciuleandra");
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Debka", "Mayim"}));
  rig.seq().onClockTimer();
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.session.notices().text(), notice + ", Ciuleandra, Debka");
  rig.seq().onClockTimer();
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.player.lastLoaded, QDir(rig.dir.path()).filePath("Mayim.mp3"));
  EXPECT_TRUE(rig.session.queue().isEmpty());
  EXPECT_EQ(rig.session.playedLog().entries(), QStringList({"Programmer: Ann", "Alunelul", "Mayim"}));
  EXPECT_EQ(rig.session.journal().read()->events, QStringList({"Alunelul", "Mayim"}));
}

TEST(SequencerRecording, ADanceHeldUpForAMomentIsStillPlaying) {
  // A short underrun (a slow disk, a busy machine) stalls the dance; the
  // checks that leave a playing dance alone leave a stalled one alone too.
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.seq().playPressed();
  rig.player.state = DancePlayer::Stalled;
  rig.player.calls.clear();
  // AutoPlay's start of the loaded program.
  rig.session.playLoadedProgram();
  EXPECT_TRUE(rig.player.calls.isEmpty());
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Bavno"}));
  // The clock does not take it for the end of the dance.
  rig.seq().onClockTimer();
  EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());
  EXPECT_EQ(rig.seq().view().heading, "Now Playing:");
}
