#pragma once

#include <QString>

namespace kestra {

// Where every data file lives (the original's "program's directory"):
// the --data-dir option when given; else the executable's directory when
// it holds "kestra_player.ini" (a portable install); else the user's data
// folder, ~/.local/share/kestra-player by default.
struct DataDirectory {
  // Returns the chosen directory, created when missing; empty on failure.
  static QString resolve(const QString& optionValue, const QString& executableDir);
  // The per-user location without creating it.
  static QString userDefault();
};

}  // namespace kestra
