#include <gtest/gtest.h>

#include "app/Session.h"
#include "display/SecondMonitor.h"
#include "support/FakeDisplay.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : SessionRig {
  explicit Rig(int monitors = 1) {
    services.monitors = monitors;
    monitor().setWindow(&window);
    monitor().setWindowServices(&services);
    session.selection().setView(&view);
  }
  // The window and screens go before the session does.
  ~Rig() {
    monitor().setWindow(nullptr);
    monitor().setWindowServices(nullptr);
  }
  void start() { openWith({lineOf(dance("Alunelul")), lineOf(dance("Hambo"))}); }
  SecondMonitor& monitor() { return session.secondMonitor(); }
  // A settings file whose display line puts the display at (left, top).
  void storeDisplayAt(int left, int top) {
    Settings s = Settings::fresh();
    s.databaseNicknames = {"Folk", ""};
    s.displayLeft = left;
    s.displayTop = top;
    SettingsStore(dir.path(), dialogs).writeAll(s);
  }

  FakeDisplayWindow window;
  FakeWindowServices services;
};

}  // namespace

TEST(SecondMonitor, StartupRescueMovesADisplayLeftOnAMonitorThatIsGone) {
  struct Case {
    int monitors, left, top;
    bool rescued;
  };
  const Case cases[] = {
      {1, 30000, 0, true},     // beyond half of a 1920-pixel screen, one monitor
      {2, 30000, 0, false},    // the second monitor is there
      {2, -20000, 0, true},    // centre left of the screen
      {2, 0, 9000, true},      // top below half the height (540 px = 8100 twips)
      {2, 0, -15, true},
      {1, 0, 0, false},
  };
  for (const Case& c : cases) {
    Rig rig(c.monitors);
    rig.services.splash = true;  // start-up: the splash shows
    rig.storeDisplayAt(c.left, c.top);
    rig.session.startUp(rig.host);
    const QString where = QString("%1 monitor(s) at %2,%3").arg(c.monitors).arg(c.left).arg(c.top);
    if (c.rescued) {
      EXPECT_EQ(rig.window.info, SecondMonitor::kRescueMessage) << where.toStdString();
      EXPECT_EQ(rig.session.notices().text(), SecondMonitor::kRescueMessage) << where.toStdString();
      EXPECT_EQ(rig.window.geometry, QRect(0, 0, 1728 * 15, 972 * 15)) << where.toStdString();
      EXPECT_EQ(rig.session.settings().displayLeft, 0);
      EXPECT_FALSE(rig.window.shown);  // behind the splash it is not switched on
    } else {
      EXPECT_TRUE(rig.window.info.isEmpty()) << where.toStdString();
      EXPECT_EQ(rig.session.settings().displayLeft, c.left) << where.toStdString();
    }
  }
}

TEST(SecondMonitor, SwitchingOnAndOffKeepsThePlaceAndTheMenuEntry) {
  Rig rig;
  rig.start();
  Settings& s = rig.session.settings();
  s.displayLeft = 30000;
  s.displayTop = 150;
  s.displayWidth = 0;  // 0 means the default size
  rig.monitor().switchOn();
  EXPECT_TRUE(rig.window.shown);
  EXPECT_TRUE(rig.monitor().isOn());
  EXPECT_EQ(rig.window.geometry, QRect(30000, 150, 15000, 11000));
  EXPECT_TRUE(rig.monitor().keepFocusFlag());
  EXPECT_GT(rig.window.renders, 0);
  EXPECT_EQ(rig.dir.read("mon2.txt"), "30000,150\r\n");

  rig.window.geometry = QRect(31500, 300, 20000, 12000);
  rig.monitor().switchOff();
  EXPECT_FALSE(rig.window.shown);
  EXPECT_FALSE(rig.monitor().isOn());
  EXPECT_EQ(s.displayLeft, 31500);
  EXPECT_EQ(s.displayWidth, 20000);
  EXPECT_FALSE(rig.monitor().keepFocusFlag());
  // The session part of the settings file was rewritten.
  SettingsStore store(rig.dir.path(), rig.dialogs);
  Settings reread;
  store.readForSetup(reread);
  EXPECT_EQ(reread.displayLeft, 31500);
  EXPECT_EQ(reread.displayFlags & Settings::kDisplayOnSecondMonitor, 0);

  // F11 on the display (remote code "11") switches it back on.
  rig.monitor().functionKey(11, false);
  EXPECT_TRUE(rig.window.shown);
}

TEST(SecondMonitor, ThePositionCheckRescuesADisplayHiddenBehindTheMainWindow) {
  Rig rig;
  rig.start();
  rig.monitor().switchOn();
  rig.window.geometry = QRect(1500, 1500, 15000, 11000);  // inside the main window
  rig.monitor().positionCheck();  // the keep-focus flag still holds it
  EXPECT_TRUE(rig.window.info.isEmpty());
  rig.monitor().onKeepFocusTick();  // flag cleared, then the check
  EXPECT_EQ(rig.window.info, SecondMonitor::kBlockedMessage);
  EXPECT_EQ(rig.session.notices().text(), SecondMonitor::kBlockedMessage);
  EXPECT_EQ(rig.window.geometry, QRect(0, 0, 1728 * 15, 972 * 15));
  EXPECT_TRUE(rig.window.calls.contains("centerBand"));

  // Where the reset leaves it, the next ticks do not reset it again.
  rig.window.info.clear();
  rig.monitor().onKeepFocusTick();
  rig.monitor().onKeepFocusTick();
  EXPECT_TRUE(rig.window.info.isEmpty());

  // Clear of the main window by 500 twips on the left: left alone.
  rig.services.mainWindow = QRect(6000, 0, 20000, 15000);
  rig.window.geometry = QRect(5500, 1500, 15000, 11000);
  rig.monitor().onKeepFocusTick();
  EXPECT_TRUE(rig.window.info.isEmpty());
}

TEST(SecondMonitor, KeysOnTheDisplayHoldTheFocusThereUntilTheNextTick) {
  Rig rig;
  rig.start();
  rig.monitor().switchOn();
  int focusReturns = 0;
  QObject::connect(&rig.monitor(), &SecondMonitor::focusSearchRequested, [&] { ++focusReturns; });
  rig.monitor().onKeepFocusTick();
  rig.monitor().functionKey(8, false);  // Pause, and the flag holds the focus
  rig.monitor().pointerMoved({0, 0});
  rig.monitor().pointerMoved({3000, 3000});
  EXPECT_EQ(focusReturns, 0);
  rig.monitor().onKeepFocusTick();
  rig.monitor().pointerMoved({3040, 3040});  // 40 twips: not a move
  EXPECT_EQ(focusReturns, 0);
  rig.monitor().pointerMoved({3100, 3040});
  EXPECT_EQ(focusReturns, 1);
  // While the band is dragged the focus stays.
  rig.monitor().setBandDragging(true);
  rig.monitor().pointerMoved({5000, 5000});
  EXPECT_EQ(focusReturns, 1);
  // A typed character sends the focus back at once.
  rig.monitor().characterTyped();
  EXPECT_EQ(focusReturns, 2);
  EXPECT_FALSE(rig.monitor().keepFocusFlag());
}

TEST(SecondMonitor, TheScreenSaverBringsTheDisplayToTheFront) {
  Rig rig;
  rig.start();
  rig.monitor().switchOn();
  rig.monitor().restartScreenSaver();
  EXPECT_FALSE(rig.monitor().screenSaverTimer().isActive());  // "OFF"
  rig.session.settings().screenSaverMode = "ON";
  rig.monitor().restartScreenSaver();
  EXPECT_TRUE(rig.monitor().screenSaverTimer().isActive());
  EXPECT_EQ(rig.monitor().screenSaverTimer().interval(), 50000);
  rig.monitor().onScreenSaverTimer();
  EXPECT_EQ(rig.window.calls.count("bringToFront"), 1);
  bool setupOpen = true;
  rig.monitor().setBusyWindowsProbe([&] { return setupOpen; });
  rig.monitor().onScreenSaverTimer();
  EXPECT_EQ(rig.window.calls.count("bringToFront"), 1);
  // While Played Earlier is being edited the timer does not run.
  rig.monitor().setPlayedEarlierEditing(true);
  rig.monitor().restartScreenSaver();
  EXPECT_FALSE(rig.monitor().screenSaverTimer().isActive());
}

TEST(SecondMonitor, CustomizeTakesOnlyZeroToFive) {
  struct Case {
    const char* typed;
    const char* notice;
    int color;
    int rows;  // the setting afterwards
  };
  const Case cases[] = {
      {"3", "OK! using: 3", CustomizeBox::kWhite, 3},
      {"0", "Restoring screen to default", CustomizeBox::kWhite, 0},
      {"7", "Only numbers *btw* \n0 and 5 please!", CustomizeBox::kYellow, 2},
      {"-1", "Only numbers *btw* \n0 and 5 please!", CustomizeBox::kYellow, 2},
      {"x", "Only numbers please, btw 0 and 5!", CustomizeBox::kYellow, 2},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.start();
    rig.session.settings().displayCustomize = 2;
    CustomizeBox& box = rig.monitor().customize();
    box.clicked();
    EXPECT_TRUE(box.noticeVisible());
    EXPECT_EQ(box.noticeText(), CustomizeBox::kPrompt);
    EXPECT_EQ(box.boxText(), "");
    EXPECT_EQ(rig.monitor().noticeTimer().interval(), 8000);
    box.typed(c.typed);
    EXPECT_EQ(box.noticeText(), c.notice) << c.typed;
    EXPECT_EQ(box.noticeColor(), c.color) << c.typed;
    EXPECT_EQ(rig.session.settings().displayCustomize, c.rows) << c.typed;
    const bool accepted = c.color == CustomizeBox::kWhite;
    EXPECT_EQ(rig.monitor().noticeTimer().interval(), accepted ? 1000 : 8000) << c.typed;
    box.onNoticeTimer();
    EXPECT_FALSE(box.noticeVisible());
    EXPECT_EQ(box.boxText(), "Customize");
  }
}

TEST(SecondMonitor, AResumedSessionPutsTheDisplayWhereMon2TxtSays) {
  Rig rig;
  rig.start();
  rig.dir.write("mon2.txt", "4500,600\r\n");
  EXPECT_TRUE(rig.monitor().restoreFromMon2());
  EXPECT_EQ(rig.session.settings().displayLeft, 4500);
  EXPECT_EQ(rig.session.settings().displayTop, 600);
  rig.dir.write("mon2.txt", "rubbish\r\n");
  EXPECT_FALSE(rig.monitor().restoreFromMon2());
  EXPECT_EQ(rig.session.settings().displayLeft, 4500);
}

TEST(SecondMonitor, FunctionKeysSendTheRemoteCodes) {
  Rig rig;
  rig.start();
  int toggles = 0, nextTabs = 0, firstTabs = 0;
  Sequencer& seq = rig.session.sequencer();
  QObject::connect(&seq, &Sequencer::nextTabRequested, [&] { ++nextTabs; });
  QObject::connect(&seq, &Sequencer::firstTabRequested, [&] { ++firstTabs; });
  QObject::connect(&rig.monitor(), &SecondMonitor::onChanged, [&] { ++toggles; });
  rig.monitor().functionKey(12, false);
  rig.monitor().functionKey(12, true);
  rig.monitor().functionKey(11, false);
  EXPECT_EQ(nextTabs, 1);
  EXPECT_EQ(firstTabs, 1);
  EXPECT_EQ(toggles, 1);
  // F1 plays the queue's top dance (whose file is missing here).
  rig.session.queue().append("Alunelul", 0);
  rig.monitor().functionKey(1, false);
  EXPECT_TRUE(rig.session.playbackControls().nowPlaying().startsWith("Alunelul"));
}

TEST(SecondMonitor, TheDisplayComesBackAsItWasStoredWhenTheDatabaseOpens) {
  struct Case {
    const char* what;
    int left, state;
    QRect want;
    DisplayWindow::State wantState;
  };
  const Case cases[] = {
      // Stored maximised: reopened maximised.
      {"maximised", 1500, 2, QRect(1500, 0, 15000, 11000), DisplayWindow::State::Maximized},
      // Rescued at start-up (left beyond one monitor): the 90 % size stays.
      {"rescued", 30000, 0, QRect(0, 0, 1728 * 15, 972 * 15), DisplayWindow::State::Normal},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.services.splash = true;
    Settings s = Settings::fresh();
    s.displayLeft = c.left;
    s.displayWindowState = c.state;
    s.displayFlags |= Settings::kDisplayOnSecondMonitor;
    SettingsStore(rig.dir.path(), rig.dialogs).writeAll(s);
    rig.start();  // start-up, then the database opens
    EXPECT_TRUE(rig.window.shown) << c.what;
    EXPECT_EQ(rig.window.state, c.wantState) << c.what;
    EXPECT_EQ(rig.window.geometry, c.want) << c.what;
  }
}

TEST(SecondMonitor, AResetDisplayMovedByTheWindowManagerIsNotResetAgain) {
  // A window manager puts the display below its 40-pixel top panel and
  // trims its height to end above an 80-pixel dock.
  struct ShiftingWindow : FakeDisplayWindow {
    void setGeometryTwips(const QRect& r) override {
      geometry = r.translated(0, 40 * 15);
      geometry.setHeight(std::min(r.height(), (1080 - 80) * 15 - geometry.top()));
    }
  };
  Rig rig;
  ShiftingWindow shifting;
  rig.monitor().setWindow(&shifting);
  rig.start();
  rig.monitor().switchOn();
  shifting.setGeometryTwips({1500, 1500, 15000, 11000});  // behind the main window
  rig.monitor().onKeepFocusTick();
  EXPECT_EQ(shifting.info, SecondMonitor::kBlockedMessage);
  shifting.info.clear();
  for (int tick = 0; tick < 3; ++tick) {
    rig.monitor().onKeepFocusTick();
    rig.monitor().refreshDisplay();
  }
  EXPECT_TRUE(shifting.info.isEmpty());
  rig.monitor().setWindow(&rig.window);
}

TEST(SecondMonitor, EditingPlayedEarlierStopsTheScreenSaverAndLockingStartsIt) {
  Rig rig;
  rig.start();
  rig.session.settings().screenSaverMode = "ON";
  rig.monitor().restartScreenSaver();
  rig.monitor().setPlayedEarlierEditing(true);
  EXPECT_FALSE(rig.monitor().screenSaverTimer().isActive());
  rig.monitor().setPlayedEarlierEditing(false);
  EXPECT_TRUE(rig.monitor().screenSaverTimer().isActive());
}
