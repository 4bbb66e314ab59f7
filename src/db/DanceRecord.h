#pragma once

#include <QString>
#include <cstdint>

#include "core/DateStamp.h"

namespace kestra {

// One dance: a music file plus what the Selector filters on, what the
// player applies and what the history keeps. Stored fields are listed in
// the order they stand in a database line.
struct DanceRecord {
  QString fileName;
  QString folder;
  double speedFactor = 0;
  std::int16_t volume = 0;
  double durationSeconds = 0;
  QString country;
  std::uint8_t complexity = 0;
  std::uint8_t danceType = 0;
  std::uint8_t energy = 0;
  DateStamp lastPlayed;
  QString choreographer;
  std::int16_t yearReleased = 0;
  std::uint8_t style = 0;
  DateStamp lastTaught;
  std::uint8_t repertoireMask = 0;
  std::uint8_t preferred = 0;
  QString comment;
  QString displayName;

  // Run-time only.
  bool crossedOut = false;       // played or marked during this session
  bool matchesSelector = false;  // passes the Selector's category filters
  QString videoPath;             // never filled in this version

  // The music file's full path: folder, the native separator, file name.
  QString fullPath() const;

  bool operator==(const DanceRecord&) const = default;
};

}  // namespace kestra
