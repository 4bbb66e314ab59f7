/*
 * Exercises the dance-database recheck and the lost-music search through the main window's menu.
 * The fixture writes Hora and Kolo under music, Zemer only under moved, and no file at all for
 * Sirba, while all four records point at music; it then shows the main window and clears the
 * dialog log so tests see only their own dialogs. watchTheWalk queues a zero-delay timer that
 * fires inside the walk's own event processing. From there it records the modal window in front,
 * whether the main window could be closed, and whether a second recheck opened another dialog.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "db/ui/FindDancesWindow.h"
#include "support/FakeProbe.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture : ShellRig {
  Fixture() {
    const QString music = dir.file("music");
    file("music/Hora.mp3", "125");
    file("music/Kolo.mp3", "100");
    file("moved/Zemer.mp3", "90");
    openWith({lineOf(dance("Hora", "Hora.mp3", music)), lineOf(dance("Kolo", "Kolo.mp3", music)),
              lineOf(dance("Sirba", "Sirba.mp3", music)),
              lineOf(dance("Zemer", "Zemer.mp3", music))});
    session.setLengthProbe(&probe);
    showMain();
    // Start-up dialogs are dropped here so lastText and texts report only what a test triggers.
    dialogs.clear();
  }
  void file(const QString& name, const QByteArray& seconds) {
    // The parent folder is made first so nested names such as moved/Zemer.mp3 have somewhere to be
    // written.
    QDir().mkpath(QFileInfo(dir.file(name)).path());
    dir.write(name, seconds + "\n");
  }
  QStringList names() const {
    QStringList out;
    for (const DanceRecord& r : session.database().records()) out << r.displayName;
    return out;
  }
  // While a walk runs (the timer fires inside its event processing): the
  // window in front, and whether the program could be left or the walk
  // started again.
  void watchTheWalk() {
    QTimer::singleShot(0, &main(), [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        modal = w->objectName();
        modality = w->windowModality();
      }
      // closed and startedAgain start true, so a timer that never fires leaves both true and the
      // EXPECT_FALSE checks fail.
      closed = main().close();
      const int shown = static_cast<int>(dialogs.shown.size());
      menuEntry("Recheck Dance Database")->trigger();
      // An unchanged dialog count means the second trigger was refused while the walk ran.
      startedAgain = static_cast<int>(dialogs.shown.size()) != shown;
    });
  }

  FakeProbe probe;
  QString modal;
  Qt::WindowModality modality = Qt::NonModal;
  bool closed = true;
  bool startedAgain = true;
};

}  // namespace

TEST(DatabaseTools, CtrlRRechecksUnderAWindowThatHoldsTheWholeProgram) {
  Fixture f;
  QAction* entry = f.menuEntry("Recheck Dance Database");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+R"));
  f.watchTheWalk();
  entry->trigger();
  EXPECT_EQ(f.modal, "WalkProgress");
  EXPECT_EQ(f.modality, Qt::ApplicationModal);
  EXPECT_FALSE(f.closed);
  EXPECT_FALSE(f.startedAgain);
  EXPECT_TRUE(f.main().isVisible());
  // Sirba has no file and Zemer's is not in music, so both get the suffix and the report counts 2.
  EXPECT_EQ(f.names(), QStringList({"Hora", "Kolo", "Sirba_FileMoved??", "Zemer_FileMoved??"}));
  EXPECT_TRUE(f.dialogs.lastText().startsWith("There were 2 dances with database problems. "));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(DatabaseTools, FindDancesFindsAMovedFileAndSaysWhereToLook) {
  Fixture f;
  f.menuEntry("Recheck Dance Database")->trigger();
  f.dialogs.clear();
  QAction* entry = f.menuEntry("Search for Lost Music");
  ASSERT_TRUE(entry);
  entry->trigger();
  FindDancesWindow& w = f.shell.findDancesWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Find Dances");
  EXPECT_EQ(w.objectName(), "find_dances");
  EXPECT_EQ(w.cancelButton()->text(), "Cancel");
  // The temporary root is chosen so the search reaches the moved folder.
  w.chooseFolder(f.dir.path());
  f.watchTheWalk();
  QTest::mouseClick(w.doItButton(), Qt::LeftButton);
  EXPECT_EQ(f.modal, "WalkProgress");
  EXPECT_EQ(f.modality, Qt::ApplicationModal);
  EXPECT_FALSE(f.closed);
  EXPECT_FALSE(f.startedAgain);

  // Zemer gets its plain name back; Sirba, found nowhere, keeps the suffix.
  EXPECT_EQ(f.names(), QStringList({"Hora", "Kolo", "Sirba_FileMoved??", "Zemer"}));
  const DanceDatabase& db = f.session.database();
  // Index 3 is Zemer, the fourth record in fixture order, now pointing at the folder where its
  // file was found.
  EXPECT_EQ(db.at(3).folder, f.dir.file("moved"));
  EXPECT_EQ(w.progressLabel()->text(), "Done.  See db_probs.txt for a list of files not found.");
  EXPECT_EQ(w.cancelButton()->text(), "Finish");
  // The not-found report quotes each file name and ends lines with CRLF.
  EXPECT_TRUE(QString::fromLatin1(f.dir.read("db_probs.txt")).startsWith("\"Sirba.mp3\"\r\n"));
  QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

TEST(DatabaseTools, FindDancesClosedWithoutARunChangesNothing) {
  Fixture f;
  f.shell.findDancesWindow().openWindow();
  const QStringList before = f.names();
  QTest::mouseClick(f.shell.findDancesWindow().cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(f.shell.findDancesWindow().isVisible());
  EXPECT_EQ(f.names(), before);
  EXPECT_TRUE(f.dialogs.texts().isEmpty());
}
