/*
 * Checks the player that loads a file, plays it through the engine and answers the program's
 * questions about length, position, state, volume, tone and tempo. Each test builds a Rig that
 * owns a started engine on a manual output. Sound is made only when the test pulls frames, so the
 * position moves by exactly what was pulled. Fixture files are written into a temporary directory,
 * and the last test has ffmpeg make compressed copies of the chirp.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "playback/BassPlayer.h"
#include "playback/engine/AudioEngine.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/SourceFactory.h"
#include "support/AudioFixtures.h"
#include "support/MemorySource.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::audio;
using namespace kestra::test;

namespace {

// Owns everything one player needs. Members are destroyed in reverse order, so the player goes
// before the engine, sources and controls it was built on.
struct Rig {
  Rig() {
    // The engine takes ownership of the output. The raw pointer is kept so the test can pull from
    // it, and it stays valid while the engine lives.
    auto out = std::make_unique<ManualOutput>();
    output = out.get();
    engine = std::make_unique<AudioEngine>(std::move(out));
    engine->start();
    player = std::make_unique<BassPlayer>(*engine, sources, controls);
    // chirp.wav lasts 3 s and tone.wav 2 s. bad.mp3 holds plain text, so no decoder opens it.
    writeWav(dir.file("chirp.wav"), chirpNoise(3.0));
    writeWav(dir.file("tone.wav"), tone(440, 2.0));
    QFile bad(dir.file("bad.mp3"));
    bad.open(QIODevice::WriteOnly);
    bad.write("this is no music at all, just some words in a file");
  }
  // Buffers are interleaved stereo with two floats per frame, so 4410 frames are 0.1 s at 44100 Hz
  // and fill 8820 floats.
  std::vector<float> pull(int frames) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    output->pull(buf.data(), frames);
    return buf;
  }

  TempDir dir;
  SourceFactory sources;
  FakeControls controls;
  ManualOutput* output;
  std::unique_ptr<AudioEngine> engine;
  std::unique_ptr<BassPlayer> player;
};

}  // namespace

TEST(BassPlayer, LoadsPlaysAndReportsLengthPositionAndState) {
  Rig rig;
  rig.player->dance_name(rig.dir.file("chirp.wav"));
  EXPECT_EQ(rig.player->get_file_name(), rig.dir.file("chirp.wav"));
  EXPECT_EQ(rig.player->lastLoadedPath(), rig.dir.file("chirp.wav"));
  EXPECT_DOUBLE_EQ(rig.player->dance_duration(), 3.0);
  EXPECT_DOUBLE_EQ(rig.player->dance_position(), 0.0);
  EXPECT_EQ(rig.player->is_playing(), DancePlayer::Stopped);
  rig.player->play();
  EXPECT_EQ(rig.player->errorCode(), 0);
  // Pulling 4410 frames advances the position by exactly 0.1 s.
  rig.pull(4410);
  EXPECT_EQ(rig.player->is_playing(), DancePlayer::Playing);
  EXPECT_DOUBLE_EQ(rig.player->dance_position(), 0.1);
  // dance_positionfine takes a fraction of the length: 0.5 of 3 s is 1.5 s.
  rig.player->dance_positionfine(0.5);
  EXPECT_DOUBLE_EQ(rig.player->dance_position(), 1.5);
  rig.player->dance_position(13.0);  // length x 13 / 65
  // For the 3 s chirp, 3 x 13 / 65 gives 0.6 s.
  EXPECT_DOUBLE_EQ(rig.player->dance_position(), 0.6);
}

TEST(BassPlayer, AFileNoDecoderOpensLeavesNothingLoaded) {
  Rig rig;
  rig.player->dance_name(rig.dir.file("tone.wav"));
  rig.player->play();
  rig.pull(1000);
  // The tone is still sounding when the bad file is loaded, so the silence checked at the end
  // shows that the failed load also drops the old file.
  rig.player->dance_name(rig.dir.file("bad.mp3"));
  // A failed load reports -1 for length and position but still gives back the name it was asked
  // for.
  EXPECT_EQ(rig.player->dance_duration(), -1);
  EXPECT_EQ(rig.player->dance_position(), -1);
  EXPECT_EQ(rig.player->get_file_name(), rig.dir.file("bad.mp3"));
  rig.player->play();
  EXPECT_EQ(rig.player->errorCode(), DancePlayer::kInvalidHandle);
  EXPECT_EQ(rig.player->is_playing(), DancePlayer::Stopped);
  const std::vector<float> out = rig.pull(2000);
  EXPECT_EQ(rms(out.data(), 2000), 0.0);  // the old file does not play on
}

TEST(BassPlayer, VolumeSliderMapsToPercent) {
  // The slider runs from -4000, which is silent, to 0, which is full volume; -1200 lands at 70
  // percent.
  EXPECT_EQ(BassPlayer::volumePercent(-4000), 0);
  EXPECT_EQ(BassPlayer::volumePercent(-1200), 70);
  EXPECT_EQ(BassPlayer::volumePercent(0), 100);
  for (int slider : {-4000, -1200, 0}) {
    Rig rig;
    rig.controls.volume = slider;
    rig.player->dance_name(rig.dir.file("tone.wav"));  // a load takes the slider's volume
    rig.player->play();
    // The first 0.1 s is pulled and dropped, and the RMS is taken over the next half second.
    rig.pull(4410);
    const std::vector<float> out = rig.pull(22050);
    // The tone's RMS at full volume is 0.5 / sqrt(2), about 0.354. At -1200 the expected value is
    // 0.7 x 0.354, about 0.247, within 0.002.
    EXPECT_NEAR(rms(out.data(), 22050), BassPlayer::volumePercent(slider) / 100.0 * 0.5 / std::sqrt(2.0),
                2e-3)
        << slider;
  }
}

TEST(BassPlayer, DefaultToneSlidersAreFlatAndDry) {
  Rig rig;
  rig.player->dance_name(rig.dir.file("chirp.wav"));
  // Before any slider is touched, each of bands 0 to 2 has 0 dB gain and the reverb adds no wet
  // signal.
  for (int band = 0; band < 3; ++band) EXPECT_EQ(rig.engine->eqBand(band).gainDb, 0.0f);
  EXPECT_EQ(rig.engine->reverb().wetMix, 0.0f);
  rig.player->play();
  const std::vector<float> out = rig.pull(44100);
  auto reference = SourceFactory().open(rig.dir.file("chirp.wav"));
  std::vector<float> decoded(44100 * 2);
  reference->read(decoded.data(), 44100);
  // With flat bands and no reverb, the first second played equals, sample for sample, what a fresh
  // decoder reads from the same file.
  EXPECT_EQ(out, decoded);
}

TEST(BassPlayer, ToneSlidersMapToGainsAndWetMix) {
  // Slider 20 gives no reverb and slider 0 gives the largest wet mix, 3.0; 19 gives about 0.2857.
  EXPECT_NEAR(BassPlayer::wetMix(19), 0.2857, 1e-4);
  EXPECT_EQ(BassPlayer::wetMix(20), 0.0);
  EXPECT_EQ(BassPlayer::wetMix(0), 3.0);
  Rig rig;
  rig.player->dance_name(rig.dir.file("tone.wav"));
  // tone[0] drives band 0, tone[2] drives band 2 and tone[3] drives the reverb. Slider 0 gives +10
  // dB and slider 20 gives -10 dB.
  rig.controls.tone[0] = 0;
  rig.controls.tone[2] = 20;
  rig.controls.tone[3] = 19;
  rig.player->set_bass(12345);  // the value passed is ignored: the slider counts
  rig.player->set_treb(0);
  rig.player->set_reverb(0);
  EXPECT_EQ(rig.engine->eqBand(0).gainDb, 10.0f);
  EXPECT_EQ(rig.engine->eqBand(0).centerHz, 350.0f);
  EXPECT_EQ(rig.engine->eqBand(2).gainDb, -10.0f);
  EXPECT_EQ(rig.engine->eqBand(2).bandwidthOctaves, 2.5f);
  EXPECT_NEAR(rig.engine->reverb().wetMix, 0.2857, 1e-4);
  EXPECT_EQ(rig.engine->reverb().dryMix, 1.0f);
  EXPECT_EQ(rig.engine->reverb().roomSize, 0.5f);
}

TEST(BassPlayer, TempoRatioBecomesAOneAndAHalfTimesLargerChange) {
  // The percent handed to the engine is one and a half times the change in the ratio. 1.2 is 20
  // percent up, so 30; 0.802 is 19.8 percent down, so -29.7.
  EXPECT_DOUBLE_EQ(BassPlayer::tempoPercent(1.2), 30.0);
  EXPECT_NEAR(BassPlayer::tempoPercent(0.802), -29.7, 1e-9);
  Rig rig;
  rig.player->dance_name(rig.dir.file("tone.wav"));
  rig.player->dance_tempo(1.2);
  rig.player->play();
  long long frames = 0;
  std::vector<float> buf(441 * 2);
  // Pulls in 10 ms steps until the player stops, capped at 5 s of frames so the loop always ends.
  while (rig.player->is_playing() == DancePlayer::Playing && frames < 44100 * 5) {
    rig.output->pull(buf.data(), 441);
    frames += 441;
  }
  // At 30 percent faster, the 2 s tone ends after 2 x 44100 / 1.3 frames, about 67846, with 2
  // percent allowed either way.
  EXPECT_NEAR(frames / (2.0 * 44100 / 1.3), 1.0, 0.02);
}

TEST(BassPlayer, PauseThenPlayResumesAtTheProgressBarsPosition) {
  Rig rig;
  rig.controls.path = rig.dir.file("chirp.wav");
  rig.player->dance_name(rig.controls.path);
  rig.player->play();
  rig.pull(22050);
  rig.controls.progress = 1950;  // the bar shows the middle
  // The tempo control is moved as well, yet the reloaded position still comes out at the bar's 1.5
  // s.
  rig.controls.tempo = 50;
  // Pause reloads the file named by controls.path at the bar's place and leaves it stopped. With a
  // 3 s file, 1950 on the bar gives 1.5 s and 390 gives 0.3 s.
  rig.player->pause(true);
  EXPECT_EQ(rig.player->is_playing(), DancePlayer::Stopped);  // reloaded, not started
  EXPECT_DOUBLE_EQ(rig.player->dance_position(), 1.5);
  rig.player->play();
  rig.pull(441);
  EXPECT_EQ(rig.player->is_playing(), DancePlayer::Playing);
  EXPECT_GT(rig.player->dance_position(), 1.5);

  rig.controls.progress = 390;
  rig.player->stopdance(false);  // outside the countdown: reload at the bar
  EXPECT_DOUBLE_EQ(rig.player->dance_position(), 0.3);
  rig.player->play();
  rig.pull(441);
  rig.player->stopdance(true);  // in the countdown: just stop
  EXPECT_EQ(rig.player->is_playing(), DancePlayer::Stopped);
  // Stopping in the countdown keeps the place reached rather than going back to the bar.
  EXPECT_GT(rig.player->dance_position(), 0.3);
}

// The compressed formats go through the decoder's resampler again on every
// seek and every reload: Pause, Stop and clicks on the bar, as a user does.
TEST(BassPlayer, PauseStopAndSeekKeepThePlaceInCompressedFiles) {
  // Each entry pairs a file extension with the ffmpeg encoder arguments that make that format from
  // chirp.wav.
  const struct {
    const char* ext;
    QStringList args;
  } formats[] = {{"mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}},
                 {"mp2", {"-c:a", "mp2", "-b:a", "192k"}},
                 {"m4a", {"-c:a", "aac", "-b:a", "160k"}}};
  Rig rig;
  for (const auto& f : formats) {
    const QString path = rig.dir.file(QString("chirp.") + f.ext);
    // The ASSERT ends the whole test if a format cannot be made, since every later step needs the
    // file.
    ASSERT_TRUE(ffmpegConvert(rig.dir.file("chirp.wav"), path, f.args)) << f.ext;
    std::vector<float> reference(3 * 44100 * 2);
    auto decoded = SourceFactory().open(path);
    ASSERT_TRUE(decoded) << f.ext;
    // The reference is cut to the frames the decoder really gave, two floats each, so it holds no
    // unread zeros at the end.
    reference.resize(static_cast<std::size_t>(decoded->read(reference.data(), 3 * 44100)) * 2);
    // Where the next sound sits in the file, give or take 10 ms.
    const auto heardAt = [&](double seconds) {
      // Pulls the next 2048 frames and asks bestOffset where they match the reference near the
      // expected frame. The check passes when the match lies within 441 frames of it.
      const std::vector<float> out = rig.pull(2048);
      const long long at = std::llround(seconds * 44100);
      return std::abs(bestOffset(reference, out.data(), 2048, at, 4410) - at) <= 441;
    };

    rig.controls.path = path;
    rig.controls.progress = 0;
    rig.player->dance_name(path);
    rig.player->play();
    rig.pull(22050);
    rig.controls.progress = 1950;  // the bar shows the middle
    rig.player->pause(true);
    EXPECT_NEAR(rig.player->dance_position(), 1.5, 0.01) << f.ext;
    rig.player->play();
    EXPECT_TRUE(heardAt(1.5)) << f.ext << " after Pause";

    rig.controls.progress = 390;
    rig.player->stopdance(false);
    EXPECT_EQ(rig.player->is_playing(), DancePlayer::Stopped) << f.ext;
    rig.player->play();
    EXPECT_TRUE(heardAt(0.3)) << f.ext << " after Stop";

    // The seeks go forward, back and to the very start: 0.8 of 3 s is 2.4 s and 0.1 is 0.3 s.
    for (double fraction : {0.8, 0.1, 0.0}) {
      rig.player->dance_positionfine(fraction);
      EXPECT_TRUE(heardAt(3.0 * fraction)) << f.ext << " after a seek to " << fraction;
    }
    // The player is left stopped before the next format is loaded into the same rig.
    rig.player->stopdance(true);
  }
}
