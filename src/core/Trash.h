#pragma once

#include <QString>

namespace kestra::trash {

// Moves a file into the desktop's trash, where the user can take it back.
// False when it could not go there; the file is then where it was (or, if
// even that failed, at `strayPath`). Nothing is ever deleted for good.
struct Result {
  bool trashed = false;
  QString strayPath;
};
Result moveToTrash(const QString& path);

}  // namespace kestra::trash
