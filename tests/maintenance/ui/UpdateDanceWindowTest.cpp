/*
 * Tests the dance update window as a user drives it: a click on a dance name in the selector opens
 * it, and the edits are then typed in. A shared fixture builds four dances whose files exist in a
 * temporary music folder, opens them in the shell and clears the dialog log. Each test checks one
 * part of the window: stepping between dances, when edits reach the session queue and the database
 * file, the blank-name undo, the rename window hand-off, and where keyboard focus ends up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "maintenance/ui/DanceFieldsForm.h"
#include "maintenance/ui/FolderBrowser.h"
#include "maintenance/ui/RenameMoveWindow.h"
#include "maintenance/ui/UpdateDanceWindow.h"
#include "selector/ui/SearchBox.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Each dance's file is written to disk as well as listed, so the rename test can move a real file;
// dialogs are cleared last so only messages raised by the test itself are seen.
struct Fixture : ShellRig {
  Fixture() {
    QDir(dir.path()).mkdir("music");
    QStringList lines;
    for (const char* n : {"Alunelul", "Hora", "Kolo", "Zemer"}) {
      lines << lineOf(dance(n, QString(n) + ".mp3", dir.file("music")));
      dir.write(QString("music/") + n + ".mp3", "mp3");
    }
    openWith(lines);
    showMain();
    dialogs.clear();
  }
  UpdateDanceWindow& update() { return shell.updateWindow(); }
  SelectorRowsWidget& rows() { return *shell.selectorPanel().rows(); }
  // The row index follows the alphabetical setup order: 0 Alunelul, 1 Hora, 2 Kolo, 3 Zemer.
  void clickName(int row) { QTest::mouseClick(rows().nameLabel(row), Qt::LeftButton); }
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    // Keys go to the name box, not the window, so each shortcut is also proved to work while a
    // text field has focus.
    QTest::keyClick(update().form()->displayNameBox(), static_cast<Qt::Key>(k), mods);
  }
  QString shownName() { return update().form()->displayNameBox()->text(); }
};

TEST(UpdateDanceWindow, AClickedNameIsEditedSteppedAndSavedToTheDatabaseFile) {
  Fixture f;
  // Puts Hora in the queue so the test can watch when the edited name reaches it.
  f.session.queue().insertAt(0, "Hora", 1);
  f.clickName(1);
  ASSERT_TRUE(f.update().isVisible());
  EXPECT_EQ(f.update().windowTitle(), "Update a dance");
  EXPECT_TRUE(f.update().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f.shownName(), "Hora");
  EXPECT_EQ(f.update().stepButton(DanceEditor::Step::FoundNext)->toolTip(),
            " Navigate thru selected dances.  Shortcut: PageDown ");

  // Typed: the box's name; the speed clamps as typed.
  QLineEdit* name = f.update().form()->displayNameBox();
  name->setFocus();
  name->selectAll();
  QTest::keyClicks(name, "Hora Mare");
  QLineEdit* speed = f.update().form()->speedBox();
  speed->selectAll();
  QTest::keyClicks(speed, "25");
  // Typing 25 is clamped to 20 on the spot, with the warning dialog text checked below.
  EXPECT_EQ(speed->text(), "20");
  EXPECT_EQ(f.dialogs.lastText(), "Speed is too fast.  We will set to +20%, but if that's in error, set to 0.");
  // The name is the dance's until it is left.
  EXPECT_EQ(f.session.queue().texts(), QStringList{"Hora"});

  // PageDown from inside the name box: the window's key, not the box's.
  f.key(Qt::Key_PageDown);
  EXPECT_EQ(f.shownName(), "Kolo");
  // Only stepping away from Hora commits its new name to the queue.
  EXPECT_EQ(f.session.queue().texts(), QStringList{"Hora Mare"});
  f.key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(f.shownName(), "Zemer");
  // A country typed here joins the lists once its dance is left.
  QComboBox* country = f.update().form()->countryBox();
  ASSERT_LT(country->findText("Moldova"), 0);
  // The trailing space is given on purpose; the check below expects the list entry and the shown
  // text without it.
  country->setCurrentText("Moldova ");
  f.key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_GE(country->findText("Moldova"), 0);
  // Moving down and then back up lands on Zemer again and shows the trimmed country kept for it.
  f.key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(f.shownName(), "Zemer");
  EXPECT_EQ(country->currentText(), "Moldova");
  // The found list steps on from where it was.
  f.key(Qt::Key_Up, Qt::ShiftModifier);
  // Shift+Up walks the found list backwards from Zemer to the renamed Hora.
  EXPECT_EQ(f.shownName(), "Hora Mare");

  QTest::mouseClick(f.update().doneButton(), Qt::LeftButton);
  EXPECT_FALSE(f.update().isVisible());
  // Done writes the database file; the old quoted name must be gone from it entirely.
  const QByteArray file = f.dir.read("dance_data_int.txt");
  EXPECT_FALSE(file.contains("\"Hora\""));
  const QList<QByteArray> lines = file.split('\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(lines[1].contains("\"Hora Mare\"")) << lines[1].constData();
  EXPECT_TRUE(lines[1].startsWith("\"Hora.mp3\"")) << lines[1].constData();
  // The +20% speed is stored as the factor 1.2.
  EXPECT_TRUE(lines[1].contains(",1.2,")) << lines[1].constData();
  // The keys go back to the search box.
  EXPECT_TRUE(f.shell.selectorPanel().searchBox()->hasFocus() || !f.main().isActiveWindow());
}

// Closing with a blank name does not close the window: the edits are undone and the window stays
// up.
TEST(UpdateDanceWindow, TheCloseBoxSavesAndABlankNameIsUndoneFirst) {
  Fixture f;
  f.clickName(0);
  QLineEdit* name = f.update().form()->displayNameBox();
  name->setFocus();
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Delete);
  f.update().close();
  EXPECT_TRUE(f.update().isVisible());
  EXPECT_EQ(f.dialogs.lastText(), "Dance Name is blank--can't save current dance. Undoing changes to this dance");
  EXPECT_EQ(f.shownName(), "Alunelul");
  // Ctrl+B: the backup, from inside the window.
  f.key(Qt::Key_B, Qt::ControlModifier);
  // Ctrl+B writes the backup file and leaves the edits in the form as they were.
  EXPECT_TRUE(f.dir.exists("dance_data_int_bu.txt"));
  EXPECT_EQ(name->text(), "Alunelul");
  // Return acts like Done and hides the window.
  f.key(Qt::Key_Return);
  EXPECT_FALSE(f.update().isVisible());
}

TEST(UpdateDanceWindow, TheFileIsRenamedThroughTheRenameWindow) {
  Fixture f;
  f.clickName(2);
  QTest::mouseClick(f.update().renameButton(), Qt::LeftButton);
  // The rename window takes the place of the update window, which is hidden until the rename is
  // made.
  RenameMoveWindow* w = f.update().renameWindow();
  ASSERT_TRUE(w->isVisible());
  EXPECT_FALSE(f.update().isVisible());
  EXPECT_EQ(w->windowTitle(), "Rename or move a dance on your computer");
  EXPECT_EQ(w->oldNameLabel()->text(), "Kolo.mp3");
  EXPECT_EQ(w->oldPathLabel()->text(), f.dir.file("music"));
  w->newNameBox()->setText("Kolo (live).mp3");
  QTest::mouseClick(w->makeButton(), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(f.update().isVisible());
  EXPECT_TRUE(f.dir.exists("music/Kolo (live).mp3"));
  // The remove button's tooltip shows the new file name, so the edited dance now points at the
  // moved file.
  EXPECT_EQ(f.update().removeButton()->toolTip(), "Kolo (live).mp3");
  QTest::mouseClick(f.update().doneButton(), Qt::LeftButton);
  EXPECT_TRUE(f.dir.read("dance_data_int.txt").contains("\"Kolo (live).mp3\""));
}

}  // namespace

namespace {

// When a notice expires, focus must stay where it was in both windows; nothing is moved back to
// the search box.
TEST(UpdateDanceWindow, ANoticeGoingAwayLeavesTheKeysInTheWindow) {
  Fixture f;
  f.clickName(0);
  QApplication::setActiveWindow(&f.update());
  QLineEdit* name = f.update().form()->displayNameBox();
  name->setFocus();
  // The main window's own focus is elsewhere than the search box.
  QPushButton* other = f.main().findChildren<QPushButton*>().value(0);
  ASSERT_TRUE(other);
  other->setFocusPolicy(Qt::StrongFocus);
  other->setFocus();
  f.session.notices().showNotice("Operation canceled at your request");
  EXPECT_EQ(f.update().noticeLabel()->text(), "Operation canceled at your request");
  // Calling the timer slot directly expires the notice without waiting.
  f.session.notices().onNoticeTimer();
  EXPECT_TRUE(f.update().noticeLabel()->text().isEmpty());
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(f.main().focusWidget(), other);
}

}  // namespace
