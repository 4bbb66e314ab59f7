#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "db/DatabaseRecheck.h"
#include "db/MovedMarker.h"
#include "support/FakeProbe.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Host : RecheckHost {
  void progress(int done, int total) override {
    last = done;
    this->total = total;
    ++calls;
  }
  void finished() override { ++finishedCalls; }
  int last = 0, total = 0, calls = 0, finishedCalls = 0;
};

// A file whose first line is its length in seconds (see FakeProbe).
void music(const QString& path, const QByteArray& seconds) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(seconds + "\n");
}

const QString kAllGood = "All dance database entries are now correct without problems";

// A session with a length probe, and the dances a test gives it.
struct Rechecker {
  // Dances named and filed in `music/`; `seconds` is what each file holds.
  void open(const std::vector<std::pair<QString, QByteArray>>& dances, double recorded = 180) {
    QStringList lines;
    for (const auto& [name, seconds] : dances) {
      const QString folder = rig.dir.file("music");
      if (!seconds.isEmpty()) music(folder + "/" + name + ".mp3", seconds);
      DanceRecord r = dance(name, name + ".mp3", folder);
      r.durationSeconds = recorded;
      lines << lineOf(r);
    }
    rig.openWith(lines);
    rig.session.setLengthProbe(&probe);
    rig.dialogs.clear();
  }
  DatabaseRecheck::Outcome run() { return DatabaseRecheck(rig.session, host).run(); }
  QStringList names() const {
    QStringList out;
    for (const DanceRecord& r : rig.session.database().records()) out << r.displayName;
    return out;
  }
  QString report() const { return QString::fromLatin1(rig.dir.read("db_probs.txt")); }

  SessionRig rig;
  FakeProbe probe;
  Host host;
};

struct RecheckTest : ::testing::Test, Rechecker {};

TEST_F(RecheckTest, AllFilesThereAndReadableIsReportedWithoutAReport) {
  open({{"Hora", "200"}, {"Kolo", "150.5"}});
  const DatabaseRecheck::Outcome out = run();
  EXPECT_EQ(out.result, DatabaseRecheck::Result::Done);
  EXPECT_EQ(rig.dialogs.texts(), QStringList({DatabaseRecheck::questionText(), kAllGood}));
  EXPECT_FALSE(rig.dir.exists("db_probs.txt"));
  EXPECT_EQ(rig.session.database().at(0).durationSeconds, 200);
  EXPECT_EQ(rig.session.database().at(1).durationSeconds, 150.5);
  // Saved, so that a crash cannot take the lengths back.
  EXPECT_TRUE(rig.dir.read("dance_data_int.txt").contains(",-1200,150.5,"));
  EXPECT_EQ(host.last, 2);
  EXPECT_EQ(host.finishedCalls, 1);
  EXPECT_FALSE(rig.session.notices().isVisible());
}

TEST_F(RecheckTest, ADeletedFileIsMarkedOnceAndReportedEachTime) {
  open({{"Hora", "200"}, {"Kolo", ""}, {"Zemer", "90"}});
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    rig.dialogs.clear();
    const DatabaseRecheck::Outcome out = run();
    EXPECT_EQ(out.problems, 1);
    EXPECT_EQ(out.missing, 1);
    EXPECT_EQ(out.marked, pass == 1 ? 1 : 0);
    EXPECT_EQ(names(), QStringList({"Hora", "Kolo_FileMoved??", "Zemer"}));
    EXPECT_EQ(
        rig.dialogs.lastText(),
        "There was 1 dance with database problems. \nThe original music files might have been "
        "moved to another directory, renamed, deleted or contained unsupported accents. Fix "
        "the discrepancy so you can play the music again. Check the end of the file: " +
            rig.dir.file("db_probs.txt") + " for the file name");
  }
  const QString r = report();
  EXPECT_EQ(r.count("The following files listed in the database were not found."), 2);
  EXPECT_EQ(r.count("\"" + rig.dir.file("music") + "\",\"Kolo.mp3\"\r\n\r\n"), 2);
  EXPECT_TRUE(r.endsWith("If you aborted the check, the remaining files were\r\nnot checked.\r\n"));
  // The table is in order again and the Selector knows the new name.
  EXPECT_TRUE(rig.session.selector().foundListCurrent());
  EXPECT_LT(rig.session.database().findDance("Kolo_FileMoved??"), rig.session.database().count());
  EXPECT_TRUE(rig.dir.read("dance_data_int.txt").contains("\"Kolo_FileMoved??\"\r\n"));
}

TEST_F(RecheckTest, TheMarkNeverMakesTwoDancesOfOneName) {
  open({{"Waltz", ""}, {"Waltz_FileMoved??", ""}, {"Zemer", "90"}});
  run();
  EXPECT_EQ(names(), QStringList({"Waltz_FileMoved??", "Waltz_FileMoved??#01", "Zemer"}));
}

TEST(Recheck, MeasuredLengthsFollowTheDurationRule) {
  // recorded length, what the file holds -> stored length, counted unreadable
  struct Case {
    double recorded;
    QByteArray file;
    double stored;
    bool unreadable;
  };
  const std::vector<Case> cases = {
      {180, "200", 200, false},   {180, "not music", 180, true},
      {0, "not music", -1, true}, {180, "0", 180, false},
      {0, "0", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    SCOPED_TRACE(c.file.toStdString());
    Rechecker t;
    t.open({{"Good", "100"}, {"Dance", c.file}}, c.recorded);
    const DatabaseRecheck::Outcome out = t.run();
    const DanceDatabase& db = t.rig.session.database();
    EXPECT_EQ(db.at(db.findDance("Dance")).durationSeconds, c.stored);
    EXPECT_EQ(out.unreadable, c.unreadable ? 1 : 0);
    EXPECT_EQ(out.problems, c.unreadable ? 1 : 0);
  }
}

TEST_F(RecheckTest, TheSpeakerQuestionComesAtTheTenthAndEleventhUnreadableFile) {
  std::vector<std::pair<QString, QByteArray>> dances;
  for (int i = 10; i < 24; ++i) dances.push_back({QString("Dance %1").arg(i), "not music"});
  open(dances, 120);
  DanceDatabase& db = rig.session.database();
  const QString speaker =
      "We might be having problems with the db check due to a disconnected speaker.";
  rig.dialogs.script({true, false, true});  // go ahead; No at the tenth; Yes at the eleventh
  const DatabaseRecheck::Outcome out = run();
  QStringList questions;
  for (const auto& shown : rig.dialogs.shown)
    if (shown.text.startsWith(speaker)) {
      questions << shown.text;
      EXPECT_FALSE(shown.defaultYes);
    }
  EXPECT_EQ(questions.size(), 2);
  EXPECT_EQ(out.result, DatabaseRecheck::Result::QuitForSpeaker);
  EXPECT_TRUE(rig.session.keepSession());
  // The first records have their lengths back; the walk went no further.
  for (int i = 0; i < db.count(); ++i) EXPECT_EQ(db.at(i).durationSeconds, 120) << i;
  EXPECT_TRUE(report().endsWith(
      "The run was prematurely terminated, so the rest of the file was not checked.\r\n"));
  EXPECT_EQ(host.finishedCalls, 1);
}

TEST_F(RecheckTest, NoSpeakerQuestionOnceADanceWasFine) {
  std::vector<std::pair<QString, QByteArray>> dances = {{"Dance 00", "100"}};
  for (int i = 10; i < 24; ++i) dances.push_back({QString("Dance %1").arg(i), "not music"});
  open(dances);
  const DatabaseRecheck::Outcome out = run();
  EXPECT_EQ(out.result, DatabaseRecheck::Result::Done);
  EXPECT_EQ(out.unreadable, 14);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("There were 14 dances with database problems. "));
  EXPECT_TRUE(rig.dialogs.lastText().endsWith("db_probs.txt for the file names"));
}

TEST_F(RecheckTest, AFolderTreeGoneWholeIsAskedAboutBeforeAnythingIsMarked) {
  QStringList lines;
  const QString gone = rig.dir.file("usb/Music");  // a drive not mounted
  for (int i = 0; i < 12; ++i)
    lines << lineOf(dance(QString("Gone %1").arg(i), "x.mp3", gone + "/Greek"));
  music(rig.dir.file("music/Here.mp3"), "100");
  DanceRecord here = dance("Here", "Here.mp3", rig.dir.file("music"));
  here.durationSeconds = 50;
  lines << lineOf(here);
  rig.openWith(lines);
  rig.session.setLengthProbe(&probe);
  rig.dialogs.clear();
  const QStringList before = names();
  const QByteArray file = rig.dir.read("dance_data_int.txt");

  const DatabaseRecheck::Outcome out = run();  // the question's default is No
  EXPECT_EQ(out.result, DatabaseRecheck::Result::Stopped);
  ASSERT_EQ(rig.dialogs.shown.size(), 2u);
  EXPECT_FALSE(rig.dialogs.shown[1].defaultYes);
  EXPECT_EQ(
      rig.dialogs.shown[1].text,
      "The music files of 12 dances were not found.\nThese folders are gone with every file in "
      "them:\n    " +
          rig.dir.file("usb") +
          "\n\nThe drive or network share that holds them may not be connected (mounted), or a "
          "folder was renamed.  Connect it and check again, or find renamed folders with "
          "\"Search for Lost Music\".\n\nMark these dances with '_FileMoved??' anyway?");
  EXPECT_EQ(names(), before);
  EXPECT_EQ(rig.session.database().at(rig.session.database().findDance("Here")).durationSeconds,
            50);
  EXPECT_FALSE(rig.dir.exists("db_probs.txt"));
  EXPECT_FALSE(rig.session.notices().isVisible());
  EXPECT_EQ(rig.dir.read("dance_data_int.txt"), file);

  rig.dialogs.script({true, true});
  EXPECT_EQ(run().marked, 12);
  EXPECT_EQ(rig.session.database().at(rig.session.database().findDance("Here")).durationSeconds,
            100);
}

TEST_F(RecheckTest, NothingIsCheckedWhileADanceIsPlayingOrCountingDown) {
  open({{"Hora", "200"}});
  rig.player.state = DancePlayer::Playing;
  EXPECT_EQ(run().result, DatabaseRecheck::Result::Busy);
  rig.player.state = DancePlayer::Stopped;
  rig.session.sequencer().nextDanceTimer().start();
  EXPECT_EQ(run().result, DatabaseRecheck::Result::Busy);
  rig.session.sequencer().nextDanceTimer().stop();
  rig.session.sequencer().teaserTimer2().start();
  EXPECT_EQ(run().result, DatabaseRecheck::Result::Busy);
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList(3, "Cannot recheck database while a dance is playing"));
  rig.session.sequencer().teaserTimer2().stop();
  rig.dialogs.script({false});
  EXPECT_EQ(run().result, DatabaseRecheck::Result::Declined);
  EXPECT_EQ(host.calls, 0);
}

TEST_F(RecheckTest, AReportThatCannotBeWrittenIsAskedAboutOnce) {
  open({{"Hora", ""}, {"Kolo", ""}, {"Zemer", "90"}});
  QDir().mkpath(rig.dir.file("db_probs.txt"));  // a folder: nothing can be appended
  rig.dialogs.script({true, false});            // go ahead; do not stop
  const DatabaseRecheck::Outcome out = run();
  EXPECT_EQ(out.result, DatabaseRecheck::Result::Done);
  EXPECT_EQ(
      rig.dialogs.texts().count(
          "Cannot write db_probs.txt. File locked, read-only, or another program is accessing "
          "this file\nStop checking?"),
      1);
  EXPECT_EQ(
      rig.dialogs.lastText(),
      "There were 2 dances with database problems. \nThe original music files might have been "
      "moved to another directory, renamed, deleted or contained unsupported accents. Fix the "
      "discrepancy so you can play the music again");

  // Stopping leaves the rest unchecked, but the table sorted.
  rig.dialogs.clear();
  rig.session.database().rename(0, "Zzz");
  rig.dialogs.script({true, true});
  EXPECT_EQ(run().result, DatabaseRecheck::Result::Stopped);
  EXPECT_EQ(names().last(), "Zzz_FileMoved??");
}

TEST_F(RecheckTest, TheDanceStartedLastIsFoundAgainAfterTheSort) {
  open({{"Alpha", ""}, {"Beta", "90"}, {"Gamma", "90"}});
  Sequencer& seq = rig.session.sequencer();
  rig.session.queue().setRowText(0, "Beta");
  seq.playPressed();
  seq.stopPressed();
  ASSERT_EQ(seq.lastStartedName(), "Beta");
  rig.session.database().rename(2, "Aaa");  // out of order until the sort
  run();
  EXPECT_EQ(names(), QStringList({"Aaa", "Alpha_FileMoved??", "Beta"}));
  EXPECT_EQ(seq.lastStartedName(), "Beta");
}

}  // namespace
