#pragma once

#include <functional>

#include <QString>

namespace kestra::demo {

// A data directory a newcomer can run a whole session on: settings with
// nicknames, captions, colours and programmers, and two databases of dances
// whose music the program makes up itself and writes in several formats.
class DemoCollection {
 public:
  // The demo's own folder beside the user's data folder.
  static QString defaultDirectory();
  // While the music is made, on the calling thread every few hundredths of a
  // second: the file being written and how many of `total` are done.
  using Progress = std::function<void(const QString& making, int done, int total)>;

  // Creates the collection in `dir` unless it already holds one; false when
  // it cannot be written. The music files are made on every core at once.
  static bool ensure(const QString& dir, const Progress& progress = {});
};

}  // namespace kestra::demo
