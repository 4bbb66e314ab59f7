// Writes arbitrary bytes as a music file under each name the player takes,
// opens it as the player does, decodes it to the end and seeks about. The
// contract checked besides "no crash": a source that opens yields exactly
// its length in frames, and a seek lands where it was asked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "playback/engine/AudioFormat.h"
#include "playback/engine/SourceFactory.h"

namespace {

using kestra::audio::AudioSource;
using kestra::audio::FrameCount;

// Longer sounds are decoded at both ends only: a made-up file may claim
// hours (a MIDI file's tempo, an AIFF header).
constexpr FrameCount kWhole = 10 * kestra::audio::kSampleRate;

void check(bool holds) {
  if (!holds) std::abort();
}

FrameCount readUpTo(AudioSource& source, FrameCount frames) {
  std::vector<float> chunk(4096 * kestra::audio::kChannels);
  FrameCount total = 0;
  while (total < frames) {
    const FrameCount got = source.read(chunk.data(), std::min<FrameCount>(4096, frames - total));
    check(got >= 0 && got <= 4096);
    if (got == 0) break;
    total += got;
  }
  return total;
}

void exercise(AudioSource& source) {
  const FrameCount length = source.lengthFrames();
  check(length > 0);
  if (length <= kWhole) {
    check(readUpTo(source, length + 1) == length);
  } else {
    check(readUpTo(source, kWhole / 2) == kWhole / 2);
    if (!source.seek(length - kWhole / 2)) return;
    check(readUpTo(source, length) == kWhole / 2);
  }
  check(source.position() == length);
  for (FrameCount at : {length / 2, FrameCount{0}, length / 3, length - 1, length, length + 100}) {
    if (!source.seek(at)) continue;
    const FrameCount landed = std::clamp<FrameCount>(at, 0, length);
    check(source.position() == landed);
    check(readUpTo(source, 2048) == std::min<FrameCount>(2048, length - landed));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  static const kestra::audio::SourceFactory sources;
  static const char* const extensions[] = {"mp3", "mp2", "wav", "aif", "aiff", "aifc", "au",
                                           "snd", "mid", "wm",  "wma", "asf", "m4a"};
  for (const char* extension : extensions) {
    const QString path =
        QDir(dir.path()).filePath(QStringLiteral("dance.") + QLatin1String(extension));
    {
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
      file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    if (auto source = sources.open(path)) exercise(*source);
  }
  return 0;
}
