#pragma once

#include <QString>

namespace kestra {

class Session;

// Renames a dance's music file or moves it to another folder, with every
// record of that file (a dance and its synonyms) following in one step.
// The file is renamed by one file-system rename that never replaces an
// existing file; the player and the sequence follow a file they hold.
class RenameMove {
 public:
  enum class OpenResult { Opened, Playing, Missing };
  enum class Result { Renamed, Unchanged, TargetExists, Failed, Missing };

  explicit RenameMove(Session& session) : m_session(session) {}

  // The window opens for the dance at `index` of the table: refused while
  // its file plays or is paused, and when the file cannot be found.
  OpenResult open(int index);
  const QString& oldFileName() const { return m_fileName; }
  const QString& oldFolder() const { return m_folder; }
  QString oldPath() const;

  // "&Make this change": the file goes to `folder` under `fileName`.
  Result apply(const QString& folder, const QString& fileName);

 private:
  bool heldByPlayer(const QString& path) const;
  void reportUnreachable(const QString& message, const QString& path);

  Session& m_session;
  QString m_fileName;
  QString m_folder;
};

}  // namespace kestra
