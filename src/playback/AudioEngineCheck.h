#pragma once

#include <QStringList>

namespace kestra {

// The start-up check that the audio engine can run: its decoders are there
// and its output device opens.
class AudioEngineCheck {
 public:
  virtual ~AudioEngineCheck() = default;
  // One line per missing piece (a decoder, the soundfont); none when all is well.
  virtual QStringList problems() = 0;
  // Opens the output device; false when it cannot be used.
  virtual bool startOutput() = 0;
};

}  // namespace kestra
