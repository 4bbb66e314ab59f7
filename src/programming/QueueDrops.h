#pragma once

#include <QObject>

#include "programming/DragPayload.h"

namespace kestra {

class DanceDatabase;
class Dialogs;
class Holder;
class NoticeBoard;
class PlaylistEditor;
class ProgramQueue;

// What happens when a row is dropped on the Program queue, the Holder or
// a trash can, and when the Delete key takes the bold rows away.
class QueueDrops : public QObject {
  Q_OBJECT
 public:
  QueueDrops(ProgramQueue& queue, Holder& holder, PlaylistEditor& playlist,
             const DanceDatabase& database, NoticeBoard& notices, Dialogs& dialogs,
             QObject* parent = nullptr);

  // While dances are being added the names need not be in the database yet.
  void setAddingDances(bool adding) { m_adding = adding; }

  // Also the drops on the "Program" heading and the "Teaching stop" button
  // (row 0), and the Selector's click-to-queue (row 28, or 0 with Shift).
  void dropOnProgram(int row, const DragPayload& payload);
  // `lowerHalfOfLastRow`: the insertion line stood at or below the middle of
  // row 28, which scrolls the Holder down by one first.
  void dropOnHolder(int row, const DragPayload& payload, bool lowerHalfOfLastRow = false);
  void dropOnTrash(const DragPayload& payload);
  // The Delete key: every bold Program and Holder row goes (the bold
  // playlist entries instead while the playlist editor is open).
  void deleteSelected();

  // Dance check: the text names a loaded dance (or is a marker, or dances
  // are being added); otherwise the notice says so.
  bool passesDanceCheck(const QString& text);

 Q_SIGNALS:
  void histogramsNeedUpdate();
  void focusSearchRequested();
  void saveStateRequested();

 private:
  ProgramQueue& m_queue;
  Holder& m_holder;
  PlaylistEditor& m_playlist;
  const DanceDatabase& m_database;
  NoticeBoard& m_notices;
  Dialogs& m_dialogs;
  bool m_adding = false;
};

}  // namespace kestra
