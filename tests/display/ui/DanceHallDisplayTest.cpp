/*
 * Checks the second-monitor dance-hall display against a shell built by ShellRig with six dances,
 * a picture for Romania, and a caption and colour for each of eight dance types. Each test works
 * through the session's sequencer, second monitor, queue or main window, then reads the display's
 * labels, band position, focus and window state. The Fixture constructor loads the database and
 * settings before any test queues dances. Dances are queued through Fixture::queue so each row has
 * its type's colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "display/DisplayLayout.h"
#include "display/ui/DanceHallDisplay.h"
#include "display/ui/DisplayBand.h"
#include "programming/ui/PanelHeading.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "selector/ui/SearchBox.h"
#include "selector/ui/SelectorPanel.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A picture for a country: a few coloured stripes.
void writePicture(const QString& path) {
  // A 300 by 200 image in three 100-pixel vertical stripes, saved as JPG, so a picture file exists
  // at the path the display looks up.
  QImage image(300, 200, QImage::Format_RGB32);
  QPainter p(&image);
  const QColor stripes[] = {QColor(0, 43, 127), QColor(252, 209, 22), QColor(206, 17, 38)};
  for (int i = 0; i < 3; ++i) p.fillRect(i * 100, 0, 100, 200, stripes[i]);
  p.end();
  image.save(path, "JPG");
}

// Only Romania gets a picture, so only the two Romanian dances have one to show. Each dance lasts
// 150 seconds and has a music file on disk. The captions and colours are written only after
// openWith has opened the database.
struct Fixture : ShellRig {
  Fixture() {
    QDir(dir.path()).mkpath("music");
    QDir(dir.path()).mkpath("pictures");
    writePicture(dir.file("pictures/Romania.jpg"));
    const struct {
      const char* name;
      const char* country;
      int type;
    } dances[] = {{"Alunelul", "Romania", 1}, {"Ciuleandra", "Romania", 2}, {"Hambo", "Sweden", 3},
                  {"Mayim Mayim", "Israel", 7}, {"Polka", "Czech Republic", 3}, {"Sardana", "Spain", 2}};
    QStringList lines;
    for (const auto& d : dances) {
      // The record's music is looked up in the fixture's music folder. The file written below
      // gives that name a real file.
      DanceRecord r = dance(d.name, QString(d.name) + ".mp3", dir.file("music"));
      r.country = d.country;
      r.danceType = static_cast<std::uint8_t>(d.type);
      r.durationSeconds = 150;
      dir.write(QString("music/%1.mp3").arg(d.name), "not really music");
      lines << lineOf(r);
    }
    openWith(lines);
    Settings& s = session.settings();
    // The arrays are indexed by type minus one, so type 7 gets "Israeli", which the first test
    // reads back from keyBox(6).
    const char* captions[] = {"Line", "Circle", "Couple", "Mixer", "Set", "Trio", "Israeli", "Party"};
    const int colors[] = {0x80C0FF, 0x80FF80, 0xFFC080, 0xFF80FF, 0x40E0E0, 0x8080FF, 0xC0FFFF, 0xC0C0C0};
    for (int t = 1; t <= 8; ++t) {
      // typeSlot turns the database and a type number into the index used by the settings' caption
      // and colour arrays.
      const auto slot = static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, t));
      s.typeCaptions[slot] = captions[t - 1];
      s.typeColors[slot] = colors[t - 1];
    }
    // The fake player's default length matches the dances' 150 seconds.
    player.defaultLength = 150;
  }
  // findDance returns an index below count() only when the name is a dance. Rows such as "STOP" or
  // "TEASER" are not dances and are queued white.
  void queue(const QString& name) {
    const DanceDatabase& db = session.database();
    const int color = db.findDance(name) < db.count()
                          ? session.settings().typeColor(db.id(), db.at(db.findDance(name)).danceType)
                          : 0xFFFFFF;
    session.queue().append(name, color);
  }
  DanceHallDisplay& display() { return shell.display(); }

};

}  // namespace

// Play starts Hambo and Next moves on to Alunelul, so Hambo is the previous dance. The queue left
// behind is Polka, STOP, Mayim Mayim, TEASER, Sardana. That puts STOP in up-next row 1, shown as
// the Teaching overlay, and TEASER in row 3, shown as Prepare for.
TEST(DanceHallDisplay, ADanceInFullSwingAt1920x1080) {
  Fixture f;
  for (const char* name : {"Hambo", "Alunelul", "Polka", "STOP", "Mayim Mayim", "TEASER", "Sardana"})
    f.queue(name);
  Sequencer& seq = f.session.sequencer();
  seq.playPressed();  // Hambo
  seq.nextPressed();  // Alunelul
  // A fixed clock at 20:47, read once by the clock timer, is shown as "8:47pm".
  seq.setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(20, 47)); });
  seq.onClockTimer();
  f.session.playbackControls().setProgressPosition(1300);
  f.session.secondMonitor().switchOn();
  DanceHallDisplay& d = f.display();
  // The refresh after the resize lays the display out at 1920x1080 before anything is read.
  d.resize(1920, 1080);
  f.session.secondMonitor().refreshDisplay();
  QApplication::processEvents();

  EXPECT_EQ(d.band()->bigName()->text(), "Alunelul");
  EXPECT_EQ(d.band()->fromBox()->text(), "Romania");
  // Alunelul's 150 seconds appear as "2:30".
  EXPECT_EQ(d.band()->duration()->text(), "2:30");
  EXPECT_EQ(d.band()->clock()->text(), "8:47pm");
  EXPECT_EQ(d.previousRow(0)->text(), "Hambo");
  EXPECT_TRUE(d.previousRow(0)->isVisible());
  EXPECT_EQ(d.upNextRow(0)->text(), "Polka");
  EXPECT_EQ(d.upNextColumn(0)->text(), "Czech Republic");
  EXPECT_TRUE(d.upNextOverlay(1)->isVisible());
  EXPECT_EQ(d.upNextOverlay(1)->text(), "v--- Teaching ---v");
  EXPECT_EQ(d.upNextOverlay(3)->text(), "v--- Prepare for ---v");
  EXPECT_TRUE(d.upNextHeading()->isVisible());
  EXPECT_TRUE(d.picture()->isVisible());
  // Key boxes are numbered from 0, so box 7 is the eighth type.
  EXPECT_TRUE(d.keyBox(7)->isVisible());
  EXPECT_EQ(d.keyBox(6)->text(), "Israeli");
  EXPECT_TRUE(d.windowTitle().endsWith("Programmer is: Ann"));
  // The progress strip: a third of the way.
  EXPECT_NEAR(d.band()->progressStrip()->width(), 1920 / 3, 2);

  // Saves a screenshot in the working directory. The test only asserts that the save succeeded.
  const QString png = QDir::current().filePath("dance_hall_display_1920x1080.png");
  ASSERT_TRUE(d.grab().save(png));
}

// The press and move drag the band 720 pixels upward, well past the top. At 15 twips per pixel the
// 800-pixel display is 12000 twips high, and the band stops at 1500. The settings then hold the
// centre ratio for that position.
TEST(DanceHallDisplay, TheBandDraggedToTheTopStopsAtAnEighth) {
  Fixture f;
  f.session.secondMonitor().switchOn();
  DanceHallDisplay& d = f.display();
  d.resize(1000, 800);
  DisplayBand* band = d.band();
  QTest::mousePress(band, Qt::LeftButton, {}, QPoint(400, 20));
  QTest::mouseMove(band, QPoint(400, -700));
  QTest::mouseRelease(band, Qt::LeftButton, {}, QPoint(400, -700));
  const int h = 800 * 15;
  EXPECT_EQ(d.bandTopTwips(), h / 8);
  EXPECT_DOUBLE_EQ(f.session.settings().displayCenterRatio,
                   display_layout::centerRatio(h / 8, h));
  // And never below the lower limit.
  d.dragBandTo(h);
  EXPECT_EQ(d.bandTopTwips(), h * 7 / 8 - display_layout::kBandHeight - 800);
}

TEST(DanceHallDisplay, F11AndTheMenuEntrySwitchTheDisplay) {
  Fixture f;
  f.shell.mainWindow().show();
  QAction* entry = nullptr;
  // The entry is found by its text in the Options menu. The test stops if no entry has that text.
  for (QAction* a : f.shell.mainWindow().menu(MainWindow::Menu::Options)->actions())
    if (a->text() == "Dance Program on 2nd Monitor") entry = a;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F11));
  entry->trigger();
  EXPECT_TRUE(f.display().isVisible());
  EXPECT_TRUE(entry->isChecked());
  // F8 on the display pauses through the main window's transport.
  f.queue("Hambo");
  f.session.sequencer().playPressed();
  // F8 reaches the sequencer through the main window's transport, and the pause button caption
  // changes to "Un- Pause".
  QTest::keyClick(&f.display(), Qt::Key_F8);
  EXPECT_EQ(f.session.sequencer().view().pauseCaption, "Un- Pause");
  // Closing the display by hand unchecks the entry.
  f.display().close();
  EXPECT_FALSE(entry->isChecked());
  EXPECT_FALSE(f.session.secondMonitor().isOn());
}

TEST(DanceHallDisplay, KeysTypedOnTheDisplayGoToTheMainWindowsSearchBox) {
  Fixture f;
  f.showMain();
  f.session.secondMonitor().switchOn();
  DanceHallDisplay& d = f.display();
  // Giving the keys back (a typed character, a pointer move, the info box's
  // OK) brings the main window to the front with the keys in its box.
  QApplication::setActiveWindow(&d);
  // Stands for a character typed while the display is active. The main window becomes active with
  // the focus in the selector's search box.
  f.session.secondMonitor().characterTyped();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &f.main());
  EXPECT_EQ(QApplication::focusWidget(), f.shell.selectorPanel().searchBox());

  // A function key on the display plays, pauses ... and leaves the keys there.
  QApplication::setActiveWindow(&d);
  // Sending the key to the window handle delivers it the way a real key press on the display
  // would. A function key leaves the display active.
  QTest::keyClick(d.windowHandle(), Qt::Key_F8);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &d);
  // The information box's OK gives them back.
  d.showInfo(SecondMonitor::kBlockedMessage);
  // findChild takes the info box's first push button, its OK.
  QTest::mouseClick(d.infoBox()->findChild<QPushButton*>(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &f.main());

  QApplication::setActiveWindow(&d);  // the operator clicked on it
  QApplication::processEvents();
  // The Customize box does not take the keys, so nothing typed reaches the
  // dancers' screen ...
  EXPECT_NE(QApplication::focusWidget(), d.band()->customizeBox());
  // An X typed while the display is active leaves the Customize text and notice unchanged.
  QTest::keyClick(d.windowHandle(), Qt::Key_X);
  QApplication::processEvents();
  EXPECT_EQ(d.band()->customizeBox()->text(), "Customize");
  EXPECT_FALSE(d.customizeNotice()->isVisible());
  // ... and the keys go back to the main window.
  EXPECT_EQ(QApplication::activeWindow(), &f.main());
  EXPECT_EQ(QApplication::focusWidget(), f.shell.selectorPanel().searchBox());

  // Clicked, the box takes the keys until its notice goes away.
  QApplication::setActiveWindow(&d);
  QTest::mouseClick(d.band()->customizeBox(), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), d.band()->customizeBox());
  // Calls the notice timer's handler directly, as if it had fired. The box then gives up the
  // focus.
  f.session.secondMonitor().customize().onNoticeTimer();
  EXPECT_NE(QApplication::focusWidget(), d.band()->customizeBox());
}

// onKeepFocusTick first clears the keep-focus flag. Of the two pointer moves, only one emits
// focusSearchRequested. A press then sets the flag.
TEST(DanceHallDisplay, ThePointerOnTheBlackBackgroundIsWatched) {
  Fixture f;
  SecondMonitor& monitor = f.session.secondMonitor();
  monitor.switchOn();
  monitor.onKeepFocusTick();  // nothing holds the focus on the display now
  int focusReturns = 0;
  QObject::connect(&monitor, &SecondMonitor::focusSearchRequested, [&] { ++focusReturns; });
  // Sends mouse events synchronously to the display. Moves report no buttons held, while presses
  // report the left button.
  const auto send = [&](QEvent::Type type, QPoint at) {
    QMouseEvent e(type, at, f.display().mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.display(), &e);
  };
  send(QEvent::MouseMove, {5, 5});
  send(QEvent::MouseMove, {60, 60});
  EXPECT_EQ(focusReturns, 1);
  send(QEvent::MouseButtonPress, {60, 60});
  EXPECT_TRUE(monitor.keepFocusFlag());
}

TEST(DanceHallDisplay, ClearingTheProgramClearsUpNext) {
  Fixture f;
  f.queue("Hambo");
  f.queue("Polka");
  f.session.secondMonitor().switchOn();
  ASSERT_EQ(f.display().upNextRow(0)->text(), "Hambo");
  // The scripted true answers the confirmation raised by the click on the program heading, so the
  // program is cleared.
  f.dialogs.script({true});
  QTest::mouseClick(f.shell.programming().program()->heading(), Qt::LeftButton);
  EXPECT_EQ(f.display().upNextRow(0)->text(), "");
  EXPECT_EQ(f.display().upNextRow(1)->text(), "");
}

// The main window covers x 600 to 1800, and the display starts at 500x400 in the corner, away from
// it.
TEST(DanceHallDisplay, MovingOrActivatingTheDisplayByHandHoldsItWhereItIs) {
  Fixture f;
  f.showMain();
  f.main().setGeometry(600, 40, 1200, 800);
  SecondMonitor& monitor = f.session.secondMonitor();
  monitor.switchOn();
  DanceHallDisplay& d = f.display();
  d.setGeometry(0, 0, 500, 400);  // clear of the main window
  monitor.onKeepFocusTick();
  ASSERT_FALSE(monitor.keepFocusFlag());

  // Dragged by its title bar over the main window: no reset for now.
  d.move(700, 100);
  EXPECT_TRUE(monitor.keepFocusFlag());
  monitor.positionCheck();
  EXPECT_FALSE(d.infoBox()->isVisible());
  EXPECT_EQ(d.pos(), QPoint(700, 100));

  // A press on its frame activates it; the program's own activation
  // (the screen saver) does not hold it.
  d.move(0, 0);
  monitor.onKeepFocusTick();
  QApplication::setActiveWindow(&f.main());
  // bringToFront is the program's own activation and must leave the flag clear. Activating the
  // main window and then the display sets it.
  d.bringToFront();
  QApplication::processEvents();
  EXPECT_FALSE(monitor.keepFocusFlag());
  QApplication::setActiveWindow(&f.main());
  QApplication::setActiveWindow(&d);
  EXPECT_TRUE(monitor.keepFocusFlag());
}
