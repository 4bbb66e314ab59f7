/*
 * Widget-level tests of the add-dances window and the accented-character window, run through
 * ShellRig's main window. The Fixture opens four dances, installs a FakeProbe and shows the main
 * window. It writes music files whose text is a seconds value, one of them in a subfolder that
 * only a subfolder add reaches. The tests cover a group add started from a Program drop row,
 * adding single dances from the menu while the player runs, the refusal when no database is set
 * up, and the accent grid's cells and clicks. They also check that the main window can close while
 * the add window is open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/TextFile.h"
#include "maintenance/AccentGrid.h"
#include "maintenance/ui/AccentedKeyboard.h"
#include "maintenance/ui/AddDancesWindow.h"
#include "maintenance/ui/DanceFieldsForm.h"
#include "maintenance/ui/FolderBrowser.h"
#include "programming/NoticeBoard.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "support/FakeProbe.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture : ShellRig {
  Fixture() {
    openWith(linesOfNames({"Alunelul", "Hora", "Kolo", "Zemer"}));
    session.setLengthProbe(&probe);
    showMain();
    music = dir.file("music");
    file("music/Hora.mp3", "125");
    file("music/Sirba.mp3", "100");
    file("music/Song#12.mp3", "61");
    file("music/sub/Ersko.wav", "60");
    // Clears boxes raised while opening, so each test's dialog checks start empty.
    dialogs.clear();
  }
  void file(const QString& name, const QByteArray& seconds) {
    // Creates the parent folder first, so music/sub/Ersko.wav can be written.
    QDir().mkpath(QFileInfo(dir.file(name)).path());
    dir.write(name, seconds + "\n");
  }
  AddDancesWindow& add() { return shell.addWindow(); }
  // Types the way a user does: focus the editable box, select all so the keys replace any text,
  // then send the keys.
  void typeCountry(const QString& country) {
    QComboBox* box = add().form()->countryBox();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), country);
  }

  FakeProbe probe;
  QString music;
};

}  // namespace

TEST(AddDancesWindow, AFolderAddRunsUnderItsProgressWindowAndIsQueuedAtItsDropRow) {
  Fixture f;
  // Zemer and Kolo fill rows 0 and 1, so a drop on row 1 must put the added dances between them.
  f.session.queue().insertAt(0, "Zemer", 0);
  f.session.queue().insertAt(1, "Kolo", 0);
  // As a drop on Program row 1 would open it.
  ASSERT_TRUE(f.add().openGroupAdd({QueueTarget::Panel::Program, 1}));
  EXPECT_EQ(f.add().windowTitle(),
            "Add all the new dances in selected directory (add group/add directory)");
  EXPECT_FALSE(f.add().recentBox()->isVisible());
  f.add().chooseFolder(f.music);
  // Only the top folder's files are listed; sub/Ersko.wav is not shown.
  EXPECT_EQ(f.add().browser()->fileNames(), QStringList({"Hora.mp3", "Sirba.mp3", "Song#12.mp3"}));
  // With subfolders on, Ersko is added too and comes last in lastAdded.
  f.add().subfoldersBox()->click();
  EXPECT_EQ(f.add().addButton()->text(), "&Add all new dances starting in selected directory");
  EXPECT_TRUE(f.add().hintLabel()->text().startsWith("Add dances in chosen folder and all subfolders."));
  f.typeCountry("Romania");

  // While the run works (the timer fires inside its event processing), its
  // progress window is modal, and the add button and the main window's close
  // do nothing.
  QString modal;
  // Starts true so that a false result proves close() was refused during the run.
  bool closed = true;
  int thinking = 0;
  QObject::connect(&f.session.notices(), &NoticeBoard::changed, &f.add(), [&] {
    if (f.session.notices().text().startsWith("... Thinking")) ++thinking;
  });
  // Captures the modal widget's name, clicks Add a second time and tries to close the main window,
  // all while the first run is still going.
  QTimer::singleShot(0, &f.add(), [&] {
    if (QWidget* w = QApplication::activeModalWidget()) modal = w->objectName();
    f.add().addButton()->click();
    closed = f.main().close();
  });
  QTest::mouseClick(f.add().addButton(), Qt::LeftButton);
  // Exactly one "Thinking" notice: the second click started no second run.
  EXPECT_EQ(thinking, 1);
  EXPECT_EQ(modal, "AddProgress");
  EXPECT_FALSE(closed);
  EXPECT_TRUE(f.main().isVisible());

  // Hora already exists in the table, so the file gets the name Hora#01.
  EXPECT_EQ(f.add().lastAdded(), QStringList({"Hora#01", "Sirba", "Song#12", "Ersko"}));
  EXPECT_EQ(f.session.queue().texts(),
            QStringList({"Zemer", "Hora#01", "Sirba", "Song#12", "Ersko", "Kolo"}));
  const DanceDatabase& db = f.session.database();
  EXPECT_EQ(db.at(db.findDance("Sirba")).country, "Romania");
  EXPECT_EQ(db.at(db.findDance("Sirba")).durationSeconds, 100);
  // Four old records plus four added.
  EXPECT_EQ(textfile::readLines(f.dir.file("dance_data_int.txt"))->size(), 8);
  EXPECT_EQ(f.session.notices().text(), "Dances have now been added in correct alphabetical order");
  // The backup question is the only box raised; the run itself shows no dialogs.
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"About to add dances. If you haven't done a backup of your database, we "
                         "recommend pressing Cntl-B.\r\n\r\nDo you want to continue with the "
                         "additions?"}));

  // The Selector shows the table as it is now: row 1 is Ersko, not a neighbour.
  EXPECT_EQ(db.at(f.session.selector().danceAtRow(1)).displayName, "Ersko");

  // Done after an add closes at once; the keys go back to the search box.
  QTest::mouseClick(f.add().doneButton(), Qt::LeftButton);
  EXPECT_FALSE(f.add().isVisible());
}

TEST(AddDancesWindow, AddingOneDanceWhileAnotherPlaysLeavesThePlayingDanceAlone) {
  Fixture f;
  f.player.dance_name("/music/Zemer.mp3");
  f.player.play();
  f.player.calls.clear();
  QAction* entry = f.menuEntry("Add individual dances");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  ASSERT_TRUE(f.add().isVisible());
  EXPECT_EQ(f.add().windowTitle(), "Add individual dances");
  EXPECT_EQ(f.add().instructionLabel()->text(), "Select a dance to add from the file selector");
  f.add().chooseFolder(f.music);
  f.add().chooseFile("Hora.mp3");
  EXPECT_EQ(f.add().form()->displayNameBox()->text(), "Hora");
  // The probe's 125 seconds show as 2:05.
  EXPECT_EQ(f.add().findChild<QLabel*>("duration")->text(), "2:05");
  f.typeCountry("Romania");
  // The keys stay in the adding window: the Selector follows without
  // calling the main window to the front.
  int focusCalls = 0;
  // Counts requests to move the keys to the search box; staying at zero shows the add window kept
  // the focus.
  QObject::connect(&f.session.selector(), &Selector::focusSearchRequested, &f.add(), [&] { ++focusCalls; });
  QTest::mouseClick(f.add().addButton(), Qt::LeftButton);
  EXPECT_EQ(focusCalls, 0);

  EXPECT_EQ(f.add().lastAdded(), QStringList({"Hora#01"}));
  EXPECT_TRUE(f.player.calls.isEmpty());
  EXPECT_EQ(f.player.lastLoadedPath(), "/music/Zemer.mp3");
  EXPECT_EQ(f.player.is_playing(), DancePlayer::Playing);
  EXPECT_EQ(f.add().instructionLabel()->text(),
            "DONE! Select another dance to add from file selector or click 'Quit' if you're done");
  // Saved at once, and the Selector's rows follow the table at once.
  EXPECT_EQ(textfile::readLines(f.dir.file("dance_data_int.txt"))->size(), 5);
  const DanceDatabase& db = f.session.database();
  // Sorted rows are Alunelul, Hora, Hora#01, Kolo, Zemer, so Hora#01 is row 2 and Kolo row 3.
  EXPECT_EQ(db.at(f.session.selector().danceAtRow(2)).displayName, "Hora#01");
  EXPECT_EQ(db.at(f.session.selector().danceAtRow(3)).displayName, "Kolo");

  // The same file again: a synonym is offered in the window's notice.
  f.add().chooseFile("Hora.mp3");
  EXPECT_TRUE(f.add().noticeLabel()->text().startsWith("Music file:\n  Hora.mp3\n is already in database."));
  // A new display name turns the refused duplicate into a synonym that can be added.
  f.add().typeDisplayName("Hora Fast");
  QTest::mouseClick(f.add().addButton(), Qt::LeftButton);
  EXPECT_EQ(f.add().lastAdded(), QStringList({"Hora Fast"}));

  // Show Recent lists the newest file first.
  QFile touched(f.dir.file("music/Sirba.mp3"));
  touched.open(QIODevice::ReadWrite);
  // Sirba gets a time one minute ahead, which makes it the newest file in the folder.
  touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  touched.close();
  f.add().recentBox()->click();
  EXPECT_EQ(f.add().browser()->fileNames().first(), "Sirba.mp3");
}

TEST(AddDancesWindow, NoDatabaseNoAdding) {
  // ShellRig started without openWith has no database, so a group add is refused with the setup
  // message and the window never shows.
  ShellRig rig;
  rig.shell.start();
  EXPECT_FALSE(rig.shell.addWindow().openGroupAdd());
  EXPECT_EQ(rig.dialogs.lastText(), "Cannot add dances until .ini file is set up.\r\n\r\nChoose Options/Setup Screen");
  EXPECT_FALSE(rig.shell.addWindow().isVisible());
}

TEST(AccentedCharacters, TheMenuEntryTheGridAndTheClipboard) {
  Fixture f;
  QAction* entry = f.menuEntry("Available Accented Character Entry");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  AccentedKeyboard& keys = f.shell.accentWindow();
  EXPECT_TRUE(keys.isVisible());
  // The menu entry's check mark follows the window: it is checked while the window is open and
  // unchecked on close.
  EXPECT_TRUE(entry->isChecked());
  QWidget* grid = keys.grid();
  grid->resize(241, 226);
  const QSizeF size(240, 225);
  // A click on the drawn é (row 5, column 1) copies it into the text box.
  const QPointF at = accent_grid::drawPosition(5, 1, size) + QPointF(3, 8);
  QTest::mouseClick(grid, Qt::LeftButton, {}, at.toPoint());
  EXPECT_EQ(keys.textBox()->text(), QString::fromUtf8("é"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("é"));
  // The empty eighth cell of row 0 copies nothing.
  const QPointF empty = accent_grid::drawPosition(0, 7, size) + QPointF(3, 8);
  QTest::mouseClick(grid, Qt::LeftButton, {}, empty.toPoint());
  EXPECT_EQ(keys.textBox()->text(), QString::fromUtf8("é"));
  keys.close();
  EXPECT_FALSE(entry->isChecked());
}

TEST(AccentGrid, CellsAndTheirCharacters) {
  EXPECT_EQ(accent_grid::at(0, 0), QChar(0xC0));
  EXPECT_TRUE(accent_grid::at(0, 7).isNull());
  EXPECT_TRUE(accent_grid::at(3, 7).isNull());
  EXPECT_TRUE(accent_grid::at(4, 7).isNull());
  EXPECT_EQ(accent_grid::at(7, 7), QChar(0xDF));
  EXPECT_EQ(accent_grid::at(8, 7), QChar(0xFE));
  const QSizeF size(80, 90);  // cells of 10 x 10
  EXPECT_FALSE(accent_grid::cellAt({3, 3}, size));  // moved out of the grid
  // With 10 x 10 cells, the point (15, 25) falls in row 2, column 1.
  const auto c = accent_grid::cellAt({15, 25}, size);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->row, 2);
  EXPECT_EQ(c->column, 1);
}

// Closing the main window with a group add open succeeds and does not ask the "No Dances Added"
// question.
TEST(AddDancesWindow, LeavingTheProgramWithTheWindowOpenAsksNothingOfIt) {
  Fixture f;
  ASSERT_TRUE(f.add().openGroupAdd());
  EXPECT_TRUE(f.main().close());
  EXPECT_FALSE(f.dialogs.texts().contains("No Dances Added\rDo you want to add any?"));
}
