/*
 * Drives the real AppShell widgets over a Session built with fake dialogs, audio check and player,
 * clicking buttons with QTest. The members are declared in the order they depend on each other:
 * the session uses the directory and the fakes, and the shell wraps the session. The tests cover
 * the startup chooser's programmer and database buttons, the escaping of '&' in button text, and
 * the two exit paths, with and without the confirmation popup.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "app/ui/StartupChooser.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture {
  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakePlayer player;
  Session session{dir.path(), dialogs, audio, &player};
  AppShell shell{session};
};

}  // namespace

// With no settings file only the first programmer button shows, labelled "Guest", and clicking it
// makes Guest the programmer.
TEST(AppShell, TheChooserOffersGuestWhenNoProgrammerIsNamed) {
  Fixture f;
  ASSERT_TRUE(f.shell.start());
  StartupChooser& chooser = f.shell.chooser();
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_FALSE(f.shell.mainWindow().isVisible());
  EXPECT_EQ(chooser.programmerButton(0)->text(), "Guest");
  EXPECT_TRUE(chooser.programmerButton(0)->isVisible());
  EXPECT_FALSE(chooser.programmerButton(1)->isVisible());
  QTest::mouseClick(chooser.programmerButton(0), Qt::LeftButton);
  EXPECT_EQ(f.session.programmer(), "Guest");
}

TEST(AppShell, AProgrammerWithAnAmpersandShowsItAndKeepsOne) {
  Fixture f;
  f.dir.write("dance_data_int.txt", "");
  ASSERT_TRUE(f.shell.start());
  // These names are set after start, so showAtStart is called again to rebuild the chooser with
  // them.
  f.session.settings().programmerNames[0] = "Rock & Roll";
  f.session.settings().databaseNicknames = {"Folk", "Israeli"};
  f.session.selection().showAtStart();
  QPushButton* button = f.shell.chooser().programmerButton(0);
  // Qt treats a single '&' in button text as a shortcut marker, so the text is stored doubled.
  EXPECT_EQ(button->text(), "Rock && Roll");  // drawn as "Rock & Roll"
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(f.session.programmer(), "Rock & Roll");
  // The Israeli button shows because Database 2 now has a nickname.
  EXPECT_TRUE(f.shell.chooser().databaseButton(DatabaseId::Israeli)->isVisible());
  QTest::mouseClick(f.shell.chooser().databaseButton(DatabaseId::Israeli), Qt::LeftButton);
  EXPECT_FALSE(f.shell.chooser().isVisible());
  EXPECT_TRUE(f.shell.mainWindow().isVisible());
  EXPECT_EQ(f.session.currentDatabase(), DatabaseId::Israeli);
}

// With doTradPopups left off, the exit button shuts down at once: no dialog appears, session files
// such as queue.txt are removed and the settings file is written.
TEST(AppShell, ExitWithoutTraditionalPopupsShutsDownAtOnce) {
  Fixture f;
  ASSERT_TRUE(f.shell.start());
  f.dir.write("queue.txt", "x\r\n");
  QSignalSpy finished(&f.shell, &AppShell::finished);
  QTest::mouseClick(f.shell.mainWindow().exitButton(), Qt::LeftButton);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(f.dialogs.shown.empty());
  EXPECT_FALSE(f.dir.exists("queue.txt"));
  EXPECT_TRUE(f.dir.exists("kestra_player.ini"));
  EXPECT_EQ(f.shell.mainWindow().windowTitle(), "KestraPlayer");
}

TEST(AppShell, ExitWithTraditionalPopupsAsksFirst) {
  Fixture f;
  ASSERT_TRUE(f.shell.start());
  f.session.settings().doTradPopups = true;
  QSignalSpy finished(&f.shell, &AppShell::finished);
  // The scripted answer false declines the next question, so shutdown never starts.
  f.dialogs.script({false});
  QTest::mouseClick(f.shell.mainWindow().exitButton(), Qt::LeftButton);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(f.dialogs.lastText(), "Are you sure you want to exit?");
  EXPECT_EQ(f.dialogs.shown.back().title, "Exit?");
}
