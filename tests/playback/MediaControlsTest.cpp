/*
 * Tests the desktop media-key interface, which follows the MPRIS conventions. Its commands go
 * through the sequencer's own Play, Pause, Next, Previous and Stop, and its properties report the
 * sequencer's state. Each rig plays dances that the fake player gives 180 s, and lengths and
 * positions in the metadata are in microseconds. propertiesChanged carries a map of only the
 * properties that changed. Keys are ignored while another window or the sequencer's own message
 * box waits for an answer.
 */
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QSignalSpy>

#include "playback/MediaControls.h"
#include "support/MusicSessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : MusicSessionRig {
  Rig() : MusicSessionRig({"Alunelul", "Bavno", "Ciuleandra"}) {
    // 180 s becomes 180000000 in mpris:length.
    player.defaultLength = 180;
  }
  void queue(std::initializer_list<const char*> texts) {
    for (const char* t : texts) session.queue().append(t, 1);
  }
  MediaControls media{session};
};

// Takes the object path stored under mpris:trackid.
QString trackId(const QVariantMap& metadata) {
  return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
}

}  // namespace

TEST(MediaControls, CommandsTakeTheRemoteCodesPaths) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno", "Ciuleandra"});
  EXPECT_EQ(rig.media.playbackStatus(), "Stopped");
  EXPECT_TRUE(rig.media.canPlay());
  EXPECT_FALSE(rig.media.canPause());
  // Nothing has played yet, so Previous is off.
  EXPECT_FALSE(rig.media.canGoPrevious());

  rig.media.playPause();  // stopped: Play
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_EQ(rig.media.playbackStatus(), "Playing");
  rig.media.play();  // already playing: nothing
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  EXPECT_EQ(rig.media.playbackStatus(), "Playing");

  rig.media.playPause();  // playing: Pause
  EXPECT_EQ(rig.seq().view().pauseCaption, "Un- Pause");
  EXPECT_EQ(rig.media.playbackStatus(), "Paused");
  rig.media.pause();  // already paused: stays paused
  EXPECT_EQ(rig.media.playbackStatus(), "Paused");
  rig.media.play();  // paused: Un-Pause
  EXPECT_EQ(rig.seq().view().pauseCaption, "Pause");
  EXPECT_EQ(rig.media.playbackStatus(), "Playing");
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");

  // Next starts the following dance, and from then on Previous can go back.
  rig.media.next();
  EXPECT_EQ(rig.seq().nowPlaying(), "Bavno");
  EXPECT_TRUE(rig.media.canGoPrevious());
  rig.media.previous();
  EXPECT_EQ(rig.seq().nowPlaying(), "Alunelul");
  rig.media.stop();
  EXPECT_TRUE(rig.seq().view().stoppedShown);
  EXPECT_EQ(rig.media.playbackStatus(), "Stopped");
}

TEST(MediaControls, NothingToPlayOnAnEmptyQueue) {
  Rig rig;
  EXPECT_FALSE(rig.media.canPlay());
  EXPECT_FALSE(rig.media.canGoNext());
  // With nothing queued, the track id is the MPRIS no-track path and no title is given.
  EXPECT_EQ(trackId(rig.media.metadata()), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
  EXPECT_FALSE(rig.media.metadata().contains("xesam:title"));
  EXPECT_EQ(rig.media.position(), 0);
  rig.queue({"Bavno"});
  EXPECT_TRUE(rig.media.canPlay());
  EXPECT_TRUE(rig.media.canGoNext());
}

TEST(MediaControls, MetadataPositionAndRateFollowThePlayingDance) {
  Rig rig;
  rig.playAt("Bavno", 12.5);
  const QVariantMap m = rig.media.metadata();
  EXPECT_EQ(m.value("xesam:title").toString(), "Bavno");
  EXPECT_EQ(m.value("xesam:album").toString(), "Folk");
  EXPECT_EQ(m.value("mpris:length").toLongLong(), 180000000LL);
  // 12.5 s into the dance is 12500000 microseconds.
  EXPECT_EQ(rig.media.position(), 12500000LL);
  const QString bavno = trackId(m);
  rig.playAt("Ciuleandra", 0);
  // Each dance played gets its own track id.
  EXPECT_NE(trackId(rig.media.metadata()), bavno);

  // The rate is 1.0 at the default tempo.
  EXPECT_DOUBLE_EQ(rig.media.rate(), 1.0);
  rig.session.tempoVolume().speedUp();  // F7: slider +5, the engine 1.5 percent faster
  EXPECT_DOUBLE_EQ(rig.media.rate(), 1.015);
}

TEST(MediaControls, AnnouncesOnlyWhatChanged) {
  Rig rig;
  QSignalSpy spy(&rig.media, &MediaControls::propertiesChanged);
  rig.queue({"Alunelul", "Bavno"});
  ASSERT_GE(spy.count(), 1);
  EXPECT_TRUE(spy.last().at(0).toMap().contains("CanGoNext"));
  spy.clear();

  rig.media.play();
  ASSERT_GE(spy.count(), 1);
  QVariantMap all;
  // Merges the maps from every emission, so the check does not depend on how the change was split
  // into signals.
  for (const auto& args : spy) all.insert(args.at(0).toMap());
  EXPECT_EQ(all.value("PlaybackStatus").toString(), "Playing");
  EXPECT_EQ(all.value("Metadata").toMap().value("xesam:title").toString(), "Alunelul");
  spy.clear();

  rig.seq().onProgressTimer();  // a tick changes none of the properties
  EXPECT_EQ(spy.count(), 0);
  rig.media.pause();
  ASSERT_GE(spy.count(), 1);
  EXPECT_EQ(spy.last().at(0).toMap().value("PlaybackStatus").toString(), "Paused");
}

TEST(MediaControls, PlayAfterStopStartsAgain) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno"});
  rig.media.play();
  rig.media.stop();
  EXPECT_EQ(rig.media.playbackStatus(), "Stopped");
  EXPECT_TRUE(rig.media.canPlay());
  rig.media.playPause();  // stopped: Play, as F1 does
  EXPECT_FALSE(rig.seq().view().stoppedShown);
  EXPECT_EQ(rig.media.playbackStatus(), "Playing");
}

TEST(MediaControls, AKeyWhileTheProgramWaitsForAnAnswerDoesNothing) {
  Rig rig;
  rig.queue({"Alunelul", "Bavno", "Ciuleandra"});
  bool otherWindowAsks = true;
  // While the probe returns true, another window is waiting for an answer and every key is
  // ignored.
  rig.session.setModalProbe([&] { return otherWindowAsks; });
  rig.media.playPause();
  rig.media.next();
  EXPECT_EQ(rig.seq().nowPlaying(), "");
  otherWindowAsks = false;
  rig.media.play();
  ASSERT_EQ(rig.seq().nowPlaying(), "Alunelul");

  // The sequencer's own box: Bavno's music is missing. A media key pressed
  // while the box is open (a modal box runs the event loop) does nothing.
  QFile::remove(rig.dir.file("music/Bavno.mp3"));
  QString playingDuringBox;
  // Runs while the sequencer's box is open; Next and Stop pressed there must leave the sequencer
  // as the box found it.
  rig.dialogs.whileOpen = [&] {
    rig.media.next();
    rig.media.stop();
    playingDuringBox = rig.seq().nowPlaying();
  };
  rig.seq().nextPressed();
  ASSERT_EQ(rig.dialogs.texts().size(), 1u);
  EXPECT_FALSE(rig.seq().view().stoppedShown);
  // Neither key took effect: the stopped view is not shown and Ciuleandra was not reached.
  EXPECT_NE(playingDuringBox, "Ciuleandra");
}
