#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestra::test {

// Signals and files for the audio tests: generated here, converted to the
// other formats with the ffmpeg command line.
struct Signal {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;  // interleaved
  long long frames() const { return static_cast<long long>(samples.size()) / channels; }
};

inline Signal tone(double hz, double seconds, double amplitude = 0.5, int rate = 44100) {
  Signal s;
  s.rate = rate;
  const long long n = std::llround(seconds * rate);
  s.samples.resize(static_cast<std::size_t>(n) * 2);
  for (long long i = 0; i < n; ++i) {
    const float v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
    s.samples[2 * i] = s.samples[2 * i + 1] = v;
  }
  return s;
}

// A chirp with a little noise: no two stretches look alike, so an offset
// is found by correlation without doubt.
inline Signal chirpNoise(double seconds, int rate = 44100) {
  Signal s;
  s.rate = rate;
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
  const long long n = std::llround(seconds * rate);
  s.samples.resize(static_cast<std::size_t>(n) * 2);
  for (long long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double phase = 2 * std::numbers::pi * (200 * t + 150 * t * t);
    s.samples[2 * i] = static_cast<float>(0.4 * std::sin(phase)) + noise(rng);
    s.samples[2 * i + 1] = static_cast<float>(0.4 * std::cos(phase)) + noise(rng);
  }
  return s;
}

inline Signal silence(double seconds, int rate = 44100) {
  Signal s;
  s.rate = rate;
  s.samples.assign(static_cast<std::size_t>(std::llround(seconds * rate)) * 2, 0.0f);
  return s;
}

inline Signal concat(const Signal& a, const Signal& b) {
  Signal s = a;
  s.samples.insert(s.samples.end(), b.samples.begin(), b.samples.end());
  return s;
}

// 16-bit PCM WAV.
inline bool writeWav(const QString& path, const Signal& s) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  const quint32 dataBytes = static_cast<quint32>(s.samples.size() * 2);
  f.write("RIFF");
  out << quint32(36 + dataBytes);
  f.write("WAVEfmt ");
  out << quint32(16) << quint16(1) << quint16(s.channels) << quint32(s.rate)
      << quint32(s.rate * s.channels * 2) << quint16(s.channels * 2) << quint16(16);
  f.write("data");
  out << dataBytes;
  for (float v : s.samples)
    out << static_cast<qint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
  return true;
}

// Converts a file with the ffmpeg command line; false if that fails.
inline bool ffmpegConvert(const QString& from, const QString& to, const QStringList& codecArgs) {
  QProcess p;
  p.start("ffmpeg", QStringList{"-nostdin", "-y", "-loglevel", "error", "-i", from} + codecArgs +
                        QStringList{to});
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline double rms(const float* interleaved, long long frames, int channel = 0) {
  if (frames <= 0) return 0;
  double sum = 0;
  for (long long i = 0; i < frames; ++i) sum += interleaved[2 * i + channel] * interleaved[2 * i + channel];
  return std::sqrt(sum / frames);
}

// The frequency of a steady tone, from its zero crossings (interpolated).
inline double toneFrequency(const float* interleaved, long long frames, int rate = 44100) {
  double first = -1, last = -1;
  int crossings = 0;
  for (long long i = 1; i < frames; ++i) {
    const float a = interleaved[2 * (i - 1)], b = interleaved[2 * i];
    if (a < 0 && b >= 0) {
      const double at = (i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * rate / (last - first);
}

// The fundamental of a periodic sound with overtones, by autocorrelation.
inline double pitch(const float* interleaved, long long frames, int rate = 44100) {
  const int minLag = rate / 2000, maxLag = rate / 80;
  int bestLag = minLag;
  double best = -1e300;
  std::vector<double> acf(static_cast<std::size_t>(maxLag + 2), 0.0);
  for (int lag = minLag; lag <= maxLag + 1; ++lag) {
    double sum = 0;
    for (long long i = 0; i + lag < frames; ++i) sum += interleaved[2 * i] * interleaved[2 * (i + lag)];
    acf[static_cast<std::size_t>(lag)] = sum;
  }
  // The first strong peak is the period (later peaks are its multiples).
  double top = 0;
  for (int lag = minLag; lag <= maxLag; ++lag) top = std::max(top, acf[static_cast<std::size_t>(lag)]);
  for (int lag = minLag + 1; lag <= maxLag; ++lag) {
    const double v = acf[static_cast<std::size_t>(lag)];
    if (v > 0.9 * top && v >= acf[static_cast<std::size_t>(lag - 1)] &&
        v >= acf[static_cast<std::size_t>(lag + 1)]) {
      bestLag = lag;
      best = v;
      break;
    }
  }
  if (best == -1e300) return 0;
  // Parabolic interpolation around the peak.
  const double a = acf[static_cast<std::size_t>(bestLag - 1)], b = acf[static_cast<std::size_t>(bestLag)],
               c = acf[static_cast<std::size_t>(bestLag + 1)];
  const double shift = (a - c) / (2 * (a - 2 * b + c));
  return rate / (bestLag + (std::isfinite(shift) ? shift : 0));
}

inline double db(double ratio) { return 20 * std::log10(ratio); }

// Where `probe` sits in `reference` (frames), searching around `guess`.
inline long long bestOffset(const std::vector<float>& reference, const float* probe,
                            long long probeFrames, long long guess, long long radius) {
  long long best = guess;
  double bestScore = -1e300;
  const long long refFrames = static_cast<long long>(reference.size()) / 2;
  for (long long off = std::max(0LL, guess - radius); off <= guess + radius; ++off) {
    if (off + probeFrames > refFrames) break;
    double dot = 0, a2 = 0, b2 = 0;
    for (long long i = 0; i < probeFrames; ++i) {
      const double a = reference[2 * (off + i)], b = probe[2 * i];
      dot += a * b;
      a2 += a * a;
      b2 += b * b;
    }
    const double score = dot / std::sqrt(a2 * b2 + 1e-12);
    if (score > bestScore) {
      bestScore = score;
      best = off;
    }
  }
  return best;
}

}  // namespace kestra::test

namespace kestra::test {

// A four-channel ProTracker module that plays one looped one-cycle sine
// sample at period 214 for one pattern (64 rows, speed 6): 7.68 s of a tone
// at 7093789.2 / (2 x 214) / 32 = 517.95 Hz on the left channel.
inline QByteArray protrackerModule() {
  QByteArray mod(20, '\0');
  mod.replace(0, 9, "kestratst");
  for (int s = 0; s < 31; ++s) {
    QByteArray header(30, '\0');
    if (s == 0) {
      header.replace(0, 4, "sine");
      header[22] = 0;
      header[23] = 16;  // 16 words = 32 bytes
      header[24] = 0;   // finetune
      header[25] = 64;  // volume
      header[26] = 0;
      header[27] = 0;  // loop start
      header[28] = 0;
      header[29] = 16;  // loop length in words
    } else {
      header[29] = 1;
    }
    mod += header;
  }
  mod += char(1);    // song length
  mod += char(127);  // restart
  mod += QByteArray(128, '\0');
  mod += "M.K.";
  QByteArray pattern(1024, '\0');
  // Row 0, channel 0: sample 1, period 214.
  pattern[0] = static_cast<char>(((1 & 0xF0)) | ((214 >> 8) & 0x0F));
  pattern[1] = static_cast<char>(214 & 0xFF);
  pattern[2] = static_cast<char>((1 & 0x0F) << 4);
  pattern[3] = 0;
  mod += pattern;
  for (int i = 0; i < 32; ++i)
    mod += static_cast<char>(std::lround(100 * std::sin(2 * std::numbers::pi * i / 32)));
  return mod;
}

// A Standard MIDI File: a flute holding A4 (440 Hz) for exactly one second.
inline QByteArray midiFile() {
  QByteArray track;
  auto bytes = [&](std::initializer_list<int> b) {
    for (int v : b) track += static_cast<char>(v);
  };
  bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // tempo 500000 us per quarter
  bytes({0x00, 0xC0, 73});                             // program: flute
  bytes({0x00, 0x90, 69, 100});                        // A4 on
  bytes({0x87, 0x40, 0x80, 69, 0});                    // 960 ticks later: off
  bytes({0x00, 0xFF, 0x2F, 0x00});                     // end of track
  QByteArray smf("MThd");
  smf += QByteArray::fromHex("00000006" "0000" "0001" "01E0");
  smf += "MTrk";
  const quint32 n = static_cast<quint32>(track.size());
  smf += static_cast<char>(n >> 24);
  smf += static_cast<char>(n >> 16);
  smf += static_cast<char>(n >> 8);
  smf += static_cast<char>(n);
  return smf + track;
}

}  // namespace kestra::test
