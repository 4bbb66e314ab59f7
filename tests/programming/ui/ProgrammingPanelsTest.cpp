/*
 * Drives the Program, Holder and Played Earlier panels through QTest and simulated drops, checking
 * how drops, clicks and keys change the session's queue, Holder and played log. The Fixture opens
 * a session on five dances by name and shows the main window. withMusic points a dance at the rig
 * folder and writes a file under its file name so that it can play. PaintCount counts the paint
 * events that reach a widget. drop aims at a row's centre on a rows widget, or at the middle of
 * any other target. queue.txt and holder.txt are checked straight after a drop.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/HolderPanel.h"
#include "programming/ui/PanelHeading.h"
#include "programming/ui/PlayedEarlierPanel.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "programming/ui/QueueRowsWidget.h"
#include "support/DropEvents.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture : ShellRig {
  Fixture() {
    openWith(linesOfNames({"Alunelul", "Hora", "Kolo", "Mayim", "Syrtos"}));
    showMain();
  }
  // The dance's music is there, so that it plays.
  void withMusic(const QString& name) {
    // The dance's folder becomes the rig folder, and a small file under its fileName stands in for
    // the music.
    DanceRecord& d = session.database()[session.database().findDance(name)];
    d.folder = dir.path();
    dir.write(d.fileName, "music");
  }
  QueueRowsWidget* programRows() { return shell.programming().program()->rows(); }
  QueueRowsWidget* holderRows() { return shell.programming().holder()->rows(); }
  // Paints that reach a widget from now on.
  struct PaintCount : QObject {
    // It installs itself as the widget's event filter, and returning false lets every paint
    // through to the widget.
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
    int paints = 0;
  };
  // A drop on a row (or on the middle of another target).
  void drop(QWidget* target, int row, const DragPayload& payload) {
    // qobject_cast gives null for targets that are not rows widgets, and those get their rect's
    // centre instead.
    auto* rows = qobject_cast<QueueRowsWidget*>(target);
    dropAt(target, rows ? rows->rowRect(row).center() : target->rect().center(), payload);
  }
};

}  // namespace

TEST(ProgrammingPanels, ADropFromTheHolderMovesTheDanceIntoTheProgram) {
  Fixture f;
  f.session.queue().append("Alunelul", 1);
  f.session.queue().append("Kolo", 1);
  f.session.holder().insertSlot(0, {"Hora", 1, false, false});
  // Hora dropped on row 1 goes between Alunelul and Kolo and leaves the Holder, and both state
  // files are rewritten.
  f.drop(f.programRows(), 1, {DragPayload::Source::Holder, 0, "Hora", 1, false});
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Alunelul", "Hora", "Kolo"}));
  EXPECT_EQ(f.session.holder().size(), 0);
  EXPECT_EQ(f.dir.read("queue.txt"), "Alunelul\r\nHora\r\nKolo\r\n");
  EXPECT_EQ(f.dir.read("holder.txt"), "");
}

TEST(ProgrammingPanels, AnUnknownDanceShowsTheNoticeAndIsNotQueued) {
  Fixture f;
  // An unknown name is refused: the queue stays empty and the notice is shown.
  f.drop(f.programRows(), 0, {DragPayload::Source::Selector, 0, "Zemer Atik", 1, false});
  EXPECT_TRUE(f.session.queue().isEmpty());
  EXPECT_TRUE(f.session.notices().isVisible());
  EXPECT_EQ(f.session.notices().text(),
            "Zemer Atik not contained in database.\nTo play, add again to database.");
}

TEST(ProgrammingPanels, TheScrollMarkerRowCannotBeMoved) {
  Fixture f;
  // With 35 entries, visible row 28 becomes the scroll marker. Dropping its payload on the Program
  // or on the Holder changes nothing.
  for (int i = 0; i < 35; ++i) f.session.holder().insertSlot(i, {"Kolo", 1, false, false});
  ASSERT_TRUE(f.session.holder().rowIsScrollMarker(28));
  const DragPayload marker{DragPayload::Source::Holder, 28, f.session.holder().visibleRow(28).text, 0, false};
  f.drop(f.programRows(), 0, marker);
  f.drop(f.holderRows(), 3, marker);
  EXPECT_TRUE(f.session.queue().isEmpty());
  EXPECT_EQ(f.session.holder().size(), 35);
}

TEST(ProgrammingPanels, ShiftThenClickSelectsARangeAndDeleteRemovesIt) {
  Fixture f;
  for (const char* n : {"Alunelul", "Hora", "Kolo", "Mayim", "Syrtos"}) f.session.queue().append(n, 1);
  QTest::mouseClick(f.programRows(), Qt::LeftButton, Qt::NoModifier, f.programRows()->rowRect(3).center());
  // The Shift key press sets a flag in the panels. The next plain click then selects rows 1
  // through 3 from the earlier click on row 3, and clears the flag.
  QTest::keyPress(&f.main(), Qt::Key_Shift, Qt::ShiftModifier);
  QTest::mouseClick(f.programRows(), Qt::LeftButton, Qt::NoModifier, f.programRows()->rowRect(1).center());
  EXPECT_EQ(f.session.queue().selectedRows(), QList<int>({1, 2, 3}));
  EXPECT_FALSE(f.shell.programming().shiftFlag());  // used up by the click
  QTest::keyClick(&f.main(), Qt::Key_Delete);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Alunelul", "Syrtos"}));
  QTest::mouseClick(f.programRows(), Qt::LeftButton, Qt::NoModifier, f.programRows()->rowRect(0).center());
  // Escape drops the selection made by the click on row 0.
  QTest::keyClick(&f.main(), Qt::Key_Escape);
  EXPECT_TRUE(f.session.queue().selectedRows().isEmpty());
}

TEST(ProgrammingPanels, TrashAndHeadingRemoveAndClear) {
  Fixture f;
  for (const char* n : {"Alunelul", "Hora", "Kolo"}) f.session.queue().append(n, 1);
  // A Program row dropped on the trash is removed, and a Selector dance dropped on the heading
  // goes to the top.
  f.drop(f.shell.programming().program()->trash(), 0, {DragPayload::Source::Program, 1, "Hora", 1, false});
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Alunelul", "Kolo"}));
  f.drop(f.shell.programming().program()->heading(), 0, {DragPayload::Source::Selector, 0, "Mayim", 1, false});
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Mayim", "Alunelul", "Kolo"}));
  // A click on the heading asks first. No keeps all three, and Yes clears the queue.
  f.dialogs.script({false});
  QTest::mouseClick(f.shell.programming().program()->heading(), Qt::LeftButton);
  EXPECT_EQ(f.session.queue().count(), 3);
  EXPECT_EQ(f.dialogs.lastText(), "Are you sure you want to clear the program list?");
  f.dialogs.script({true});
  QTest::mouseClick(f.shell.programming().program()->heading(), Qt::LeftButton);
  EXPECT_TRUE(f.session.queue().isEmpty());
}

TEST(ProgrammingPanels, PlayedEarlierShowsTheSessionAndEditsWhenUnlocked) {
  Fixture f;
  PlayedEarlierPanel* panel = f.shell.programming().playedEarlier();
  // Box 0 shows the session's first log entry, and box 1 shows each appended name.
  EXPECT_EQ(panel->box(0)->text(), "Programmer: Ann");
  f.session.playedLog().append("Hora");
  EXPECT_EQ(panel->box(1)->text(), "Hora");
  EXPECT_TRUE(panel->box(1)->isReadOnly());
  // Checking the edit box unlocks the boxes. Emptying box 1 removes its entry from the played log.
  panel->editBox()->setChecked(true);
  panel->box(1)->setFocus();
  panel->box(1)->selectAll();
  QTest::keyClick(panel->box(1), Qt::Key_Backspace);
  EXPECT_EQ(f.session.playedLog().entries(), QStringList({"Programmer: Ann"}));
}

TEST(ProgrammingPanels, RowsAndHistogramsFollowWhatTheyShow) {
  Fixture f;
  for (const char* n : {"Hora", "Kolo", "Mayim"}) f.session.queue().append(n, 1);
  f.session.holder().insertSlot(0, {"Kolo", 1, false, false});
  f.withMusic("Kolo");
  int histogramUpdates = 0;
  // Each change to the queue raises one histogramsChanged: the Delete of Mayim and the move of
  // Hora to the Holder.
  QObject::connect(&f.session.selector(), &Selector::histogramsChanged, [&] { ++histogramUpdates; });
  // The Delete key and a drop from the Program on the Holder.
  QTest::mouseClick(f.programRows(), Qt::LeftButton, Qt::NoModifier, f.programRows()->rowRect(2).center());
  QTest::keyClick(&f.main(), Qt::Key_Delete);
  EXPECT_EQ(histogramUpdates, 1);
  f.drop(f.holderRows(), 1, {DragPayload::Source::Program, 0, "Hora", 1, false});
  EXPECT_EQ(histogramUpdates, 2);
  ASSERT_EQ(f.session.queue().texts(), QStringList({"Kolo"}));

  // "Duplicate Warning" and a cross-out redraw both panels at once.
  QAction* warning = f.main().duplicateWarningAction();
  // Duplicate Warning is turned off first, and pending paints are flushed, so the counts start
  // from the toggle alone.
  if (warning->isChecked()) warning->trigger();
  QApplication::processEvents();
  Fixture::PaintCount program(f.programRows()), holder(f.holderRows());
  warning->trigger();
  QApplication::processEvents();
  EXPECT_GT(program.paints, 0);
  EXPECT_GT(holder.paints, 0);
  holder.paints = 0;
  // Kolo, the only dance in the queue and with music, plays, and the Holder's Kolo row is struck
  // and repainted.
  f.session.sequencer().playPressed();  // Kolo plays and is crossed out
  QApplication::processEvents();
  EXPECT_TRUE(f.session.holder().visibleRow(0).struck);
  EXPECT_GT(holder.paints, 0);
}

TEST(ProgrammingPanels, ADanceDroppedOnThePlayedEarlierHeadingPlays) {
  Fixture f;
  QLabel* heading = nullptr;
  // The heading is found by its text.
  for (QLabel* l : f.shell.programming().playedEarlier()->findChildren<QLabel*>())
    if (l->text() == "Played Earlier") heading = l;
  ASSERT_NE(heading, nullptr);
  f.session.queue().append("Kolo", 1);
  f.withMusic("Kolo");
  // The drop plays Kolo at once without taking it out of the queue.
  f.drop(heading, 0, {DragPayload::Source::Program, 0, "Kolo", 1, false});
  EXPECT_EQ(f.session.playbackControls().nowPlaying(), "Kolo");
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Kolo"}));  // the source is not changed
}
