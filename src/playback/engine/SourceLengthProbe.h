#pragma once

#include "playback/LengthProbe.h"

namespace kestra::audio {

class SourceFactory;

// Measures a file with a decoder of its own, as the player would open it:
// the length is the one the player reports for the same file.
class SourceLengthProbe : public LengthProbe {
 public:
  explicit SourceLengthProbe(const SourceFactory& sources) : m_sources(sources) {}
  double lengthSeconds(const QString& path) const override;

 private:
  const SourceFactory& m_sources;
};

}  // namespace kestra::audio
