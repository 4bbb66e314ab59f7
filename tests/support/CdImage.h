#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <QFile>
#include <QString>
#include <QTextStream>

namespace kestra::test {

// A BIN/CUE disc image made by the test: raw 16-bit little-endian stereo
// sectors (588 frames each) of sine tones, and the CUE text naming them.
// A data track (zeros, MODE1/2352) can stand first, as on a mixed-mode disc.
struct CdImageTrack {
  double hz = 440;
  long long sectors = 75;  // 75 a second
  bool data = false;
};

// The sample of a tone track at a frame, as the image holds it.
inline std::int16_t cdSample(double hz, long long frame) {
  return static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * hz * static_cast<double>(frame) / 44100.0)));
}

// Writes "<name>.bin" and "<name>.cue" into `folder`; returns the .cue path.
inline QString writeCdImage(const QString& folder, const std::vector<CdImageTrack>& tracks,
                            const QString& name = QStringLiteral("disc")) {
  QFile bin(folder + "/" + name + ".bin");
  if (!bin.open(QIODevice::WriteOnly)) return {};
  QString cue;
  QTextStream out(&cue);
  out << "FILE \"" << name << ".bin\" BINARY\n";
  long long at = 0;
  std::vector<char> sector(2352);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const CdImageTrack& tr = tracks[t];
    out << "  TRACK " << QString("%1").arg(t + 1, 2, 10, QChar('0'))
        << (tr.data ? " MODE1/2352\n" : " AUDIO\n");
    out << "    INDEX 01 " << QString("%1:%2:%3")
                                   .arg(at / 75 / 60, 2, 10, QChar('0'))
                                   .arg(at / 75 % 60, 2, 10, QChar('0'))
                                   .arg(at % 75, 2, 10, QChar('0'))
        << "\n";
    for (long long s = 0; s < tr.sectors; ++s) {
      for (int f = 0; f < 588; ++f) {
        const std::int16_t v = tr.data ? 0 : cdSample(tr.hz, s * 588 + f);
        const auto u = static_cast<std::uint16_t>(v);
        for (int c = 0; c < 2; ++c) {
          sector[static_cast<std::size_t>(4 * f + 2 * c)] = static_cast<char>(u & 0xFF);
          sector[static_cast<std::size_t>(4 * f + 2 * c + 1)] = static_cast<char>(u >> 8);
        }
      }
      bin.write(sector.data(), 2352);
    }
    at += tr.sectors;
  }
  out.flush();
  QFile cueFile(folder + "/" + name + ".cue");
  if (!cueFile.open(QIODevice::WriteOnly)) return {};
  cueFile.write(cue.toLatin1());
  return cueFile.fileName();
}

}  // namespace kestra::test
