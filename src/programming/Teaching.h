#pragma once

#include <QDate>
#include <QObject>
#include <cstdint>

#include "programming/DragPayload.h"

namespace kestra {

class DanceDatabase;
class DanceLookup;
class Dialogs;
class Holder;
class NoticeBoard;
class ProgramQueue;
class QueueDrops;
struct Settings;

// The main window's teaching buttons ("Teaching stop", "Announcements",
// "Teaser", "Recently &Taught") and the teaching zone, which queues a
// teaching stop and the dance after it and records that it was taught.
class Teaching : public QObject {
  Q_OBJECT
 public:
  Teaching(ProgramQueue& queue, Holder& holder, QueueDrops& drops, DanceDatabase& database,
           const DanceLookup& lookup, const Settings& settings, NoticeBoard& notices,
           Dialogs& dialogs, QObject* parent = nullptr);

  // "Teaching stop" pressed with the left button: a STOP at the end.
  void teachingStop();
  // ... with the right button: a reminder, the queue unchanged.
  void teachingStopRightButton();
  void announcements();
  void teaser();
  // A row dropped on the "Teaching stop" button: queued to play next.
  void dropOnTeachingStop(const DragPayload& payload);
  // A row dropped on "Drag dance here to queue for teaching": true when
  // the teaching stop and the dance were queued (and the date recorded).
  bool dropOnZone(const DragPayload& payload, const QDate& today = QDate::currentDate());
  // "Recently &Taught": the dances taught within the weeks of the setting
  // that pass the repertoire boxes go to the end of the Holder.
  void recentlyTaught(std::uint8_t repertoireBits, const QDate& today = QDate::currentDate());

 Q_SIGNALS:
  void focusSearchRequested();
  void saveStateRequested();
  void histogramsNeedUpdate();
  // A dance's last-taught date changed.
  void taughtChanged(int index);

 private:
  void afterButton();

  ProgramQueue& m_queue;
  Holder& m_holder;
  QueueDrops& m_drops;
  DanceDatabase& m_database;
  const DanceLookup& m_lookup;
  const Settings& m_settings;
  NoticeBoard& m_notices;
  Dialogs& m_dialogs;
};

}  // namespace kestra
