#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "playback/CdDrive.h"

namespace kestra {

class Session;

// The Queue CD window's state: the drive chosen (at first the "CD drive"
// setting's), the audio tracks of its disc, and the click that queues a
// track as "cd track " + its number. The player plays from the drive
// chosen here.
class QueueCd : public QObject {
  Q_OBJECT
 public:
  explicit QueueCd(Session& session, QObject* parent = nullptr);

  // The drives of the list: the system's, and the chosen one (an image).
  QStringList drives() const;
  const QString& device() const { return m_device; }
  // The setting's drive becomes the player's (start-up, settings saved).
  void useSetting();
  // Opening the window: the setting's drive and its tracks; false (after
  // the message) when it has none, and the window closes.
  bool open();
  // Another drive in the list: its tracks; false (after the message) when
  // it has none.
  bool chooseDevice(const QString& device);
  const std::vector<CdDrive::Track>& tracks() const { return m_tracks; }
  QStringList trackTexts() const;
  // Track k of the list (0-based) goes below the last filled Program row;
  // false when the visible part of the queue is full (a notice says so).
  bool clickTrack(int k);

 Q_SIGNALS:
  void changed();

 private:
  bool readTracks(const QString& device);

  Session& m_session;
  QString m_device;
  std::vector<CdDrive::Track> m_tracks;
};

}  // namespace kestra
