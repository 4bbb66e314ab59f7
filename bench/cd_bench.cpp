// The CD source on a BIN/CUE image of one 74-minute track: opening it with
// its length (from the table of contents), and a seek to 80 % with the
// first sector read there. The image is a sparse file of silence, so the
// figures are the libraries' and ours, not the disk's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "playback/engine/CdSource.h"
#include "Timing.h"

using namespace kestra::audio;

namespace {

using kestra::bench::Clock;
using kestra::bench::median;
using kestra::bench::msSince;

}  // namespace

int main() {
  QTemporaryDir dir;
  const long long sectors = 74LL * 60 * 75;
  QFile bin(dir.filePath(QStringLiteral("disc.bin")));
  if (!bin.open(QIODevice::WriteOnly) || !bin.resize(sectors * 2352)) return 1;
  bin.close();
  QFile cue(dir.filePath(QStringLiteral("disc.cue")));
  if (!cue.open(QIODevice::WriteOnly)) return 1;
  cue.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  cue.close();

  std::vector<double> opens, seeks;
  std::vector<float> buffer(2 * 588);
  long long frames = 0;
  for (int run = 0; run < 9; ++run) {
    auto start = Clock::now();
    auto source = CdSource::open(cue.fileName(), 1);
    if (!source) return 1;
    frames = source->lengthFrames();
    opens.push_back(msSince(start));
    start = Clock::now();
    source->seek(frames * 8 / 10);
    source->read(buffer.data(), 588);
    seeks.push_back(msSince(start));
  }
  std::printf("74-minute track: %lld frames (%.1f min)\n", frames, frames / 44100.0 / 60);
  std::printf("open + length (target < 50 ms)      : %6.2f ms median, %6.2f ms first\n", median(opens), opens.front());
  std::printf("seek to 80 %% + first read (< 50 ms) : %6.2f ms median, %6.2f ms first\n", median(seeks), seeks.front());
  return 0;
}
