/*
 * Tests the queue's CD dialog and the sequencer's handling of "cd track N" entries, using a fake
 * drive and the fake player of MusicSessionRig. The dialog lists the tracks of the current device
 * and turns a click into a queue entry named by the disc's own track number. It reports a missing
 * disc, missing permission and a full queue. When the sequencer reaches a CD entry, it asks the
 * player for that track of the current device, labels the view for a disc and writes nothing to
 * the journal. A track that will not open is treated as a bad file.
 */
#include <gtest/gtest.h>

#include "app/Session.h"
#include "core/TextFile.h"
#include "playback/CdDrive.h"
#include "support/MusicSessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A drive with a mixed-mode disc: audio tracks 2, 3 and 4 behind a data track.
class FakeCdDrive : public CdDrive {
 public:
  QStringList devices() const override { return {"/dev/sr0", "/dev/sr1"}; }
  QString defaultDevice() const override { return "/dev/sr0"; }
  // Records every device read. Only /dev/sr0 holds a disc, and its tracks are given only while
  // status is Ok, so a test can change the disc's state between calls.
  Contents read(const QString& device) const override {
    reads << device;
    if (device == "/dev/sr0") return {status, status == Status::Ok ? tracks : std::vector<Track>{}};
    return {Status::NoDisc, {}};
  }
  Status status = Status::Ok;
  // Lengths are in sectors at 75 per second: 200, 61 and 30 seconds.
  std::vector<Track> tracks = {{2, 75 * 200}, {3, 75 * 61}, {4, 75 * 30}};
  // The list is mutable because read is const and still logs its argument.
  mutable QStringList reads;
};

struct Rig : MusicSessionRig {
  Rig() : MusicSessionRig({"Hambo", "Zorba"}) {
    session.setCdDrive(&drive);
    // The fake player is given the same track numbers with their lengths in seconds.
    player.cdTracks = {{2, 200}, {3, 61}, {4, 30}};
  }
  FakeCdDrive drive;
};

}  // namespace

TEST(CdQueue, AnOldDriveLetterMeansTheDefaultDrive) {
  FakeCdDrive drive;
  // Drive letters, with or without a colon or backslash and in either case, and blank settings all
  // fall back to the default device.
  for (const char* setting : {"e:", "E:", "d:\\", "", " "})
    EXPECT_EQ(drive.deviceForSetting(setting), "/dev/sr0") << setting;
  EXPECT_EQ(drive.deviceForSetting("/dev/sr1"), "/dev/sr1");
  // A device path or a file path passes through unchanged, so a cue file can stand in for a drive.
  EXPECT_EQ(drive.deviceForSetting("/home/ann/disc.cue"), "/home/ann/disc.cue");
}

TEST(CdQueue, ClickingATrackQueuesItsOwnNumberBelowTheLastRow) {
  Rig rig;
  EXPECT_EQ(rig.player.cdDevice, "/dev/sr0");  // the setting "e:" reached the player
  QueueCd& cd = rig.session.queueCd();
  ASSERT_TRUE(cd.open());
  EXPECT_EQ(cd.drives(), QStringList({"/dev/sr0", "/dev/sr1"}));
  // 200 s shows as 3:20 and 30 s as 0:30, after the two-digit track number.
  EXPECT_EQ(cd.trackTexts(), QStringList({"Track 02    3:20", "Track 03    1:01", "Track 04    0:30"}));
  // The third of the list, on an empty queue: row 0, as the disc numbers it.
  ASSERT_TRUE(cd.clickTrack(2));
  EXPECT_EQ(rig.session.queue().row(0).text, "cd track 4");
  // A second click appends below the first, and each change is written to queue.txt with CRLF line
  // ends.
  ASSERT_TRUE(cd.clickTrack(0));
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"cd track 4", "cd track 2"}));
  EXPECT_EQ(rig.dir.read("queue.txt"), "cd track 4\r\ncd track 2\r\n");
}

TEST(CdQueue, NoDiscAndAFullQueueAreSaid) {
  Rig rig;
  rig.drive.status = CdDrive::Status::NoDisc;
  EXPECT_FALSE(rig.session.queueCd().open());
  EXPECT_EQ(rig.dialogs.lastText(), "No Disk or Disk does not contain audio files");
  rig.drive.status = CdDrive::Status::NoPermission;
  EXPECT_FALSE(rig.session.queueCd().open());
  EXPECT_EQ(rig.dialogs.lastText(),
            "No permission to read the CD drive /dev/sr0.  Add your user to the cdrom group (sudo "
            "adduser $USER cdrom), then log out and in again.");

  rig.drive.status = CdDrive::Status::Ok;
  ASSERT_TRUE(rig.session.queueCd().open());
  // Fills every visible row, so the next click has nowhere to go.
  for (int r = 0; r < ProgramQueue::kRows; ++r) rig.session.queue().append("Hambo", 1);
  EXPECT_FALSE(rig.session.queueCd().clickTrack(0));
  EXPECT_EQ(rig.session.notices().text(),
            "\n\n The visible part of the \nProgram queue is full. \nPlease wait until there \nis free "
            "space  or use the  \ndrag and drop method to \nqueue more dances.");
  // The full-queue notice stays up for 6 s.
  EXPECT_EQ(rig.session.notices().timer().interval(), 6000);
  EXPECT_FALSE(rig.session.queue().texts().contains("cd track 2"));

  // Another drive in the list: its tracks, and the player follows it.
  EXPECT_FALSE(rig.session.queueCd().chooseDevice("/dev/sr1"));
  // chooseDevice returns false because /dev/sr1 has no disc, yet the player's device has already
  // been switched.
  EXPECT_EQ(rig.player.cdDevice, "/dev/sr1");
}

TEST(CdQueue, ATrackPlaysAtTempoZeroWithTheCdLabelsAndLeavesNoRecord) {
  Rig rig;
  // The slider is set away from zero so that its drop to 0 when the track starts can be seen.
  rig.session.playbackControls().setTempoSlider(40);
  rig.session.queue().append("cd track 3", std::nullopt);
  rig.session.queue().append("Zorba", 1);
  rig.seq().playPressed();
  // The player is asked for track 3 of the current device, and the entry is never loaded as an
  // ordinary dance.
  EXPECT_TRUE(rig.player.calls.contains("cd track 3 of /dev/sr0"));
  EXPECT_EQ(rig.seq().nowPlaying(), "cd track 3");
  EXPECT_EQ(rig.player.state, DancePlayer::Playing);
  EXPECT_EQ(rig.seq().view().from, "Compact Disk");
  EXPECT_EQ(rig.seq().view().lastPlayed, "cd playing");
  EXPECT_EQ(rig.seq().view().lastTaught, "cd playing");
  EXPECT_EQ(rig.session.playbackControls().tempoSlider(), 0);
  EXPECT_FALSE(rig.player.calls.contains("load 3"));
  // The journal has its heading, no line for the track.
  EXPECT_EQ(textfile::readLines(rig.dir.file("temp.txt")).value_or(QStringList()).size(), 3);
  // The played entry leaves the queue, and Zorba waits.
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Zorba"}));

  // Pause and Un-Pause keep the track: it is not started again.
  rig.seq().pausePressed();
  rig.player.calls.clear();
  rig.seq().pausePressed();
  EXPECT_FALSE(rig.player.calls.contains("cd track 3 of /dev/sr0"));
  EXPECT_TRUE(rig.player.calls.contains("play"));
}

TEST(CdQueue, ATrackThatDoesNotOpenIsABadFileAndTheNextEntryFollows) {
  Rig rig;
  rig.session.queue().append("cd track 9", std::nullopt);
  rig.session.queue().append("Zorba", 1);
  rig.seq().playPressed();
  // Track 9 is not on the disc, so the row is marked as a bad file, nothing plays, and neither the
  // history nor the played log gains a line.
  EXPECT_EQ(rig.seq().nowPlaying(), "cd track 9  ----Bad File");
  EXPECT_NE(rig.player.state, DancePlayer::Playing);
  EXPECT_EQ(rig.session.notices().text(), "cd track 9 cannot be played.\n\nThe disc has no such audio track.");
  EXPECT_TRUE(rig.seq().playHistory().isEmpty());
  EXPECT_EQ(rig.session.playedLog().entries(), QStringList({"Programmer: Ann"}));
  // The clock sees nothing playing: the next entry comes after the pause.
  rig.seq().onClockTimer();
  EXPECT_TRUE(rig.seq().nextDanceTimer().isActive());
  rig.seq().onNextDanceTimer();
  EXPECT_EQ(rig.seq().nowPlaying(), "Zorba");
}
