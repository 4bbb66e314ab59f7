#pragma once

#include <QString>

namespace kestra::demo {

// A data directory a newcomer can run a whole session on: settings with
// nicknames, captions, colours and programmers, and two databases of dances
// whose music the program makes up itself and writes in several formats.
class DemoCollection {
 public:
  // The demo's own folder beside the user's data folder.
  static QString defaultDirectory();
  // Creates the collection in `dir` unless it already holds one; false when
  // it cannot be written.
  static bool ensure(const QString& dir);
};

}  // namespace kestra::demo
