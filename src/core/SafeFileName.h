#pragma once

#include <QString>

namespace kestra::safe_file_name {

// The path of `name` + `suffix` directly inside `folder`, or an empty
// string when the name cannot be such a file: empty or blank, "." or "..",
// a "/" or "\" (a folder step on one system or the other), a control
// character. Names come from the settings and the database (a programmer,
// a dance), so they must never reach another folder.
QString inFolder(const QString& folder, const QString& name, const QString& suffix);

}  // namespace kestra::safe_file_name
