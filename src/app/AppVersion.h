/*
 * Exposes the build's version numbers, taken from the KESTRA_VERSION_* macros the build must
 * define, and formats them two ways.
 */
#pragma once

#include <QString>

namespace kestra::app_version {

inline constexpr int kMajor = KESTRA_VERSION_MAJOR;
inline constexpr int kMinor = KESTRA_VERSION_MINOR;
inline constexpr int kRevision = KESTRA_VERSION_PATCH;

// "1.0 (0)", as the title shows it.
inline QString titleText() {
  return QStringLiteral("%1.%2 (%3)").arg(kMajor).arg(kMinor).arg(kRevision);
}
// "1.0.0", for --version.
inline QString dotted() {
  return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

}  // namespace kestra::app_version
