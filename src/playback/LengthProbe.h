#pragma once

#include <QString>

namespace kestra {

// Measures how long a music file plays, through a decoder of its own: the
// dance player and whatever the sequencer has loaded stay untouched, so a
// probe may run while a dance plays. Implementations are safe to call from
// several threads at once.
class LengthProbe {
 public:
  virtual ~LengthProbe() = default;
  // Seconds, exact to the frame; -1 when no decoder takes the file.
  virtual double lengthSeconds(const QString& path) const = 0;
};

}  // namespace kestra
