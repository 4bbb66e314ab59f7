/*
 * Tests tempo, volume and tone handling on PlaybackControls, which holds the slider values;
 * TempoVolumeControl and ToneControl act on it. Slider changes flow from PlaybackControls to the
 * FakePlayer, and volume also to the playing dance's DanceDatabase record. ToneControl keeps
 * presets as .pst files in a TempDir and reports problems through FakeDialogs. Each test builds a
 * fresh Rig, so no slider, preset or notice state carries over.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/TextFile.h"
#include "db/DanceDatabase.h"
#include "playback/PlaybackControls.h"
#include "playback/TempoVolumeControl.h"
#include "playback/ToneControl.h"
#include "programming/NoticeBoard.h"
#include "support/DanceLines.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig {
  // Now Playing is set to the one dance in the database, so tempo and volume saves have a record
  // to write to.
  Rig() {
    db.append(dance("Hora"));
    tv.setPlayer(&player);
    controls.setNowPlaying("Hora");
  }
  PlaybackControls controls;
  DanceDatabase db;
  FakePlayer player;
  // Members initialise in declaration order, so tv and tone are built after the controls,
  // database, folder and dialogs they refer to.
  TempoVolumeControl tv{controls, db};
  TempDir dir;
  FakeDialogs dialogs;
  ToneControl tone{dir.path(), controls, dialogs};
};

}  // namespace

TEST(TempoVolume, KeysStepTheSlidersAndStopAtTheirEnds) {
  struct Case {
    int from;
    // A pointer to member lets one table drive all four key handlers.
    void (TempoVolumeControl::*key)();
    int to;
    bool tempo;
  };
  // Tempo steps by 5 within -99..100 (96 becomes 100, -96 becomes -99); volume steps by 500 within
  // -4000..0 (-400 becomes 0, -3600 becomes -4000).
  const Case cases[] = {
      {96, &TempoVolumeControl::speedUp, 100, true},   {100, &TempoVolumeControl::speedUp, 100, true},
      {10, &TempoVolumeControl::speedUp, 15, true},    {-96, &TempoVolumeControl::slowDown, -99, true},
      {-90, &TempoVolumeControl::slowDown, -95, true}, {-700, &TempoVolumeControl::raiseVolume, -200, false},
      {-400, &TempoVolumeControl::raiseVolume, 0, false},
      {-3600, &TempoVolumeControl::lowerVolume, -4000, false},
      {-1000, &TempoVolumeControl::lowerVolume, -1500, false}};
  for (const Case& c : cases) {
    Rig rig;
    if (c.tempo) rig.controls.setTempoSlider(c.from);
    else rig.controls.setVolumeSlider(c.from);
    (rig.tv.*c.key)();
    // Streams the starting value so a failure names the row of the table.
    EXPECT_EQ(c.tempo ? rig.controls.tempoSlider() : rig.controls.volumeSlider(), c.to) << c.from;
  }
}

TEST(TempoVolume, SlidersReachThePlayerAndTheVolumeTheDance) {
  Rig rig;
  rig.controls.setTempoSlider(50);
  // Slider 50 gives a player tempo of 1 + 50/500 = 1.1 and shows 50 x 0.2 = 10 percent; -99 shows
  // -19.8.
  EXPECT_DOUBLE_EQ(rig.player.tempo, 1.1);
  EXPECT_EQ(PlaybackControls::tempoPercentText(50), "10");
  EXPECT_EQ(PlaybackControls::tempoPercentText(-99), "-19.8");
  EXPECT_EQ(PlaybackControls::tempoPercentText(0), "0");
  rig.controls.setVolumeSlider(-2000);
  EXPECT_EQ(rig.player.volume, -2000);
  // The volume is stored in the dance's database record as well as sent to the player.
  EXPECT_EQ(rig.db[0].volume, -2000);
  rig.tv.resetTempo();
  EXPECT_EQ(rig.controls.tempoSlider(), 0);
  EXPECT_DOUBLE_EQ(rig.player.tempo, 1.0);
}

TEST(TempoVolume, SaveThisTempoStoresTheShownPercentage) {
  Rig rig;
  rig.controls.setTempoSlider(-99);  // shown as -19.8
  rig.tv.saveTempo();
  // The shown -19.8 percent becomes a speed factor of 1 - 0.198 = 0.802.
  EXPECT_DOUBLE_EQ(rig.db[0].speedFactor, 0.802);
  // With a Now Playing text that is no dance, saveTempo leaves the stored factor untouched.
  rig.controls.setNowPlaying("Not a dance");
  rig.controls.setTempoSlider(100);
  rig.tv.saveTempo();
  EXPECT_DOUBLE_EQ(rig.db[0].speedFactor, 0.802);
}

TEST(TempoVolume, FocusReturnsToTheSearchBoxOncePastTheFirstSecond) {
  Rig rig;
  QSignalSpy focus(&rig.tv, &TempoVolumeControl::focusSearchRequested);
  rig.player.position = 0.5;
  rig.controls.setTempoSlider(5);
  EXPECT_EQ(focus.count(), 0);
  // At 0.5 s a slider change asks for no focus; at 3 s each of the two changes asks once.
  rig.player.position = 3;
  rig.controls.setTempoSlider(10);
  rig.controls.setVolumeSlider(-100);
  EXPECT_EQ(focus.count(), 2);
}

// The four preset lines are slider values in slider order: sliders 1 and 2 keep 10, and reset puts
// slider 3 at 20. Captions fill six buttons, empty ones blank.
TEST(ToneControl, PresetsAreOrderedWithTildeNamesFirstAndSavedAsFourLines) {
  Rig rig;
  rig.controls.setToneSlider(0, 3);
  rig.controls.setToneSlider(3, 12);
  rig.tone.savePreset("zeta");
  rig.tone.savePreset("Alpha");
  rig.tone.savePreset("~Home");
  EXPECT_EQ(rig.dir.read("~Home.pst"), "3\r\n10\r\n10\r\n12\r\n");
  EXPECT_EQ(rig.tone.buttonCaptions(), QStringList({"~Home", "Alpha", "zeta", "", "", ""}));
  rig.tone.reset();
  EXPECT_EQ(rig.controls.toneSlider(0), 10);
  EXPECT_EQ(rig.controls.toneSlider(3), 20);
  rig.tone.applyFirstPreset();  // at start-up
  EXPECT_EQ(rig.tone.nameBox(), "~Home");
  EXPECT_EQ(rig.controls.toneSlider(0), 3);
  EXPECT_EQ(rig.controls.toneSlider(3), 12);
  rig.tone.deletePreset("~Home");
  EXPECT_FALSE(rig.dir.exists("~Home.pst"));
  EXPECT_EQ(rig.tone.nameBox(), "");
  EXPECT_EQ(rig.tone.buttonCaptions()[0], "Alpha");
}

// An empty name gets its own message, and names with '#' or '.' are refused; no file is written
// either way.
TEST(ToneControl, PresetNamesAreChecked) {
  Rig rig;
  rig.tone.savePreset("");
  rig.tone.savePreset("Hall #2");
  rig.tone.savePreset("a.b");
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList({"You must specify a preset name", "Invalid preset name", "Invalid preset name"}));
  EXPECT_TRUE(QDir(rig.dir.path()).entryList({"*.pst"}).isEmpty());
}

// The file is written behind ToneControl's back, so refreshButtons is needed before button 0 shows
// it. 35 is clamped to 20, -4 is clamped to 0, and the unreadable and missing lines leave their
// sliders alone.
TEST(ToneControl, ABrokenPresetKeepsEverySliderWithinItsRange) {
  Rig rig;
  rig.dir.write("odd.pst", "35\r\nloud\r\n-4\r\n");
  rig.controls.setToneSlider(1, 7);
  rig.controls.setToneSlider(3, 15);
  rig.tone.refreshButtons();
  rig.tone.pressButton(0);
  EXPECT_EQ(rig.controls.toneSlider(0), 20);
  EXPECT_EQ(rig.controls.toneSlider(1), 7);   // unreadable: unchanged
  EXPECT_EQ(rig.controls.toneSlider(2), 0);
  EXPECT_EQ(rig.controls.toneSlider(3), 15);  // missing: unchanged
  rig.tone.pressButton(4);                    // an empty button does nothing
  EXPECT_EQ(rig.tone.nameBox(), "odd");
}

// Slider 3 at 14 triggers the notice; a fresh Rig with default sliders does not. After
// acknowledge, the same ToneControl does not show it again.
TEST(ToneControl, TheReverbNoticeComesOncePerRunAndOnlyWithReverbOn) {
  Rig rig;
  NoticeBoard notices;
  rig.controls.setToneSlider(3, 14);
  rig.tone.showReverbNotice(notices);
  EXPECT_EQ(notices.text(),
            "FYI only:  Reverb is on.\n\n- If you don't want that, bring up Tone Control\n (Main "
            "menu/Utilities) and alter *first* tone preset");
  notices.acknowledge();
  rig.tone.showReverbNotice(notices);
  EXPECT_FALSE(notices.isVisible());

  Rig dry;
  NoticeBoard none;
  dry.tone.showReverbNotice(none);
  EXPECT_FALSE(none.isVisible());
}

TEST(ToneControl, ToneSlidersReachThePlayer) {
  Rig rig;
  rig.controls.setToneSlider(2, 4);
  // Each tone slider change sends UpdateFX with the slider's index to the player.
  EXPECT_EQ(rig.player.calls.last(), "UpdateFX 2");
}
