#include <gtest/gtest.h>

#include "app/Session.h"
#include "core/TextFile.h"
#include "playback/Tabs.h"
#include "support/MusicSessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : MusicSessionRig {
  Rig() : MusicSessionRig({"Hambo", "Zorba", "AC/DC Hora"}) {}
  Tabs& tabs() { return session.tabs(); }
  QStringList shown() {
    QStringList out;
    for (const Tabs::Box& b : tabs().boxes())
      out << (b.shown ? tab_file::timeText(b.seconds) + "=" + b.name + "@" + QString::number(b.step) : "-");
    return out;
  }
  int journalLines() { return textfile::readLines(dir.file("temp.txt")).value_or(QStringList()).size(); }
};

}  // namespace

TEST(Tabs, ADancesTabsAreReadSortedAndTheFileKeepsTheirOrder) {
  Rig rig;
  QDir(rig.dir.path()).mkdir("tabs");
  rig.dir.write("tabs/Hambo.txt", "95.5,\" Chorus \"\r\n0,\" nothing \"\r\n30,\" Verse \"\r\n200,\" past the end \"\r\n");
  rig.playAt("Hambo", 0);
  EXPECT_EQ(rig.tabs().danceName(), "Hambo");
  // 180 s long: 65 steps of the bar; a tab past the end stays on the last.
  EXPECT_EQ(rig.shown(), QStringList({"30= Verse @10", "95.5= Chorus @34", "200= past the end @64", "-",
                                      "-", "-", "-", "-"}));
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "30,\" Verse \"\r\n95.5,\" Chorus \"\r\n200,\" past the end \"\r\n");
  // A dance without a file and a CD track show none.
  rig.tabs().loadTabs(-1);
  EXPECT_EQ(rig.tabs().shownCount(), 0);
  EXPECT_EQ(Tabs::stepFor(50, 0), 0);
  EXPECT_EQ(Tabs::stepFor(50, -1), 0);
}

TEST(Tabs, F9InsertsAtThePlayingPlaceNamedByTheSearchBox) {
  Rig rig;
  rig.playAt("Hambo", 42.5);
  rig.session.selector().setSearchText("He said \"hop\"");
  rig.tabs().insertTab();
  rig.session.selector().setSearchText(QString());
  rig.player.position = 12;
  rig.tabs().insertTab();
  EXPECT_EQ(rig.shown().mid(0, 3), QStringList({"12= Tab Stop 2 @4", "42.5= He said \"hop\" @15", "-"}));
  // The quote is kept as character 15 in the file and comes back as it was.
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "12,\" Tab Stop 2 \"\r\n42.5,\" He said \x0fhop\x0f \"\r\n");
  rig.tabs().reload();
  EXPECT_EQ(rig.tabs().boxes()[1].name, " He said \"hop\" ");
  // A ninth does nothing.
  for (int i = 0; i < 8; ++i) {
    rig.player.position = 100 + i;
    rig.tabs().insertTab();
  }
  EXPECT_EQ(rig.tabs().shownCount(), 8);
  EXPECT_EQ(textfile::readLines(rig.dir.file("tabs/Hambo.txt"))->size(), 8);
}

TEST(Tabs, TheFileIsNamedByTheDanceNeverByTheNowPlayingLabel) {
  Rig rig;
  rig.playAt("AC/DC Hora", 20);
  rig.tabs().insertTab();
  EXPECT_EQ(rig.dialogs.lastText(),
            "Cannot save. Display Name contains illegal characters for filenames, or Tab file locked, "
            "read-only, or another program is accessing this file");
  EXPECT_FALSE(QFile::exists(rig.dir.file("tabs/AC")));
  EXPECT_TRUE(QDir(rig.dir.file("tabs")).isEmpty() || !QDir(rig.dir.file("tabs")).exists());
  // A label changed by the sequencer ("  ----Bad File") still files the tab
  // under the dance's own name.
  rig.playAt("Zorba", 20);
  rig.session.playbackControls().setNowPlaying("Zorba  ----Bad File");
  rig.tabs().insertTab();
  EXPECT_TRUE(rig.dir.exists("tabs/Zorba.txt"));
  // Nothing plays: nothing happens.
  rig.session.playbackControls().setNowPlaying(QString());
  rig.tabs().insertTab();
  EXPECT_EQ(rig.tabs().shownCount(), 1);
}

TEST(Tabs, JumpsMoveThePlayingDanceWithoutStartingItAgain) {
  Rig rig;
  QDir(rig.dir.path()).mkdir("tabs");
  rig.dir.write("tabs/Hambo.txt", "30,\" A \"\r\n90,\" B \"\r\n");
  rig.playAt("Hambo", 50);
  const int lines = rig.journalLines();
  rig.player.calls.clear();
  rig.tabs().nextTab();
  EXPECT_EQ(rig.player.calls, QStringList({"positionfine 0.5"}));
  rig.player.position = 95;
  // After the last tab F12 goes to the first.
  rig.session.sequencer().remoteCommand("12");
  EXPECT_DOUBLE_EQ(rig.player.position, 30);
  rig.player.position = 120;
  rig.session.sequencer().remoteCommand("12a");
  EXPECT_DOUBLE_EQ(rig.player.position, 30);
  EXPECT_EQ(rig.journalLines(), lines);
  EXPECT_FALSE(rig.player.calls.contains("play"));

  // Paused: the jump plays on from the tab, still no new start.
  rig.seq().pausePressed();
  rig.player.calls.clear();
  rig.tabs().jumpToTab(1);
  EXPECT_EQ(rig.player.state, DancePlayer::Playing);
  EXPECT_DOUBLE_EQ(rig.player.position, 90);
  EXPECT_EQ(rig.seq().view().pauseCaption, "Pause");
  EXPECT_EQ(rig.journalLines(), lines);

  // Another file in the player (a snippet): Play loads the dance again, then
  // the jump; it is the same dance started again, so the journal keeps one line.
  rig.player.dance_name(rig.dir.file("music/Zorba.mp3"));
  rig.tabs().jumpToTab(0);
  EXPECT_EQ(rig.player.lastLoaded, rig.dir.file("music/Hambo.mp3"));
  EXPECT_DOUBLE_EQ(rig.player.position, 30);
  EXPECT_EQ(rig.journalLines(), lines);
}

TEST(Tabs, DeletingOneKeepsTheOthersEvenWhenTheWriteFails) {
  Rig rig;
  QDir(rig.dir.path()).mkdir("tabs");
  rig.dir.write("tabs/Hambo.txt", "30,\" A \"\r\n90,\" B \"\r\n150,\" C \"\r\n");
  rig.playAt("Hambo", 10);
  {
    const auto failure = textfile::SimulatedWriteFailure::atSync();
    rig.tabs().deleteTab(1);
  }
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "30,\" A \"\r\n90,\" B \"\r\n150,\" C \"\r\n");
  EXPECT_EQ(rig.tabs().shownCount(), 3);
  rig.tabs().deleteTab(1);
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "30,\" A \"\r\n150,\" C \"\r\n");
  EXPECT_EQ(rig.shown().mid(0, 3), QStringList({"30= A @10", "150= C @54", "-"}));
  rig.tabs().deleteTab(0);
  rig.tabs().deleteTab(0);
  EXPECT_FALSE(rig.dir.exists("tabs/Hambo.txt"));
  EXPECT_EQ(rig.tabs().shownCount(), 0);
}

TEST(Tabs, TheTabEditorSavesItsRowsAndAsksBeforeLosingChanges) {
  Rig rig;
  QDir(rig.dir.path()).mkdir("tabs");
  rig.dir.write("tabs/Zorba.txt", "10,\" Z \"\r\n");
  rig.dir.write("tabs/Hambo.txt", "30,\" A \"\r\n90,\" B \"\r\n");
  rig.playAt("Hambo", 10);
  TabEditing& editor = rig.session.tabEditing();
  editor.open();
  EXPECT_EQ(editor.files(), QStringList({"Hambo.txt", "Zorba.txt"}));
  EXPECT_EQ(editor.caption(), "Hambo.txt");
  EXPECT_EQ(editor.rows()[1], (TabEditing::Row{"90", " B "}));
  EXPECT_TRUE(editor.mayClose());

  editor.editRow(0, "0", " gone ");
  editor.editRow(2, "45.25", "Say \"hi\"");
  ASSERT_TRUE(editor.hasChanges());
  rig.dialogs.script({true});
  EXPECT_FALSE(editor.mayClose());
  EXPECT_EQ(rig.dialogs.lastText(), "Do you wish to save your changes?");
  ASSERT_TRUE(editor.saveAndExit());
  // The dance playing shows them at once (and sorts its file).
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "45.25,\"Say \x0fhi\x0f\"\r\n90,\" B \"\r\n");
  EXPECT_EQ(rig.tabs().shownCount(), 2);
  EXPECT_DOUBLE_EQ(rig.tabs().boxes()[0].seconds, 45.25);
  EXPECT_TRUE(editor.mayClose());

  // Another dance's file: the rows with a time, in row order.
  editor.select("Zorba.txt");
  editor.editRow(0, "12", " Z ");
  editor.editRow(3, "5", "early");
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(rig.dir.read("tabs/Zorba.txt"), "12,\" Z \"\r\n5,\"early\"\r\n");
  editor.editRow(3, "", "early");
  rig.dialogs.script({false});
  EXPECT_TRUE(editor.mayClose());
  {
    const auto failure = textfile::SimulatedWriteFailure::atSync();
    EXPECT_FALSE(editor.save());
  }
  EXPECT_EQ(rig.dialogs.lastText(), "File error");
  EXPECT_EQ(rig.dir.read("tabs/Zorba.txt"), "12,\" Z \"\r\n5,\"early\"\r\n");

  // Opened while nothing with a tab file plays: no file chosen.
  rig.session.playbackControls().setNowPlaying(QString());
  editor.open();
  EXPECT_TRUE(editor.caption().isEmpty());
}
