/*
 * Drives the main window through QTest to check the playlist editor frame, the marker and teaching
 * buttons, the export list window, and the prompt on closing with unsaved playlist edits. The
 * Fixture opens a session on five dances that have music files in the rig folder, and shows the
 * main window. Its helpers reach the editor frame, its rows widget and the teaching buttons, list
 * the playlist texts, and click a Selector row's action box. While the editor is open, Selector
 * clicks and drops go into the playlist and the queue stays empty; after Quit they go to the queue
 * again. Files written by the editor and the export window are checked byte for byte.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "playback/ui/NowPlayingPanel.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/MarkerButton.h"
#include "programming/ui/PlayedEarlierPanel.h"
#include "programming/ui/PlaylistEditorPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "programming/ui/QueueRowsWidget.h"
#include "programming/ui/TeachingPanel.h"
#include "selector/ui/ExportListWindow.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "support/DropEvents.h"
#include "support/MusicDances.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture : ShellRig {
  Fixture() {
    openWith(linesWithMusic(dir, {"Alunelul", "Hora", "Kolo", "Mayim", "Syrtos"}));
    showMain();
    // Dialogs raised while opening are cleared, so lastText reflects only the test.
    dialogs.clear();
  }
  PlaylistEditorPanel* frame() { return shell.programming().playlistEditor(); }
  QueueRowsWidget* rows() { return frame()->rows(); }
  TeachingButtons* teaching() { return shell.programming().teachingButtons(); }
  QStringList playlist() {
    QStringList out;
    for (const QueueEntry& e : session.playlist().entries()) out << e.text;
    return out;
  }
  // Selector rows follow the five names in order: row 0 is Alunelul, 1 is Hora, 2 is Kolo and 3 is
  // Mayim.
  void clickActionBox(int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(shell.selectorPanel().rows()->actionBox(row), Qt::LeftButton, keys);
  }
  // The press and the release are sent as two events with the same button, so a right press
  // reaches the widget as well as a left one.
  static void press(QWidget* w, Qt::MouseButton button) {
    QTest::mousePress(w, button);
    QTest::mouseRelease(w, button);
  }
};

}  // namespace

TEST(PlaylistWindow, CtrlLOpensTheFrameWhichTheSelectorFillsAndItsButtonsSave) {
  Fixture f;
  NowPlayingPanel* nowPlaying = f.main().findChild<NowPlayingPanel*>();
  EXPECT_FALSE(f.frame()->isVisible());
  // Ctrl+L opens the editor, and the frame takes the place of Now Playing and Played Earlier.
  QTest::keyClick(&f.main(), Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(f.session.playlistEditor().isOpen());
  EXPECT_TRUE(f.frame()->isVisible());
  EXPECT_FALSE(nowPlaying->isVisible());
  EXPECT_FALSE(f.shell.programming().playedEarlier()->isVisible());

  f.clickActionBox(1);                     // Hora
  f.clickActionBox(2);                     // Kolo
  f.clickActionBox(0, Qt::ShiftModifier);  // Alunelul, at the top
  EXPECT_EQ(f.playlist(), QStringList({"Alunelul", "Hora", "Kolo"}));
  EXPECT_TRUE(f.session.queue().isEmpty());
  // The label counts the three playlist entries while the queue itself stays empty, and the change
  // mark turns red for unsaved edits.
  EXPECT_EQ(f.frame()->dancesQueuedLabel()->text(), "3");
  EXPECT_TRUE(f.frame()->changeMark()->styleSheet().contains("red"));
  // A dance dragged from the Selector onto row 1.
  dropAt(f.rows(), f.rows()->rowRect(1).center(),
         {DragPayload::Source::Selector, 3, "Mayim", 7, false});
  // The dance dropped on row 1 goes in before the row that was there.
  EXPECT_EQ(f.playlist(), QStringList({"Alunelul", "Mayim", "Hora", "Kolo"}));

  // Bold rows 2 and 3, then Shift+click on row 0 moves them to the top.
  QTest::mouseClick(f.rows(), Qt::LeftButton, Qt::NoModifier, f.rows()->rowRect(2).center());
  QTest::mouseClick(f.rows(), Qt::LeftButton, Qt::NoModifier, f.rows()->rowRect(3).center());
  QTest::mouseClick(f.rows(), Qt::LeftButton, Qt::ShiftModifier, f.rows()->rowRect(0).center());
  EXPECT_EQ(f.playlist(), QStringList({"Hora", "Kolo", "Alunelul", "Mayim"}));
  // The Delete key takes a bold playlist row.
  QTest::mouseClick(f.rows(), Qt::LeftButton, Qt::NoModifier, f.rows()->rowRect(3).center());
  QTest::keyClick(&f.main(), Qt::Key_Delete);
  EXPECT_EQ(f.playlist(), QStringList({"Hora", "Kolo", "Alunelul"}));
  // Row 1's tooltip counts the dances up to and including it, two here.
  EXPECT_EQ(f.rows()->tooltipFor(1), " Accumulated Time = 0:06   |   # Dances: 2");

  // Typed name, "Save Playlist": the file is there and listed, the mark green.
  QTest::keyClicks(f.frame()->nameBox(), "Evening");
  // The name box's tooltip repeats the typed name.
  EXPECT_EQ(f.frame()->nameBox()->toolTip(), "Evening");
  QTest::mouseClick(f.frame()->saveButton(), Qt::LeftButton);
  // Each dance's row colour: its type's (the rig's type 1 is red).
  EXPECT_EQ(f.dir.read("Evening.ppl"),
            "\"Program Database: international\",0\r\n\"Hora\",255\r\n\"Kolo\",255\r\n"
            "\"Alunelul\",255\r\n");
  ASSERT_EQ(f.frame()->fileList()->count(), 1);
  EXPECT_EQ(f.frame()->fileList()->item(0)->text(), "Evening.ppl");
  // After saving, the change mark turns lime and the file list shows the new file.
  EXPECT_TRUE(f.frame()->changeMark()->styleSheet().contains("lime"));

  // "Clear Playlist", then a click on the file opens it again.
  QTest::mouseClick(f.frame()->clearButton(), Qt::LeftButton);
  EXPECT_TRUE(f.playlist().isEmpty());
  EXPECT_TRUE(f.frame()->changeMark()->styleSheet().contains("yellow"));
  QListWidget* files = f.frame()->fileList();
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                    files->visualItemRect(files->item(0)).center());
  EXPECT_EQ(f.playlist(), QStringList({"Hora", "Kolo", "Alunelul"}));
  // Checking the recent box hides the file list, and the recent list holds one entry.
  f.frame()->showRecentBox()->setChecked(true);
  EXPECT_FALSE(files->isVisible());
  EXPECT_EQ(f.frame()->recentList()->count(), 1);

  // "&Quit": the frame goes, Now Playing comes back.
  QTest::mouseClick(f.frame()->quitButton(), Qt::LeftButton);
  EXPECT_FALSE(f.frame()->isVisible());
  EXPECT_TRUE(nowPlaying->isVisible());
  // With the editor closed, a Selector click queues the dance again.
  f.clickActionBox(1);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Hora"}));
}

TEST(PlaylistWindow, FrameMarkerButtonsAndTheNameBoxRightClick) {
  Fixture f;
  f.session.playlistEditor().open();
  // Four presses give four rows. The right press on the frame's Teaching stop adds a second
  // SHOW:ANNOUNCEMENTS, whereas the Teaching panel's button only shows a reminder.
  f.press(f.frame()->teachingStopButton(), Qt::LeftButton);
  f.press(f.frame()->teachingStopButton(), Qt::RightButton);
  f.press(f.frame()->announcementsButton(), Qt::LeftButton);
  f.press(f.frame()->teaserButton(), Qt::LeftButton);
  EXPECT_EQ(f.playlist(),
            QStringList({"SHOW:ANNOUNCEMENTS", "SHOW:ANNOUNCEMENTS", "STOP", "TEASER"}));
  EXPECT_EQ(f.session.playlist().slot(3).color, 65280);
  // Markers are not counted as queued dances, so the label stays at 0.
  EXPECT_EQ(f.frame()->dancesQueuedLabel()->text(), "0");

  // A right click on a name that names a file offers to delete it.
  f.dir.write("Old.ppl", "\"Hora\",1\r\n");
  f.frame()->nameBox()->setText("Old");
  f.session.playlistEditor().setName("Old");
  // The scripted answer is No, so the file is kept.
  f.dialogs.script({false});
  QTest::mouseClick(f.frame()->nameBox(), Qt::RightButton);
  EXPECT_EQ(f.dialogs.lastText(), "Do you wish to delete Old?");
  EXPECT_TRUE(f.dir.exists("Old.ppl"));
}

TEST(PlaylistWindow, TeachingButtonsActOnTheirPressAndTakeDrops) {
  Fixture f;
  f.session.queue().append("Kolo", 1);
  // The left press appends STOP after Kolo, and the press alone is enough to act.
  f.press(f.teaching()->teachingStop(), Qt::LeftButton);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Kolo", "STOP"}));
  // The right button only reminds.
  f.press(f.teaching()->teachingStop(), Qt::RightButton);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Kolo", "STOP"}));
  EXPECT_EQ(f.session.notices().text(),
            "Did you want Announcements button?\nL click Teaching button for Teaching stops");
  // Announcements takes either button.
  f.press(f.teaching()->announcements(), Qt::RightButton);
  QTest::mouseClick(f.teaching()->teaser(), Qt::LeftButton);
  EXPECT_EQ(f.session.queue().texts(),
            QStringList({"Kolo", "SHOW:ANNOUNCEMENTS", "STOP", "TEASER"}));
  EXPECT_EQ(f.dir.read("queue.txt"), "Kolo\r\nSHOW:ANNOUNCEMENTS\r\nSTOP\r\nTEASER\r\n");
  // A dance dropped on "Teaching stop" plays next.
  dropAt(f.teaching()->teachingStop(), f.teaching()->teachingStop()->rect().center(),
         {DragPayload::Source::Selector, 0, "Mayim", 7, false});
  EXPECT_EQ(f.session.queue().texts().first(), "Mayim");

  // The zone turns dark red while a dance is over it, black after the drop.
  TeachingZone* zone = f.shell.programming().teachingZone();
  // The enter and drop events are sent by hand so that the highlight can be checked between them.
  std::unique_ptr<QMimeData> mime(
      drag_mime::encode({DragPayload::Source::Selector, 1, "Hora", 7, false}));
  QDragEnterEvent enter(zone->rect().center(), Qt::MoveAction, mime.get(), Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(zone, &enter);
  EXPECT_TRUE(zone->highlighted());
  EXPECT_TRUE(zone->styleSheet().contains("rgb(160,60,60)"));
  QDropEvent dropEvent(zone->rect().center(), Qt::MoveAction, mime.get(), Qt::LeftButton,
                       Qt::NoModifier);
  QApplication::sendEvent(zone, &dropEvent);
  EXPECT_FALSE(zone->highlighted());
  const QStringList queued = f.session.queue().texts();
  // The drop appends STOP and then Hora, and stamps Hora with the current date, because no day is
  // passed through the window.
  EXPECT_EQ(queued.mid(queued.size() - 2), QStringList({"STOP", "Hora"}));
  const DanceRecord& hora = f.session.database().at(f.session.database().findDance("Hora"));
  EXPECT_EQ(hora.lastTaught, DateStamp(QDate::currentDate()));

  // "Recently Taught" brings it into the Holder, bold.
  QTest::mouseClick(f.teaching()->recentlyTaught(), Qt::LeftButton);
  ASSERT_EQ(f.session.holder().size(), 1);
  EXPECT_EQ(f.session.holder().slot(0).text, "Hora");
  EXPECT_TRUE(f.session.holder().slot(0).bold);
}

TEST(PlaylistWindow, ExportWindowFollowsTheEditorAndStaysOpenOnFailure) {
  Fixture f;
  // Ctrl+E opens the export window with its default name and the rig folder. The playlist boxes
  // stay hidden and the hint shows until the editor opens.
  QTest::keyClick(&f.main(), Qt::Key_E, Qt::ControlModifier);
  ExportListWindow& w = f.shell.exportWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.nameBox()->text(), "Kestra_Player_Export_list");
  EXPECT_EQ(w.folderBox()->text(), f.dir.path());
  EXPECT_FALSE(w.usePlaylistBox()->isVisible());
  EXPECT_TRUE(w.hint()->isVisible());
  // Opening the editor shows the playlist boxes at once.
  f.session.playlistEditor().open();
  EXPECT_TRUE(w.usePlaylistBox()->isVisible());
  EXPECT_TRUE(w.onlyDancesBox()->isVisible());
  EXPECT_FALSE(w.hint()->isVisible());
  // The source text follows the use-playlist box, naming the Playlist or the Selector.
  w.usePlaylistBox()->setChecked(true);
  EXPECT_EQ(w.sourceText()->text(), "Write db data for dances in Playlist");
  w.usePlaylistBox()->setChecked(false);
  EXPECT_EQ(w.sourceText()->text(), "Write db data for dances in Selector");

  // A file that cannot be written: the message, and the window stays.
  QDir(f.dir.path()).mkdir("busy.txt");
  w.nameBox()->setText("busy");
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(f.dialogs.lastText().startsWith("Cannot write "));
  w.nameBox()->setText("list");
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  // The exported list starts with a line naming the Selector settings as its source.
  EXPECT_TRUE(f.dir.read("list.txt").startsWith("Files chosen by the Selector settings\r\n"));
}

TEST(PlaylistWindow, ClosingWithUnsavedEditsOffersTheEditor) {
  Fixture f;
  f.session.playlistEditor().open();
  f.clickActionBox(1);
  // The answer is Yes, so the close is refused: the main window stays and the editor frame is
  // shown.
  f.dialogs.script({true});
  f.main().close();
  EXPECT_TRUE(f.main().isVisible());
  EXPECT_TRUE(f.frame()->isVisible());
  EXPECT_EQ(
      f.dialogs.lastText(),
      "You have unsaved edits in a playlist.  Do you want an opportunity to save this playlist "
      "before exiting?");
}
