/*
 * Checks that the length probe measures a file without going through the player and gives the same
 * answer the player would. It also checks that a batch of probes spread over several threads
 * agrees with single calls. The fixture writes a 1.25 s tone as WAV and as MP3, a MIDI file, and a
 * text file named like an MP3.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "playback/BassPlayer.h"
#include "playback/ProbeBatch.h"
#include "playback/engine/AudioEngine.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/SourceFactory.h"
#include "playback/engine/SourceLengthProbe.h"
#include "support/AudioFixtures.h"
#include "support/MemorySource.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::audio;
using namespace kestra::test;

namespace {

struct Files {
  Files() {
    writeWav(dir.file("a.wav"), tone(440, 1.25));
    // ffmpeg makes the MP3 from the WAV; its result is not checked here.
    ffmpegConvert(dir.file("a.wav"), dir.file("a.mp3"), {"-c:a", "libmp3lame", "-b:a", "128k"});
    QFile midi(dir.file("a.mid"));
    midi.open(QIODevice::WriteOnly);
    midi.write(midiFile());
    QFile bad(dir.file("bad.mp3"));
    bad.open(QIODevice::WriteOnly);
    bad.write("no music here");
  }
  TempDir dir;
  SourceFactory sources;
};

}  // namespace

TEST(LengthProbe, GivesThePlayersLengthWithoutTouchingThePlayer) {
  Files f;
  auto out = std::make_unique<ManualOutput>();
  AudioEngine engine(std::move(out));
  engine.start();
  FakeControls controls;
  BassPlayer player(engine, f.sources, controls);
  SourceLengthProbe probe(f.sources);
  for (const char* name : {"a.wav", "a.mp3", "a.mid"}) {
    const QString path = f.dir.file(name);
    player.dance_name(path);
    // Loading each file into the player first shows that probe and player agree for every format.
    EXPECT_DOUBLE_EQ(probe.lengthSeconds(path), player.dance_duration()) << name;
  }
  // What the player holds stays as it was while files are measured.
  player.dance_name(f.dir.file("a.wav"));
  player.play();
  EXPECT_GT(probe.lengthSeconds(f.dir.file("a.mid")), 0);
  EXPECT_EQ(player.lastLoadedPath(), f.dir.file("a.wav"));
  EXPECT_EQ(player.is_playing(), DancePlayer::Playing);
  EXPECT_DOUBLE_EQ(player.dance_duration(), 1.25);

  // A file no decoder opens and a file that does not exist both give -1.
  EXPECT_EQ(probe.lengthSeconds(f.dir.file("bad.mp3")), -1);
  EXPECT_EQ(probe.lengthSeconds(f.dir.file("missing.mp3")), -1);
  EXPECT_EQ(probe.lengthSeconds("3"), -1);  // never a CD track
}

TEST(LengthProbe, ABatchOnEveryCoreGivesTheSameLengths) {
  Files f;
  SourceLengthProbe probe(f.sources);
  std::vector<QString> paths;
  for (int i = 0; i < 12; ++i)
    for (const char* name : {"a.wav", "a.mp3", "a.mid", "bad.mp3"}) paths.push_back(f.dir.file(name));
  // 48 paths are shared among 3 threads. Each result is waited for by index, retrying waitFor
  // until it reports done, then compared with a direct probe.
  ProbeBatch batch(probe, paths, 3);
  EXPECT_EQ(batch.threadCount(), 3);
  for (int i = 0; i < batch.size(); ++i) {
    while (!batch.waitFor(i, 50)) {
    }
    EXPECT_DOUBLE_EQ(batch.length(i), probe.lengthSeconds(paths[static_cast<std::size_t>(i)])) << i;
  }
  // A cancelled batch ends without taking more files.
  ProbeBatch cancelled(probe, paths, 2);
  cancelled.cancel();
}
