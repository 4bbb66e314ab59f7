/*
 * Runs the full application shell and checks the side windows around the selector: the dance info
 * popup, the name tooltips, the hover strip, the favorites penguin and its menu, the tab boxes and
 * tab editor, and the CD track window. The Rig's dance names, comments and folders contain
 * HTML-like text, and the tests check that every place showing them displays it as literal text.
 * Events go in through QTest and QApplication::sendEvent, and results are read back from widgets,
 * session state and files in the rig's directory.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "core/TextFile.h"
#include "playback/engine/CdDisc.h"
#include "playback/ui/NowPlayingPanel.h"
#include "playback/ui/QueueCdWindow.h"
#include "playback/ui/TabBoxes.h"
#include "playback/ui/TabEditorWindow.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "programming/ui/QueueRowsWidget.h"
#include "selector/ui/DanceInfoPopup.h"
#include "selector/ui/FavoritesWidgets.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/HoverStrip.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "support/CdImage.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Writes three dances with real .mp3 files under music/. The names, Hambo's comment and Zorba's
// folder hold markup, so each window can be checked for showing it as text.
struct Rig : ShellRig {
  Rig() {
    // The music folder has to exist before the dance files are written into it.
    QDir(dir.path()).mkdir("music");
    QStringList lines;
    for (const QString& n : {QString("<b>Bold</b> Hora"), QString("Hambo"), QString("Zorba")}) {
      QString file = n;
      // The markup characters are stripped so the name can also serve as a file name.
      file.remove('<').remove('>').remove('/');
      DanceRecord d = dance(n, file + ".mp3", dir.file("music"));
      d.comment = n == "Hambo" ? "<img src=\"/etc/hostname\"> turn" : "";
      d.folder = dir.file("music") + (n == "Zorba" ? "/<i>x</i>" : "");
      lines << lineOf(d);
      dir.write("music/" + file + ".mp3", "mp3");
    }
    openWith(lines);
    showMain();
  }
  SelectorPanel& panel() { return shell.selectorPanel(); }
  // Finds the selector row showing a name, or returns -1 if none of the kRows rows shows it.
  int rowOf(const QString& name) {
    for (int r = 0; r < Selector::kRows; ++r)
      if (panel().rows()->nameLabel(r)->text() == name) return r;
    return -1;
  }
  // Imitates a drag from the selector by sending DragEnter and then Drop to the target's centre.
  // sendEvent delivers both before the mime data is deleted.
  void drop(QWidget* target, const QString& text) {
    QMimeData* mime = drag_mime::encode({DragPayload::Source::Selector, 0, text, 0, false});
    QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropEvent(target->rect().center(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
    delete mime;
  }
};

}  // namespace

// The right-button popup opens on press and closes on release, on Escape, and when the main window
// is deactivated. Its text box holds the comment tag as literal text.
TEST(InfoWindows, TheRightPressPopupShowsTheDanceAsTextAndClosesEveryWay) {
  Rig rig;
  const int row = rig.rowOf("Hambo");
  ASSERT_GE(row, 0);
  QWidget* box = rig.panel().rows()->actionBox(row);
  DanceInfoPopup& popup = rig.shell.infoPopup();
  QTest::mousePress(box, Qt::RightButton);
  ASSERT_TRUE(popup.isVisible());
  EXPECT_TRUE(popup.textBox()->toPlainText().contains("Comment:\t<img src=\"/etc/hostname\"> turn"));
  EXPECT_EQ(popup.textBox()->font().pointSize(), 12);
  QTest::mouseRelease(box, Qt::RightButton);
  EXPECT_FALSE(popup.isVisible());
  // Escape, and the window losing the keys (a message box took the release).
  QTest::mousePress(box, Qt::RightButton);
  // Escape goes to whichever widget has focus, or to the main window when none does.
  QTest::keyClick(rig.shell.mainWindow().focusWidget() ? rig.shell.mainWindow().focusWidget()
                                                       : &rig.shell.mainWindow(),
                  Qt::Key_Escape);
  EXPECT_FALSE(popup.isVisible());
  QTest::mousePress(box, Qt::RightButton);
  // Stands in for another window taking the mouse release. The popup must close without a release
  // arriving.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&rig.shell.mainWindow(), &deactivate);
  EXPECT_FALSE(popup.isVisible());
}

// Names keep their markup as plain text. Folder tooltips appear only when path tooltips are on,
// with the path HTML-escaped inside a no-wrap paragraph.
TEST(InfoWindows, NamesAndFoldersShowAsTextInRowsAndTooltips) {
  Rig rig;
  const int bold = rig.rowOf("<b>Bold</b> Hora");
  ASSERT_GE(bold, 0);
  EXPECT_EQ(rig.panel().rows()->nameLabel(bold)->textFormat(), Qt::PlainText);
  EXPECT_TRUE(rig.panel().rows()->nameLabel(bold)->toolTip().isEmpty());
  rig.session.settings().doPathTooltips = true;
  rig.session.applySettings();
  const QString tip = rig.panel().rows()->nameLabel(rig.rowOf("Zorba"))->toolTip();
  // The folder's markup is escaped, so it shows as text inside the tooltip's own markup.
  EXPECT_EQ(tip, "<p style='white-space:pre'>" + (rig.dir.file("music") + "/<i>x</i>").toHtmlEscaped() + "</p>");
  rig.session.settings().doPathTooltips = false;
  rig.session.applySettings();
  for (int r = 0; r < Selector::kRows; ++r)
    EXPECT_TRUE(rig.panel().rows()->nameLabel(r)->toolTip().isEmpty()) << r;
}

// Hovering a selector name fills the strip with that dance's length and comment as plain text.
// Hovering a Program row hides the selector's strip labels.
TEST(InfoWindows, TheHoverStripFollowsSelectorAndProgramRows) {
  Rig rig;
  HoverStrip* strip = rig.panel().hoverStrip();
  QTest::mouseMove(rig.panel().rows()->nameLabel(rig.rowOf("Hambo")));
  EXPECT_TRUE(strip->label(4)->isVisibleTo(&rig.panel()));
  EXPECT_EQ(strip->label(4)->text(), "3:00");
  EXPECT_EQ(strip->label(4)->textFormat(), Qt::PlainText);
  EXPECT_EQ(strip->commentLine()->text(), "<img src=\"/etc/hostname\"> turn");
  EXPECT_EQ(strip->commentLine()->textFormat(), Qt::PlainText);
  // The queue needs a row, so that rowRect(0) lies on a real Program row.
  rig.session.queue().append("STOP", 1);
  QueueRowsWidget* program = rig.shell.programming().program()->rows();
  QTest::mouseMove(program, program->rowRect(0).center());
  EXPECT_FALSE(strip->label(4)->isVisibleTo(&rig.panel()));
}

// The favorites menu always has 16 entries. Entry 0 reads Guest, and empty programmer names are
// hidden. Drops on the penguin or on the repertoire frame add to the current programmer's
// favorites file.
TEST(FavoritesWindows, ThePenguinTakesDropsTheMenuShowsAnyProgrammersList) {
  Rig rig;
  // All names are cleared first, so only the one set next is named in the menu.
  rig.session.settings().programmerNames = {};
  rig.session.settings().programmerNames[1] = "Boris";
  rig.session.applySettings();
  const QList<QAction*> entries = rig.shell.favoritesEntries();
  ASSERT_EQ(entries.size(), 16);
  EXPECT_EQ(entries[0]->text(), "Guest");
  EXPECT_EQ(entries[1]->text(), "Boris");
  EXPECT_FALSE(entries[2]->isVisible());

  FavoritesPenguin* penguin = rig.panel().penguin();
  rig.drop(penguin, "Zorba");
  rig.drop(rig.shell.selectorPanel().filters()->repertoireFrame(), "Hambo");
  // Both drops land in the same file, one name per CRLF line, and the file lists Hambo before
  // Zorba whatever the drop order.
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Hambo\r\nZorba\r\n");
  EXPECT_TRUE(rig.panel().bubble()->isVisibleTo(&rig.panel()));
  EXPECT_EQ(rig.panel().bubble()->textFormat(), Qt::PlainText);

  // A left click turns favorites mode on, so only the two listed dances are found.
  QTest::mouseClick(penguin, Qt::LeftButton);
  EXPECT_TRUE(rig.session.selector().filter().favoritesOn);
  EXPECT_EQ(rig.session.selector().foundCount(), 2);
  // Another programmer's list from the menu.
  textfile::writeLines(rig.dir.file("favorites/Boris.txt"), {"<b>Bold</b> Hora"});
  // The menu entry loads the second programmer's file, written just above, so one dance is found.
  entries[1]->trigger();
  EXPECT_EQ(rig.session.selector().foundCount(), 1);
  EXPECT_EQ(rig.panel().rows()->nameLabel(0)->text(), "<b>Bold</b> Hora");

  // Right press: the remove list, which takes drops too.
  QTest::mouseClick(penguin, Qt::LeftButton);  // mode off
  // The first left click turned the mode back off. A right press opens the remove list, showing
  // the two favorites.
  QTest::mouseClick(penguin, Qt::RightButton);
  RemoveFavoritesFrame* frame = rig.panel().removeFavorites();
  ASSERT_TRUE(frame->isVisibleTo(&rig.panel()));
  EXPECT_EQ(frame->list()->count(), 2);
  frame->list()->setCurrentRow(0);
  // Remove takes the selected first entry out of the list, and Save writes the file and closes the
  // frame.
  frame->removeButton()->click();
  frame->saveButton()->click();
  EXPECT_FALSE(frame->isVisibleTo(&rig.panel()));
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Zorba\r\n");
}

// A tab file holds seconds, a comma and a quoted label on each line. Tab boxes appear in time
// order with escaped tooltips. A left click seeks, and Shift with a right click deletes that tab
// from the file. The editor asks before closing when there are unsaved changes.
TEST(TabWindows, TabBoxesJumpAndDeleteAndTheEditorAsksBeforeClosing) {
  Rig rig;
  QDir(rig.dir.path()).mkdir("tabs");
  // Two tabs, at 45 s and 90 s. The first label carries markup and must come out escaped.
  rig.dir.write("tabs/Hambo.txt", "45,\" <b>A</b> \"\r\n90,\" B \"\r\n");
  rig.session.queue().append("Hambo", 1);
  // Tabs are loaded for the dance that starts playing, so Hambo is queued and played.
  rig.session.sequencer().playPressed();
  TabBoxes* boxes = rig.shell.nowPlaying().tabBoxes();
  ASSERT_TRUE(boxes->box(0)->isVisibleTo(boxes));
  ASSERT_TRUE(boxes->box(1)->isVisibleTo(boxes));
  EXPECT_FALSE(boxes->box(2)->isVisibleTo(boxes));
  EXPECT_EQ(boxes->box(0)->toolTip(), "<p style='white-space:pre'> &lt;b&gt;A&lt;/b&gt; </p>");
  EXPECT_LT(boxes->box(0)->x(), boxes->box(1)->x());
  // Seeking to 90 s leaves the box unchecked.
  QTest::mouseClick(boxes->box(1), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(rig.player.position, 90);
  EXPECT_FALSE(boxes->box(1)->isChecked());
  // Deleting the 45 s tab leaves only the 90 s line in the file.
  QTest::mouseClick(boxes->box(0), Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "90,\" B \"\r\n");

  TabEditorWindow& editor = rig.shell.tabEditor();
  editor.openEditor();
  EXPECT_EQ(editor.windowTitle(), "Hambo.txt");
  EXPECT_EQ(editor.timeBox(0)->text(), "90");
  QTest::keyClicks(editor.nameBox(0), "x");
  // The scripted dialog answer is used by the save prompt. The close attempt only shows the
  // prompt, and the window stays open.
  rig.dialogs.script({true});
  editor.close();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(rig.dialogs.lastText(), "Do you wish to save your changes?");
  editor.saveAndExitButton()->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(rig.dir.read("tabs/Hambo.txt"), "90,\" B x\"\r\n");
}

// A CD image file, set as the drive, lists its audio tracks with their lengths. Clicking a track
// queues it as "cd track N". A path with no image shows a message and closes the window.
TEST(CdWindows, PlayCdListsTheImagesTracksAndAClickQueuesOne) {
  Rig rig;
  audio::LibcdioDrive drive;
  // Three tracks are written, and only two are listed. The first listed is Track 02.
  const QString cue = writeCdImage(rig.dir.path(), {{0, 75, true}, {440, 150}, {660, 75}});
  rig.session.settings().cdDrive = cue;
  rig.session.setCdDrive(&drive);
  EXPECT_EQ(rig.player.cdDevice, cue);
  rig.shell.nowPlaying().playCdButton()->click();
  QueueCdWindow& window = rig.shell.queueCdWindow();
  ASSERT_TRUE(window.isVisible());
  ASSERT_EQ(window.trackList()->count(), 2);
  EXPECT_EQ(window.trackList()->item(0)->text(), "Track 02    0:02");
  // The signal is emitted directly. Item 1 is the third track, queued as "cd track 3".
  Q_EMIT window.trackList()->itemClicked(window.trackList()->item(1));
  EXPECT_EQ(rig.session.queue().row(0).text, "cd track 3");
  window.quitButton()->click();
  EXPECT_FALSE(window.isVisible());

  // A drive without a disc: the message, and the window does not stay.
  rig.session.settings().cdDrive = rig.dir.file("nothing.cue");
  // applySettings takes the new drive path, which has no image behind it.
  rig.session.applySettings();
  rig.shell.nowPlaying().playCdButton()->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(rig.dialogs.lastText(), "No Disk or Disk does not contain audio files");
}
