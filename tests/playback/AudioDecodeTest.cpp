/*
 * Tests decoding across the supported file types by generating fixtures with ffmpeg and reading
 * them back through the sources. A 2 s 440 Hz tone and a 6 s chirp noise are written as WAV once
 * per suite and converted to each format in the table. The tests check length, frequency, level,
 * resampling to 44100 Hz stereo, tracker and MIDI files, seek accuracy, damaged files, and streams
 * whose channel count or rate changes midway.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "playback/engine/AudioFormat.h"
#include "playback/engine/FfmpegSource.h"
#include "playback/engine/MidiSource.h"
#include "playback/engine/SourceFactory.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::audio;
using namespace kestra::test;

namespace {

// Drains a source in 4096-frame chunks of interleaved stereo floats until read returns 0, keeping
// only the got * 2 floats actually written.
std::vector<float> readAll(AudioSource& source) {
  std::vector<float> all;
  std::vector<float> chunk(4096 * 2);
  while (true) {
    const FrameCount got = source.read(chunk.data(), 4096);
    if (got == 0) break;
    all.insert(all.end(), chunk.begin(), chunk.begin() + got * 2);
  }
  return all;
}

struct Format {
  const char* ext;
  QStringList args;
  // When false, the decoded length may differ from the original by up to one 4096-frame block.
  bool exactLength;  // gapless information or plain PCM
};

const std::vector<Format>& formats() {
  static const std::vector<Format> list = {
      {"wav", {"-c:a", "pcm_s16le"}, true},
      {"mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}, true},
      {"mp2", {"-c:a", "mp2", "-b:a", "192k"}, false},
      {"aif", {"-c:a", "pcm_s16be"}, true},
      {"aiff", {"-c:a", "pcm_s16be"}, true},
      {"aifc", {"-c:a", "pcm_s16be"}, true},
      {"au", {"-c:a", "pcm_s16be"}, true},
      {"snd", {"-f", "au", "-c:a", "pcm_s16be"}, true},
      {"wma", {"-c:a", "wmav2", "-b:a", "128k"}, false},
      {"asf", {"-f", "asf", "-c:a", "wmav2", "-b:a", "128k"}, false},
      {"m4a", {"-c:a", "aac", "-b:a", "160k"}, true},
  };
  return list;
}

// One folder of fixtures shared by the tests of this file.
class AudioFiles : public ::testing::Test {
 protected:
  // Every fixture file is built once for the whole suite; a failed conversion reports the
  // extension that failed.
  static void SetUpTestSuite() {
    dir = new TempDir;
    ASSERT_TRUE(writeWav(dir->file("tone-source.wav"), tone(440, 2.0)));
    ASSERT_TRUE(writeWav(dir->file("chirp-source.wav"), chirpNoise(6.0)));
    for (const Format& f : formats()) {
      ASSERT_TRUE(ffmpegConvert(dir->file("tone-source.wav"), dir->file(QString("tone.") + f.ext),
                                f.args))
          << f.ext;
      ASSERT_TRUE(ffmpegConvert(dir->file("chirp-source.wav"),
                                dir->file(QString("chirp.") + f.ext), f.args))
          << f.ext;
    }
  }
  static void TearDownTestSuite() { delete dir; }
  static TempDir* dir;
};
TempDir* AudioFiles::dir = nullptr;

}  // namespace

TEST_F(AudioFiles, EveryFormatDecodesToItsLengthAndItsTone) {
  // 88200 frames is the 2 s tone at 44100 Hz.
  const FrameCount original = 88200;
  for (const Format& f : formats()) {
    auto source = FfmpegSource::open(dir->file(QString("tone.") + f.ext));
    ASSERT_TRUE(source) << f.ext;
    if (f.exactLength)
      EXPECT_EQ(source->lengthFrames(), original) << f.ext;
    else
      EXPECT_NEAR(source->lengthFrames(), original, 4096) << f.ext;
    // Reading everything must yield exactly lengthFrames and leave the position at the end.
    const std::vector<float> all = readAll(*source);
    EXPECT_EQ(static_cast<FrameCount>(all.size() / 2), source->lengthFrames()) << f.ext;
    EXPECT_EQ(source->position(), source->lengthFrames()) << f.ext;
    // A one-second window starting at 0.5 s skips any encoder ramp at the start; 4.4 Hz is 1% of
    // 440.
    const float* middle = all.data() + 2 * 22050;
    EXPECT_NEAR(toneFrequency(middle, 44100), 440.0, 4.4) << f.ext;
    // A sine of peak 0.5 has RMS 0.5/√2, so the ratio should be 0 dB within 1 dB.
    EXPECT_NEAR(db(rms(middle, 44100) / (0.5 / std::sqrt(2.0))), 0.0, 1.0) << f.ext;
  }
}

TEST_F(AudioFiles, OtherRatesAndMonoBecome44100HzStereo) {
  Signal mono48 = tone(1000, 1.5, 0.5, 48000);
  mono48.channels = 1;
  std::vector<float> m;
  // Keeps every other sample, the left channel, to build a mono signal from the stereo tone.
  for (std::size_t i = 0; i < mono48.samples.size(); i += 2) m.push_back(mono48.samples[i]);
  mono48.samples = m;
  ASSERT_TRUE(writeWav(dir->file("mono48.wav"), mono48));
  ASSERT_TRUE(ffmpegConvert(dir->file("mono48.wav"), dir->file("mono48.mp3"),
                            {"-c:a", "libmp3lame", "-b:a", "128k"}));
  for (const char* name : {"mono48.wav", "mono48.mp3"}) {
    auto source = FfmpegSource::open(dir->file(name));
    ASSERT_TRUE(source) << name;
    EXPECT_EQ(source->sourceRate(), 48000);
    // 1.5 s at 48000 Hz is 72000 frames, which becomes 72000 × 44100 / 48000 = 66150 frames at the
    // output rate.
    EXPECT_EQ(source->lengthFrames(), 72000LL * 44100 / 48000) << name;
    const std::vector<float> all = readAll(*source);
    ASSERT_EQ(static_cast<FrameCount>(all.size() / 2), source->lengthFrames());
    EXPECT_NEAR(toneFrequency(all.data() + 2 * 10000, 40000), 1000.0, 10.0) << name;
    // Equal RMS in both channels shows the mono channel is copied to left and right.
    EXPECT_NEAR(rms(all.data() + 2 * 10000, 40000, 1), rms(all.data() + 2 * 10000, 40000, 0), 1e-4);
  }
}

TEST_F(AudioFiles, ATrackerModulePlaysItsSample) {
  QFile f(dir->file("tone.mod"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(protrackerModule());
  f.close();
  auto source = SourceFactory().open(dir->file("tone.mod"));
  ASSERT_TRUE(source);
  // The module is expected to play for about 7.68 s, and its tone is checked within 1%.
  EXPECT_NEAR(source->lengthFrames() / 44100.0, 7.68, 0.05);
  const std::vector<float> all = readAll(*source);
  EXPECT_EQ(static_cast<FrameCount>(all.size() / 2), source->lengthFrames());
  EXPECT_NEAR(toneFrequency(all.data() + 2 * 44100, 88200), 517.95, 5.2);
}

TEST_F(AudioFiles, AMidiFileIsSynthesisedForItsExactLength) {
  QFile f(dir->file("a4.mid"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(midiFile());
  f.close();
  SourceFactory factory;
  // MIDI needs a soundfont to render, so the test is skipped rather than failed when none is
  // found.
  if (factory.soundFont().isEmpty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  auto source = factory.open(dir->file("a4.mid"));
  ASSERT_TRUE(source);
  EXPECT_EQ(source->lengthFrames(), 44100);
  const std::vector<float> all = readAll(*source);
  // One second of stereo is 88200 floats; the window from 0.25 s to 0.75 s must be audible and at
  // A4.
  ASSERT_EQ(all.size(), 88200u);
  EXPECT_GT(rms(all.data() + 2 * 11025, 22050), 0.01);
  EXPECT_NEAR(pitch(all.data() + 2 * 11025, 22050), 440.0, 4.4);
}

TEST_F(AudioFiles, SeekingLandsWithinTenMilliseconds) {
  for (const Format& f : formats()) {
    auto source = FfmpegSource::open(dir->file(QString("chirp.") + f.ext));
    ASSERT_TRUE(source) << f.ext;
    const std::vector<float> reference = readAll(*source);
    for (double seconds : {0.5, 2.345, 4.0, 5.9}) {
      // Seek targets are in frames: 2.345 s rounds to 103415.
      const FrameCount target = std::llround(seconds * 44100);
      ASSERT_TRUE(source->seek(target));
      // The reported position must be exactly the target even when the decoder lands nearby.
      EXPECT_EQ(source->position(), target);
      std::vector<float> probe(2048 * 2);
      ASSERT_EQ(source->read(probe.data(), 2048), 2048) << f.ext;
      // bestOffset locates the probe in the full decode near the target; 441 frames is 10 ms at
      // 44100 Hz.
      const long long found = bestOffset(reference, probe.data(), 2048, target, 2205);
      EXPECT_LE(std::abs(found - target), 441) << f.ext << " at " << seconds;
    }
    // Back to the start gives the start again.
    ASSERT_TRUE(source->seek(0));
    std::vector<float> again(4096 * 2);
    source->read(again.data(), 4096);
    // A seek back to 0 must match the start within 2 frames.
    EXPECT_LE(bestOffset(reference, again.data(), 4096, 0, 2205), 2) << f.ext;
  }
}

TEST_F(AudioFiles, BrokenFilesGiveNoSourceOrAShortOneNeverACrash) {
  // A fixed seed makes the garbage bytes the same on every run.
  std::mt19937 rng(5);
  for (const Format& f : formats()) {
    const QString name = QString("tone.") + f.ext;
    QFile whole(dir->file(name));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QByteArray garbage(4000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());
    // The damage cases are: cut in half, only the first 60 bytes, pure noise, and a third of the
    // file followed by noise.
    const QByteArray variants[] = {bytes.left(bytes.size() / 2), bytes.left(60), garbage,
                                   bytes.left(bytes.size() / 3) + garbage};
    for (const QByteArray& variant : variants) {
      const QString path = dir->file(QString("broken.") + f.ext);
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(variant);
      out.close();
      auto source = SourceFactory().open(path);
      // Refusing the file is allowed; if a source is made, it must be bounded, readable to its
      // stated length and seekable.
      if (!source) continue;
      EXPECT_LE(source->lengthFrames(), 88200 + 4096) << f.ext;
      const std::vector<float> all = readAll(*source);
      EXPECT_EQ(static_cast<FrameCount>(all.size() / 2), source->lengthFrames());
      source->seek(source->lengthFrames() / 2);
      readAll(*source);
    }
  }
}

// Found by the fuzz target: an MP3 stream may change its channels or its
// sample rate from one frame to the next (files joined end to end do).
TEST_F(AudioFiles, AStreamThatChangesChannelsOrRateMidwayPlaysToItsEnd) {
  Signal mono = tone(440, 1.0);
  mono.channels = 1;
  std::vector<float> one;
  // Keeps only the left channel to make the mono fixture.
  for (std::size_t i = 0; i < mono.samples.size(); i += 2) one.push_back(mono.samples[i]);
  mono.samples = one;
  ASSERT_TRUE(writeWav(dir->file("mono.wav"), mono));
  ASSERT_TRUE(writeWav(dir->file("stereo48.wav"), tone(440, 1.0, 0.5, 48000)));
  const QStringList mp3 = {"-c:a", "libmp3lame", "-b:a", "128k"};
  ASSERT_TRUE(ffmpegConvert(dir->file("mono.wav"), dir->file("mono.mp3"), mp3));
  ASSERT_TRUE(ffmpegConvert(dir->file("stereo48.wav"), dir->file("stereo48.mp3"), mp3));
  const auto bytes = [&](const char* name) {
    QFile f(dir->file(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  };
  for (const char* second : {"mono.mp3", "stereo48.mp3"}) {
    QFile joined(dir->file("joined.mp3"));
    ASSERT_TRUE(joined.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // tone.mp3 (2 s, stereo, 44100 Hz) is followed by a 1 s stream whose channels or rate differ.
    joined.write(bytes("tone.mp3") + bytes(second));
    joined.close();
    auto source = SourceFactory().open(dir->file("joined.mp3"));
    ASSERT_TRUE(source) << second;
    // The length must cover more than the first stream's 88200 frames.
    EXPECT_GT(source->lengthFrames(), 88200) << second;
    const std::vector<float> all = readAll(*source);
    EXPECT_EQ(static_cast<FrameCount>(all.size() / 2), source->lengthFrames()) << second;
    EXPECT_NEAR(toneFrequency(all.data() + 2 * 22050, 44100), 440.0, 4.4) << second;
    source->seek(source->lengthFrames() - 22050);
    // A seek to 0.5 s before the end must still give exactly the last 22050 frames.
    EXPECT_EQ(static_cast<FrameCount>(readAll(*source).size() / 2), 22050) << second;
  }
}
