/*
 * Tests reading audio from a disc image: the drive's table of contents, the reasons given when no
 * audio can be had, exact sample reads and seeks within one track, and the player loading a track
 * through the chosen drive. writeCdImage builds the images as cue files from a list of tracks.
 * cdSample gives the 16-bit value that a tone track holds at a given frame.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "playback/BassPlayer.h"
#include "playback/engine/AudioEngine.h"
#include "playback/engine/CdDisc.h"
#include "playback/engine/CdSource.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/SourceFactory.h"
#include "support/CdImage.h"
#include "support/MemorySource.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::audio;
using namespace kestra::test;

namespace {

// Two tones of 2 s and 3 s behind a data track, as a mixed-mode disc has.
QString mixedModeDisc(const TempDir& dir) {
  // At 75 sectors per second, 150 sectors are 2 s and 225 are 3 s. The data track takes number 1,
  // so the tones are tracks 2 and 3.
  return writeCdImage(dir.path(), {{0, 150, true}, {440, 150}, {660, 225}});
}

// Reads from the current position and checks every 97th frame on both channels against the tone,
// scaled from 16-bit to float by 1/32768.
void expectTone(CdSource& source, double hz, long long fromFrame, int frames) {
  std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
  ASSERT_EQ(source.read(buf.data(), frames), frames);
  for (int f = 0; f < frames; f += 97) {
    const float want = static_cast<float>(cdSample(hz, fromFrame + f)) / 32768.0f;
    ASSERT_FLOAT_EQ(buf[static_cast<std::size_t>(2 * f)], want) << "frame " << fromFrame + f;
    ASSERT_FLOAT_EQ(buf[static_cast<std::size_t>(2 * f + 1)], want);
  }
}

}  // namespace

TEST(CdPlayback, TheTableOfContentsListsTheAudioTracksByTheirOwnNumbers) {
  TempDir dir;
  const QString cue = mixedModeDisc(dir);
  LibcdioDrive drive;
  const CdDrive::Contents contents = drive.read(cue);
  ASSERT_EQ(contents.status, CdDrive::Status::Ok);
  ASSERT_EQ(contents.tracks.size(), 2u);
  // Audio tracks keep their disc numbers; the data track is left out of the list without
  // renumbering the rest.
  EXPECT_EQ(contents.tracks[0].number, 2);
  EXPECT_EQ(contents.tracks[0].sectors, 150);
  EXPECT_DOUBLE_EQ(contents.tracks[0].seconds(), 2.0);
  EXPECT_EQ(contents.tracks[1].number, 3);
  EXPECT_DOUBLE_EQ(contents.tracks[1].seconds(), 3.0);
}

TEST(CdPlayback, DrivesThatGiveNoAudioSayWhy) {
  TempDir dir;
  const QString dataOnly = writeCdImage(dir.path(), {{0, 75, true}}, "data");
  const QString notADisc = dir.file("words.cue");
  dir.write("words.cue", "this is no disc at all");
  LibcdioDrive drive;
  // A missing or empty path counts as no drive, a data-only image as no audio, and a text file as
  // no disc.
  EXPECT_EQ(drive.read(dir.file("missing.cue")).status, CdDrive::Status::NoDrive);
  EXPECT_EQ(drive.read(QString()).status, CdDrive::Status::NoDrive);
  EXPECT_EQ(drive.read(dataOnly).status, CdDrive::Status::NoAudio);
  EXPECT_EQ(drive.read(notADisc).status, CdDrive::Status::NoDisc);
  EXPECT_EQ(CdDrive::problemText(CdDrive::Status::NoDisc, "/dev/sr0"),
            "No Disk or Disk does not contain audio files");
  EXPECT_EQ(CdDrive::problemText(CdDrive::Status::NoPermission, "/dev/sr0"),
            "No permission to read the CD drive /dev/sr0.  Add your user to the cdrom group (sudo "
            "adduser $USER cdrom), then log out and in again.");
}

TEST(CdPlayback, ATrackReadsItsOwnSamplesExactlyAndSeeksToTheFrame) {
  TempDir dir;
  const QString cue = mixedModeDisc(dir);
  auto track3 = CdSource::open(cue, 3);
  ASSERT_TRUE(track3);
  // A CD sector holds 588 frames (44100 / 75), so track 3 is 132300 frames long.
  EXPECT_EQ(track3->lengthFrames(), 225 * 588);
  expectTone(*track3, 660, 0, 3000);
  // Into the middle of a sector, and back to the start.
  ASSERT_TRUE(track3->seek(100000));
  // 100000 is 170 sectors and 40 frames in, so the seek lands inside a sector and reading carries
  // on from that exact frame.
  EXPECT_EQ(track3->position(), 100000);
  expectTone(*track3, 660, 100000, 2000);
  ASSERT_TRUE(track3->seek(0));
  expectTone(*track3, 440 + 220, 0, 600);
  // Exactly its length, then nothing more.
  ASSERT_TRUE(track3->seek(track3->lengthFrames() - 10));
  std::vector<float> buf(200);
  // From 10 frames before the end, a read of 100 gives only 10, and the next read gives 0.
  EXPECT_EQ(track3->read(buf.data(), 100), 10);
  EXPECT_EQ(track3->read(buf.data(), 100), 0);

  auto track2 = CdSource::open(cue, 2);
  ASSERT_TRUE(track2);
  EXPECT_EQ(track2->lengthFrames(), 150 * 588);
  expectTone(*track2, 440, 0, 1000);
  // The data track and a track the disc lacks do not open.
  EXPECT_FALSE(CdSource::open(cue, 1));
  EXPECT_FALSE(CdSource::open(cue, 4));
  EXPECT_FALSE(CdSource::open(dir.file("missing.cue"), 2));
}

TEST(CdPlayback, ThePlayerPlaysATrackOfTheChosenDriveAndReloadsItOnStop) {
  TempDir dir;
  const QString cue = mixedModeDisc(dir);
  auto out = std::make_unique<ManualOutput>();
  ManualOutput* output = out.get();
  AudioEngine engine(std::move(out));
  engine.start();
  SourceFactory sources;
  FakeControls controls;
  BassPlayer player(engine, sources, controls);

  // No drive chosen yet: nothing opens, and no file called "2" is tried.
  player.dance_cd_track(2);
  EXPECT_DOUBLE_EQ(player.dance_duration(), -1);
  // A cue path stands in for the device here, and later track loads read from it.
  player.disk_drive(cue);
  player.dance_cd_track(3);
  EXPECT_DOUBLE_EQ(player.dance_duration(), 3.0);
  // A CD load records its path as the text "cd track N", the form a queue entry for the track
  // takes.
  EXPECT_EQ(player.lastLoadedPath(), "cd track 3");
  player.play();
  std::vector<float> buf(2 * 4410);
  output->pull(buf.data(), 4410);
  EXPECT_EQ(player.is_playing(), DancePlayer::Playing);
  EXPECT_GT(rms(buf.data(), 4410), 0.1);
  // Stop reloads what the sequencer started, by its entry, where it was.
  controls.path = "cd track 3";
  controls.progress = 1950;
  player.stopdance(false);
  EXPECT_EQ(player.lastLoadedPath(), "cd track 3");
  // Stop takes the path and the bar from the controls, and 1950 on a 3 s track gives 1.5 s.
  EXPECT_NEAR(player.dance_position(), 1.5, 0.01);
  player.done();
}
