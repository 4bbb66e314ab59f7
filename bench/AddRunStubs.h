#pragma once

// What an adding run needs, at no cost: the benchmarks time the run itself.
#include <QString>

#include "maintenance/FolderAddRun.h"
#include "playback/LengthProbe.h"

namespace kestra::bench {

// Every file one second long: the run without its probes.
class InstantProbe : public LengthProbe {
 public:
  double lengthSeconds(const QString&) const override { return 1.0; }
};

// A progress window that never cancels.
struct Busy : AddRunHost {
  bool keepGoing(const AddProgress&) override { return true; }
};

}  // namespace kestra::bench
