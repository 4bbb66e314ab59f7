#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/Session.h"
#include "playback/BassPlayer.h"
#include "playback/engine/AudioEngine.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/SourceFactory.h"
#include "support/AudioFixtures.h"
#include "support/DanceLines.h"
#include "support/FakeChooserView.h"
#include "support/FakeDialogs.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::audio;
using namespace kestra::test;

namespace {

// A real-time output that the test drives: it asks for sound when the
// test says, and the test makes sound ahead (fillAhead) as the worker would.
class CardOutput : public AudioOutput {
 public:
  bool start(Render) override { return true; }
  void stop() override {}
};

// A session on three short MP3 dances played by the real engine: through
// the silent real-time output with the program's own timers running, or
// through an output the test drives.
struct LiveRig {
  explicit LiveRig(std::unique_ptr<AudioOutput> output = std::make_unique<NullOutput>())
      : engine(std::move(output)) {
    QDir(dir.path()).mkdir("music");
    writeWav(dir.file("source.wav"), chirpNoise(kSeconds));
    QStringList lines;
    for (const char* name : names) {
      const QString file = QString(name) + ".mp3";
      ffmpegConvert(dir.file("source.wav"), dir.file("music/" + file), {"-c:a", "libmp3lame"});
      DanceRecord d = dance(name, file, dir.file("music"));
      d.durationSeconds = kSeconds;
      lines << lineOf(d);
    }
    dir.write("dance_data_int.txt", fileOf(lines));
    session.setPlayer(&player);
    session.selection().setView(&view);
    session.startUp(host);
    session.settings().databaseNicknames = {"Folk", ""};
    session.selection().chooseProgrammer("Ann");
  }
  Sequencer& seq() { return session.sequencer(); }
  // Serves the event loop until `done` holds (false after `seconds`).
  template <typename Done>
  bool runUntil(Done done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > seconds * 1000) return false;
      QEventLoop wait;
      QTimer::singleShot(5, &wait, &QEventLoop::quit);
      wait.exec();
      watch();
    }
    return true;
  }
  // What the window shows, checked as it goes.
  void watch() {
    const QString np = session.playbackControls().nowPlaying();
    const bool sounding = DancePlayer::sounding(player.is_playing());
    if (seq().view().heading == "Queuing up:" && sounding) queuedUpWhilePlaying = true;
    if (seq().view().heading == "Now Playing:" && sounding)
      furthest[np] = std::max(furthest.value(np), player.dance_position());
  }

  static constexpr double kSeconds = 2.5;
  const char* names[3] = {"Alunelul", "Bavno", "Ciuleandra"};
  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakeChooserView view;
  AudioEngine engine;
  SourceFactory sources;
  Session session{dir.path(), dialogs, audio};
  BassPlayer player{engine, sources, session.playbackControls()};
  bool queuedUpWhilePlaying = false;
  QHash<QString, double> furthest;
};

}  // namespace

// The card and the worker taking turns, as fast as the test likes.
void play(AudioEngine& engine, int frames) {
  std::vector<float> buffer(441 * 2);
  for (int done = 0; done < frames; done += 441) {
    engine.fillAhead();
    engine.render(buffer.data(), 441);
  }
}

// The clock comes right after the next dance started, when the card asked
// for sound before any was made: a stall, not the end of the dance.
TEST(LiveSequence, TheClockRightAfterTheNextDanceStartsDoesNotEndIt) {
  LiveRig rig(std::make_unique<CardOutput>());
  for (const char* name : rig.names) rig.session.queue().append(name, 1);
  rig.seq().playPressed();
  play(rig.engine, 22050);
  rig.session.tempoVolume().speedUp();
  play(rig.engine, 4410);
  rig.seq().seekTo(1000);
  while (rig.player.is_playing() != DancePlayer::Stopped) play(rig.engine, 4410);
  rig.seq().onClockTimer();
  ASSERT_EQ(rig.seq().view().heading, "Queuing up:");
  rig.seq().onNextDanceTimer();
  ASSERT_EQ(rig.session.playbackControls().nowPlaying(), "Bavno");
  std::vector<float> buffer(441 * 2);
  rig.engine.render(buffer.data(), 441);  // nothing made yet
  ASSERT_EQ(rig.player.is_playing(), DancePlayer::Stalled);
  rig.seq().onClockTimer();
  EXPECT_EQ(rig.seq().view().heading, "Now Playing:");
  EXPECT_FALSE(rig.seq().nextDanceTimer().isActive());
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Ciuleandra"}));
  play(rig.engine, 4410);
  EXPECT_EQ(rig.player.is_playing(), DancePlayer::Playing);
  EXPECT_NEAR(rig.player.dance_position(), 0.1, 0.011);
}

// Tempo up and a click on the bar in the first dance; the pause between
// dances is whole seconds, so the one-second clock comes due together with
// the start of the next dance: here it is made to come at many moments
// just after it.
TEST(LiveSequence, TheDanceAfterATempoChangeAndASeekPlaysToItsEnd) {
  LiveRig rig;
  ASSERT_TRUE(rig.engine.start());
  rig.seq().setPauseBoxText("1");
  for (const char* name : rig.names) rig.session.queue().append(name, 1);
  QObject::connect(&rig.seq().nextDanceTimer(), &QTimer::timeout, &rig.seq(), [&rig] {
    // Whenever in the first 30 ms the clock comes, the dance has started.
    for (int ms = 0; ms <= 30; ms += 2)
      QTimer::singleShot(ms, Qt::PreciseTimer, &rig.seq(), [&rig] { rig.seq().onClockTimer(); });
  });
  rig.seq().playPressed();
  ASSERT_TRUE(rig.runUntil([&rig] { return rig.player.dance_position() > 0.3; }, 20));
  rig.session.tempoVolume().speedUp();  // F7
  ASSERT_TRUE(rig.runUntil([&rig] { return rig.player.dance_position() > 0.5; }, 20));
  rig.seq().seekTo(1000);  // a click on the bar
  const bool thirdStarted = rig.runUntil(
      [&rig] {
        return rig.session.playbackControls().nowPlaying() == "Ciuleandra" &&
               rig.seq().view().heading == "Now Playing:" && rig.player.dance_position() > 0.2;
      },
      60);
  EXPECT_TRUE(thirdStarted);
  EXPECT_FALSE(rig.queuedUpWhilePlaying);
  EXPECT_GT(rig.furthest.value("Bavno"), LiveRig::kSeconds - 0.2);  // not cut off
  EXPECT_EQ(rig.session.playedLog().entries(),
            QStringList({"Programmer: Ann", "Alunelul", "Bavno", "Ciuleandra"}));
  rig.seq().stopPressed();
}
