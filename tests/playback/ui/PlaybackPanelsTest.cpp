/*
 * Drives the real Qt widgets of AppShell over a Session backed by fakes, checking that key presses
 * and widget changes reach PlaybackControls and the FakePlayer. The main window is shown and made
 * active so QTest key clicks reach its shortcuts. Tone window buttons are found by their captions,
 * mnemonic ampersand included.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "playback/ui/TempoVolumePanel.h"
#include "playback/ui/ToneControlWindow.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture {
  Fixture() {
    shell.start();
    shell.mainWindow().show();
    // Without an active window, the function-key and Ctrl+T shortcuts would not be delivered by
    // the synthetic clicks.
    QApplication::setActiveWindow(&shell.mainWindow());
  }
  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakePlayer player;
  // Declared after the folder and fakes it uses, and before the shell that wraps it, so
  // construction order matches the references.
  Session session{dir.path(), dialogs, audio, &player};
  AppShell shell{session};
};

}  // namespace

TEST(PlaybackPanels, FunctionKeysAndSlidersMoveTempoAndVolume) {
  Fixture f;
  auto* panel = f.shell.mainWindow().findChild<TempoVolumePanel*>();
  ASSERT_TRUE(panel);
  // F7 is one tempo step of 5: label 5 x 0.2 = 1, player tempo 1 + 5/500 = 1.01.
  QTest::keyClick(&f.shell.mainWindow(), Qt::Key_F7);
  EXPECT_EQ(f.session.playbackControls().tempoSlider(), 5);
  EXPECT_EQ(panel->tempoSlider()->value(), 5);
  EXPECT_EQ(panel->percentLabel()->text(), "1");
  EXPECT_DOUBLE_EQ(f.player.tempo, 1.01);
  QTest::keyClick(&f.shell.mainWindow(), Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(f.session.playbackControls().volumeSlider(), -1280);
  // Moving the widget itself must also reach the player, not just the function keys.
  panel->volumeSlider()->setValue(-300);
  EXPECT_EQ(f.player.volume, -300);
  QTest::keyClick(&f.shell.mainWindow(), Qt::Key_F5);
  EXPECT_EQ(panel->tempoSlider()->value(), 0);
}

TEST(PlaybackPanels, TheToneWindowSavesAndAppliesPresets) {
  Fixture f;
  ToneControlWindow& tone = f.shell.toneWindow();
  QTest::keyClick(&f.shell.mainWindow(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(tone.isVisible());
  tone.slider(0)->setValue(4);
  EXPECT_EQ(f.session.playbackControls().toneSlider(0), 4);
  EXPECT_EQ(f.player.calls.last(), "UpdateFX 0");
  // The name box holds at most 12 characters, so the year is cut and the trailing space stays,
  // also in the file name.
  QTest::keyClicks(tone.nameBox(), "~Dance Hall 2025");
  EXPECT_EQ(tone.nameBox()->text(), "~Dance Hall ");  // at most 12 characters
  for (QPushButton* b : tone.findChildren<QPushButton*>())
    if (b->text() == "&Save Preset") QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(f.dir.exists("~Dance Hall .pst"));
  EXPECT_EQ(tone.presetButton(0)->text(), "~Dance Hall ");
  for (QPushButton* b : tone.findChildren<QPushButton*>())
    if (b->text() == "&Reset") QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(tone.slider(0)->value(), 10);
  // Pressing the preset button after Reset brings slider 0 back from 10 to the saved 4.
  QTest::mouseClick(tone.presetButton(0), Qt::LeftButton);
  EXPECT_EQ(tone.slider(0)->value(), 4);
  for (QPushButton* b : tone.findChildren<QPushButton*>())
    if (b->text() == "&Done") QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_FALSE(tone.isVisible());
}
