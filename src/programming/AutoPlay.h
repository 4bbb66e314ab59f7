#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kestra {

class DanceLookup;
class Dialogs;
class NoticeBoard;
class PlayedLog;
class Playlist;
class ProgramQueue;

// "A&utoPlay this playlist": copies the playlist into the Program queue,
// either in place of what the queue holds or after it (dropping repeated
// dances), skipping and reporting the entries that name no loaded dance.
class AutoPlay {
 public:
  enum class Mode { Clear, Append };
  static inline const QString kMissingFile = QStringLiteral("missing.playlist.dances.txt");

  AutoPlay(QString dataDir, ProgramQueue& queue, const PlayedLog& played, const DanceLookup& lookup,
           NoticeBoard& notices, Dialogs& dialogs);

  // Loads the playlist into the queue; without a mode given, a queue that
  // holds entries makes the three-button question ask. False when nothing
  // was loaded (an empty playlist, Cancel).
  bool run(Playlist& playlist, std::optional<Mode> mode = std::nullopt);

  // The queue's limit reached, and what did not fit (when not empty).
  static QString limitNotice(const QString& notAdded);

  // The names the last run could not copy.
  const QStringList& missing() const { return m_missing; }

 private:
  std::optional<Mode> askMode();
  // True for a marker or a loaded dance; any other text is reported.
  bool checkDanceInDb(const QString& name);
  QString missingNotice();

  QString m_dir;
  ProgramQueue& m_queue;
  const PlayedLog& m_played;
  const DanceLookup& m_lookup;
  NoticeBoard& m_notices;
  Dialogs& m_dialogs;
  QStringList m_missing;
};

}  // namespace kestra
