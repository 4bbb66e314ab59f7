#pragma once

#include <QStringList>

namespace kestra {

// The start-up check that the audio engine can run: one line per problem
// found (a missing decoder, no output device, ...), none when all is well.
class AudioEngineCheck {
 public:
  virtual ~AudioEngineCheck() = default;
  virtual QStringList problems() = 0;
};

}  // namespace kestra
