/*
 * Tests the audio engine: tempo, equalizer, volume, reverb, transport and buffering, plus the
 * watch that declares an output lost. Most tests use a Rig whose ManualOutput pulls frames on
 * demand, so output is deterministic with no threads or clock. The buffering tests use CardOutput
 * instead, and call fillAhead and render by hand in 441-frame (10 ms) turns, in the roles of the
 * worker thread and the sound card. Positions are in source frames at 44100 Hz, interleaved
 * stereo.
 */
#include <gtest/gtest.h>

#include "playback/engine/AudioEngine.h"
#include "playback/engine/FfmpegSource.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/OutputWatch.h"
#include "support/AudioFixtures.h"
#include "support/MemorySource.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::audio;
using namespace kestra::test;

namespace {

// An engine whose output the test drives: no threads, no clock.
struct Rig {
  Rig() {
    auto out = std::make_unique<ManualOutput>();
    output = out.get();
    engine = std::make_unique<AudioEngine>(std::move(out));
    engine->start();
  }
  void load(const Signal& s) { engine->load(std::make_unique<MemorySource>(s)); }
  // Pulls until the channel stops (at most `limit` frames); returns the sound.
  std::vector<float> playToEnd(long long limit = 44100 * 30) {
    std::vector<float> all, buf(441 * 2);
    engine->play();
    for (long long pulled = 0; pulled < limit && engine->state() == AudioEngine::Playing;
         pulled += 441) {
      output->pull(buf.data(), 441);
      all.insert(all.end(), buf.begin(), buf.end());
    }
    // Trailing silence after the end is not part of the sound.
    while (all.size() >= 2 && all[all.size() - 1] == 0 && all[all.size() - 2] == 0) all.resize(all.size() - 2);
    return all;
  }
  std::vector<float> pull(int frames) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    output->pull(buf.data(), frames);
    return buf;
  }
  ManualOutput* output;
  std::unique_ptr<AudioEngine> engine;
};

}  // namespace

TEST(AudioEngine, AtTempoOneTheSoundIsTheDecodedSound) {
  Rig rig;
  const Signal s = chirpNoise(1.0);
  rig.load(s);
  const std::vector<float> out = rig.playToEnd();
  // At tempo 1 the output must match the source bit for bit, and the engine must stop at frame
  // 44100.
  ASSERT_EQ(out.size(), s.samples.size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), s.samples.begin()));
  EXPECT_EQ(rig.engine->state(), AudioEngine::Stopped);
  EXPECT_EQ(rig.engine->positionFrames(), 44100);
}

TEST(AudioEngine, TempoShortensTheSoundAndKeepsItsPitch) {
  for (double ratio : {1.2, 0.8}) {
    Rig rig;
    rig.load(tone(440, 3.0));
    rig.engine->setTempo(ratio);
    const std::vector<float> out = rig.playToEnd();
    const double frames = static_cast<double>(out.size() / 2);
    // 3 s at ratio 1.2 should last 3 × 44100 / 1.2 = 110250 output frames, within 1%.
    EXPECT_NEAR(frames / (3.0 * 44100 / ratio), 1.0, 0.01) << ratio;
    EXPECT_NEAR(toneFrequency(out.data() + 2 * 22050, 44100), 440.0, 4.4) << ratio;
    // The position counts source frames, so it reaches the full 132300 whatever the tempo.
    EXPECT_NEAR(rig.engine->positionFrames(), 3.0 * 44100, 1) << ratio;
  }
}

TEST(AudioEngine, TempoChangesWhilePlayingDoNotClick) {
  Rig rig;
  rig.load(tone(440, 4.0));
  rig.engine->play();
  std::vector<float> all;
  const auto take = [&](int frames) {
    const std::vector<float> b = rig.pull(frames);
    all.insert(all.end(), b.begin(), b.end());
  };
  take(44100);
  rig.engine->setTempo(1.15);
  take(44100);
  rig.engine->setTempo(1.0);  // back to the plain decoded sound
  take(44100);
  double biggestStep = 0;
  // Steps of two floats compare successive left-channel samples only.
  for (std::size_t i = 2; i < all.size(); i += 2) biggestStep = std::max(biggestStep, double(std::abs(all[i] - all[i - 2])));
  // A 440 Hz tone at 0.5 moves at most 0.031 per sample; a click jumps far more.
  EXPECT_LT(biggestStep, 0.08);
}

TEST(AudioEngine, EachEqualizerBandRaisesItsCentreByTenDecibels) {
  const struct {
    int band;
    double centre, far;
  } cases[] = {{0, 350, 8000}, {1, 1000, 60}, {2, 5000, 100}};
  for (const auto& c : cases) {
    for (double hz : {c.centre, c.far}) {
      Rig rig;
      rig.load(tone(hz, 1.0, 0.1));
      const float centres[] = {350, 1000, 5000};
      rig.engine->setEqBand(c.band, {centres[c.band], 2.5f, 10});
      const std::vector<float> out = rig.playToEnd();
      // Measures half a second from 0.25 s against a 0.1-peak sine's RMS of 0.1/√2.
      const double gain = db(rms(out.data() + 2 * 11025, 22050) / (0.1 / std::sqrt(2.0)));
      if (hz == c.centre)
        EXPECT_NEAR(gain, 10.0, 1.0) << "band " << c.band;
      else
        EXPECT_NEAR(gain, 0.0, 1.0) << "band " << c.band << " far tone " << hz;
    }
  }
}

TEST(AudioEngine, VolumeScalesTheSound) {
  for (float gain : {0.0f, 0.7f, 1.0f}) {
    Rig rig;
    rig.load(tone(440, 1.0));
    rig.engine->setVolume(gain);
    rig.engine->play();
    rig.pull(4410);  // the change ramps in over one buffer
    const std::vector<float> out = rig.pull(22050);
    // The expected RMS is the gain times 0.5/√2, so gain 0 must give silence.
    EXPECT_NEAR(rms(out.data(), 22050), gain * 0.5 / std::sqrt(2.0), 1e-3) << gain;
  }
}

TEST(AudioEngine, ReverbLeavesATailOnlyWhenItIsOn) {
  for (float wet : {3.0f, 0.0f}) {
    Rig rig;
    rig.load(concat(tone(440, 0.5), silence(1.0)));
    Freeverb::Params p;
    p.wetMix = wet;
    rig.engine->setReverb(p);
    rig.engine->play();
    // Pulls the 0.5 s tone and the first second of silence after it.
    std::vector<float> out = rig.pull(44100 + 22050);
    // The tail is measured from 0.6 s, 0.1 s after the tone ends, for half a second; with no wet
    // mix it must be exactly zero.
    const double tail = rms(out.data() + 2 * (22050 + 4410), 22050);
    if (wet > 0)
      EXPECT_GT(tail, 0.005);
    else
      EXPECT_EQ(tail, 0.0);
  }
}

TEST(AudioEngine, PauseStopAndPlayKeepThePlace) {
  Rig rig;
  const Signal s = chirpNoise(2.0);
  rig.load(s);
  EXPECT_EQ(rig.engine->state(), AudioEngine::Stopped);
  rig.engine->play();
  rig.pull(10000);
  EXPECT_EQ(rig.engine->state(), AudioEngine::Playing);
  EXPECT_EQ(rig.engine->positionFrames(), 10000);

  rig.engine->pause();
  EXPECT_EQ(rig.engine->state(), AudioEngine::Paused);
  const std::vector<float> quiet = rig.pull(5000);
  // While paused, the output is silent and the position does not advance.
  EXPECT_EQ(rms(quiet.data(), 5000), 0.0);
  EXPECT_EQ(rig.engine->positionFrames(), 10000);

  rig.engine->play();
  std::vector<float> resumed = rig.pull(100);
  // Resuming continues with the exact sample at frame 10000.
  EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), s.samples.begin() + 2 * 10000));

  rig.engine->stop();
  EXPECT_EQ(rig.engine->state(), AudioEngine::Stopped);
  // Stop keeps the place instead of rewinding to the start.
  EXPECT_EQ(rig.engine->positionFrames(), 10100);
  rig.engine->play();
  resumed = rig.pull(100);
  EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), s.samples.begin() + 2 * 10100));

  rig.engine->seek(30000);
  EXPECT_EQ(rig.engine->positionFrames(), 30000);
  resumed = rig.pull(100);
  EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), s.samples.begin() + 2 * 30000));
}

TEST(AudioEngine, LoadingReplacesThePlayingChannel) {
  Rig rig;
  rig.load(tone(440, 2.0));
  rig.engine->play();
  rig.pull(1000);
  rig.load(silence(1.0));
  // Loading stops playback and reports the new source's length.
  EXPECT_EQ(rig.engine->state(), AudioEngine::Stopped);
  EXPECT_EQ(rig.engine->lengthFrames(), 44100);
  const std::vector<float> after = rig.pull(2000);
  EXPECT_EQ(rms(after.data(), 2000), 0.0);  // nothing of the old file plays on
  rig.engine->unload();
  // With nothing loaded, both length and position read -1.
  EXPECT_EQ(rig.engine->lengthFrames(), -1);
  EXPECT_EQ(rig.engine->positionFrames(), -1);
}

TEST(AudioEngine, StopPauseAndSeekInCompressedFiles) {
  TempDir dir;
  ASSERT_TRUE(writeWav(dir.file("chirp.wav"), chirpNoise(2.0)));
  const struct {
    const char* ext;
    QStringList args;
  } formats[] = {
      {"mp3", {"-c:a", "libmp3lame"}}, {"mp2", {"-c:a", "mp2"}}, {"m4a", {"-c:a", "aac"}}};
  for (const auto& f : formats) {
    const QString path = dir.file(QString("chirp.") + f.ext);
    ASSERT_TRUE(ffmpegConvert(dir.file("chirp.wav"), path, f.args)) << f.ext;
    auto reference = FfmpegSource::open(path);
    ASSERT_TRUE(reference) << f.ext;
    // Decodes the whole file once as the reference that the engine's output is matched against.
    std::vector<float> whole(static_cast<std::size_t>(reference->lengthFrames()) * 2);
    reference->read(whole.data(), reference->lengthFrames());

    Rig rig;
    rig.engine->load(FfmpegSource::open(path));
    rig.engine->play();
    rig.pull(10000);
    // The pause, play and stop come with no pulls between them, so none may move the position from
    // 10000.
    rig.engine->pause();
    rig.engine->play();
    rig.engine->stop();
    EXPECT_EQ(rig.engine->positionFrames(), 10000) << f.ext;
    rig.engine->play();
    std::vector<float> out = rig.pull(1024);
    EXPECT_LE(std::abs(bestOffset(whole, out.data(), 1024, 10000, 2205) - 10000), 441) << f.ext;
    // Seeks forward, then back, then to the start, each checked within 10 ms.
    for (FrameCount at : {60000, 5000, 0}) {
      rig.engine->seek(at);
      out = rig.pull(1024);
      EXPECT_LE(std::abs(bestOffset(whole, out.data(), 1024, at, 2205) - at), 441)
          << f.ext << " at " << at;
    }
  }
}

namespace {

// A real-time output that is never started: the test calls render as the
// sound card would and fillAhead as the worker thread would.
class CardOutput : public AudioOutput {
 public:
  // Start reports success but never calls render, so the test supplies every render call itself.
  bool start(Render) override { return true; }
  void stop() override {}
  bool failed() const override { return broken; }
  bool broken = false;
};

std::vector<float> renderFrames(AudioEngine& engine, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  engine.render(out.data(), frames);
  return out;
}

// The worker and the card taking turns, 10 ms at a time.
std::vector<float> play(AudioEngine& engine, int frames) {
  std::vector<float> out;
  // The last turn is shortened so that exactly `frames` frames are rendered.
  for (int done = 0; done < frames; done += 441) {
    engine.fillAhead();
    const std::vector<float> part = renderFrames(engine, std::min(441, frames - done));
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace

TEST(AudioEngine, ASecondAndMoreIsMadeAheadAndOnlyTheSourcesEndStopsTheDance) {
  AudioEngine engine(std::make_unique<CardOutput>());
  engine.load(std::make_unique<MemorySource>(tone(440, 3.0)));
  engine.play();
  // Nothing made yet (the disk or the machine is slow): stalled, not ended.
  EXPECT_EQ(rms(renderFrames(engine, 441).data(), 441), 0.0);
  EXPECT_EQ(engine.state(), AudioEngine::Stalled);
  engine.fillAhead();
  // One fillAhead must buffer at least a second.
  EXPECT_GE(engine.bufferedFrames(), 44100);
  EXPECT_GT(rms(renderFrames(engine, 441).data(), 441), 0.3);
  EXPECT_EQ(engine.state(), AudioEngine::Playing);
  long long heard = 441;
  // Plays until the engine stops on its own; the 4 s cap ends the loop if it never does.
  while (engine.state() != AudioEngine::Stopped && heard < 4 * 44100) {
    play(engine, 441);
    heard += 441;
  }
  EXPECT_NEAR(heard, 3 * 44100, 441);
  EXPECT_EQ(engine.positionFrames(), 3 * 44100);
}

TEST(AudioEngine, TempoAndToneChangesAreHeardSoonThoughSoundIsMadeAhead) {
  AudioEngine engine(std::make_unique<CardOutput>());
  const Signal s = chirpNoise(6.0);
  engine.load(std::make_unique<MemorySource>(s));
  engine.play();
  play(engine, 10000);
  ASSERT_GE(engine.bufferedFrames(), 44100);
  const double before = engine.positionFrames();
  engine.setTempo(1.2);
  // Changing tempo must not make the reported position jump.
  EXPECT_NEAR(engine.positionFrames(), before, 1);  // no jump while it changes
  // Heard at the new tempo once the kept old sound and the crossfade are through.
  const int changeover =
      AudioEngine::kCarryFrames + AudioEngine::kBlockFrames + AudioEngine::kFadeFrames;
  play(engine, changeover);
  const double from = engine.positionFrames();
  play(engine, 4410);
  // Over 4410 output frames the position must advance 1.2 source frames per frame.
  EXPECT_NEAR((engine.positionFrames() - from) / 4410, 1.2, 0.005);

  // Back to 1: the sound is again exactly the decoded sound.
  engine.setTempo(1.0);
  play(engine, changeover);
  const auto at = static_cast<std::size_t>(engine.positionFrames());
  const std::vector<float> exact = play(engine, 2048);
  // After returning to tempo 1, the output again equals the source samples at the current
  // position.
  EXPECT_TRUE(std::equal(exact.begin(), exact.end(), s.samples.begin() + 2 * at));

  // The tone applies as the sound goes out: at once.
  AudioEngine toned(std::make_unique<CardOutput>());
  toned.load(std::make_unique<MemorySource>(tone(1000, 3.0, 0.1)));
  toned.play();
  play(toned, 4410);
  // An equalizer change applies as the sound goes out, unlike a tempo change.
  toned.setEqBand(1, {1000, 2.5f, 10});
  const std::vector<float> louder = play(toned, 4410);
  // The boost is measured from the middle of the next 4410 frames, well before any changeover
  // period.
  EXPECT_NEAR(db(rms(louder.data() + 2 * 2205, 2205) / (0.1 / std::sqrt(2.0))), 10.0, 1.0);
}

TEST(AudioEngine, AFailedOutputIsLost) {
  auto card = std::make_unique<CardOutput>();
  CardOutput* output = card.get();
  AudioEngine engine(std::move(card));
  // Before start there is no output to lose.
  EXPECT_FALSE(engine.outputLost());  // not started: nothing to lose
  ASSERT_TRUE(engine.start());
  EXPECT_FALSE(engine.outputLost());
  output->broken = true;
  EXPECT_TRUE(engine.outputLost());
  output->broken = false;
  // restart brings the output back once failed clears.
  EXPECT_TRUE(engine.restart());
  EXPECT_FALSE(engine.outputLost());
}

TEST(OutputWatch, AnOutputSilentForTwoSecondsIsLostButASleepingMachineIsNot) {
  using std::chrono::milliseconds;
  OutputWatch watch;
  // 19 × 100 ms is 1.9 s of silence, still short of the 2 s limit.
  for (int i = 0; i < 19; ++i) watch.elapsed(milliseconds(100));
  EXPECT_FALSE(watch.lost());
  // With the gap capped at 100 ms, the total is exactly 2.0 s, which still does not count as lost.
  watch.elapsed(milliseconds(200));  // counted as 100 at most
  EXPECT_FALSE(watch.lost());
  // 2.003 s is past the limit.
  watch.elapsed(milliseconds(3));
  EXPECT_TRUE(watch.lost());
  // A rendered call clears the lost state.
  watch.rendered();
  EXPECT_FALSE(watch.lost());
  watch.elapsed(std::chrono::hours(1));  // the machine slept
  EXPECT_FALSE(watch.lost());
}
