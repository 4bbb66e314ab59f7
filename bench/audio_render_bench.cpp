// Offline render throughput of a 3-minute MP3 through decode, tempo 1.1,
// the three equalizer bands and reverb, beside the ffmpeg command line
// doing comparable work on the same file; and the time to probe the length
// of 500 short MP3 files in-process, beside running ffprobe on each.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "playback/engine/AudioEngine.h"
#include "playback/engine/FfmpegSource.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/SourceFactory.h"

using namespace kestra::audio;

namespace {

// Writes a 16-bit stereo PCM WAV by hand: the header, then eight notes stepping every quarter
// second, each with its second harmonic and a little Gaussian noise, the same sample in both
// channels.
void writeMusicLikeWav(const QString& path, double seconds) {
  const int rate = 44100;
  // Frames, not samples: 180 s gives 7,938,000.
  const long long n = std::llround(seconds * rate);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  // Four bytes a frame (two channels of two bytes); 180 s gives 31,752,000 data bytes.
  const quint32 bytes = static_cast<quint32>(n * 4);
  f.write("RIFF");
  // The RIFF size counts everything after this field: the 36 bytes of header that follow plus the
  // data.
  out << quint32(36 + bytes);
  f.write("WAVEfmt ");
  // Format chunk of 16 bytes: PCM (1), 2 channels, the rate, rate * 4 bytes a second, 4-byte
  // frames, 16 bits.
  out << quint32(16) << quint16(1) << quint16(2) << quint32(rate) << quint32(rate * 4) << quint16(4)
      << quint16(16);
  f.write("data");
  out << bytes;
  std::mt19937 rng(1);
  std::normal_distribution<double> noise(0, 0.02);
  const double notes[] = {220, 247, 262, 294, 330, 349, 392, 440};
  for (long long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // i / 11025 moves to the next note every quarter second and % 8 cycles the eight notes.
    const double hz = notes[(i / (rate / 4)) % 8];
    const double v = 0.3 * std::sin(2 * std::numbers::pi * hz * t) +
                     0.15 * std::sin(2 * std::numbers::pi * 2 * hz * t) + noise(rng);
    // Clamping before scaling keeps the noise peaks inside the qint16 range.
    const qint16 s = static_cast<qint16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    out << s << s;
  }
}

// True only if the program ends within 600000 ms with exit code 0.
bool run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(600000) && p.exitCode() == 0;
}

// Seconds from load to the end of playback; frames are counted in whole blocks of 4096, so the
// count may pass the real output by less than one block.
double renderOurs(const QString& mp3, FrameCount* framesOut) {
  // The loop below pulls this output by hand, so the engine renders as fast as it can instead of
  // at device speed.
  auto output = std::make_unique<ManualOutput>();
  ManualOutput* manual = output.get();
  AudioEngine engine(std::move(output));
  engine.start();
  QElapsedTimer timer;
  timer.start();
  engine.load(FfmpegSource::open(mp3));
  engine.setTempo(1.1);
  // The three bands match the ffmpeg equalizer filters below: 350, 1000 and 5000 Hz, width 2.5,
  // gains 5, -3 and 4.
  engine.setEqBand(0, {350, 2.5f, 5});
  engine.setEqBand(1, {1000, 2.5f, -3});
  engine.setEqBand(2, {5000, 2.5f, 4});
  Freeverb::Params reverb;
  reverb.wetMix = 1.0f;
  engine.setReverb(reverb);
  engine.play();
  // 4096 stereo frames of interleaved floats.
  std::vector<float> buffer(4096 * 2);
  FrameCount frames = 0;
  while (engine.state() == AudioEngine::Playing) {
    manual->pull(buffer.data(), 4096);
    frames += 4096;
  }
  *framesOut = frames;
  return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString wav = dir.filePath("music.wav"), mp3 = dir.filePath("music.mp3");
  const double seconds = 180;
  writeMusicLikeWav(wav, seconds);
  if (!run("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-i", wav, "-c:a", "libmp3lame",
                      "-b:a", "192k", mp3})) {
    std::fprintf(stderr, "the ffmpeg command line is needed (scripts/setup installs it)\n");
    return 1;
  }
  SourceFactory sources;  // quiets the libraries' logging

  // Our chain, best of three.
  double ours = 1e9;
  FrameCount rendered = 0;
  // Best of three: the minimum.
  for (int i = 0; i < 3; ++i) ours = std::min(ours, renderOurs(mp3, &rendered));

  double theirs = 1e9;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer timer;
    timer.start();
    // Output goes to the null muxer, so the ffmpeg time holds no file writing.
    run("ffmpeg", {"-nostdin", "-loglevel", "error", "-i", mp3, "-af",
                   "atempo=1.1,equalizer=f=350:t=o:w=2.5:g=5,equalizer=f=1000:t=o:w=2.5:g=-3,"
                   "equalizer=f=5000:t=o:w=2.5:g=4,aecho=0.8:0.88:60:0.4",
                   "-f", "null", "-"});
    theirs = std::min(theirs, timer.nsecsElapsed() / 1e9);
  }

  std::printf("render of a %.0f s MP3 (decode, tempo 1.1, 3 EQ bands, reverb):\n", seconds);
  // The real-time factor is the track length over the render time, e.g. 180 s in 0.5 s is 360x.
  std::printf("  ours         : %7.3f s = %6.0fx real time (%lld frames out)\n", ours, seconds / ours,
              static_cast<long long>(rendered));
  std::printf("  ffmpeg chain : %7.3f s = %6.0fx real time (atempo, 3 x equalizer, aecho)\n", theirs,
              seconds / theirs);

  // Probing lengths.
  const int files = 500;
  const QString shortWav = dir.filePath("short.wav");
  // One 5-second clip, encoded once and copied 500 times.
  writeMusicLikeWav(shortWav, 5);
  const QString shortMp3 = dir.filePath("short.mp3");
  run("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-i", shortWav, "-c:a", "libmp3lame",
                 "-b:a", "128k", shortMp3});
  QDir().mkpath(dir.filePath("probe"));
  QStringList paths;
  for (int i = 0; i < files; ++i) {
    const QString p = dir.filePath(QString("probe/%1.mp3").arg(i));
    QFile::copy(shortMp3, p);
    paths << p;
  }
  QElapsedTimer timer;
  timer.start();
  double total = 0;
  for (const QString& p : paths) {
    auto source = FfmpegSource::open(p);
    // A file that fails to open adds nothing to the total.
    if (source) total += source->lengthFrames();
  }
  const double probeOurs = timer.nsecsElapsed() / 1e9;
  timer.restart();
  for (const QString& p : paths)
    run("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", p});
  const double probeTheirs = timer.nsecsElapsed() / 1e9;
  std::printf("length of %d MP3 files of 5 s:\n", files);
  std::printf("  in-process   : %7.3f s (%.2f ms a file; %.3f s each, exact)\n", probeOurs,
              probeOurs * 1000 / files, total / files / 44100);
  std::printf("  ffprobe each : %7.3f s (%.2f ms a file)\n", probeTheirs, probeTheirs * 1000 / files);
  return 0;
}
