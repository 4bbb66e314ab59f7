#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "playback/MediaControls.h"

namespace kestra {

class Session;

// The player on the desktop's session bus as an MPRIS 2 media player, so
// that media keys, Bluetooth buttons and playerctl reach the sequence.
// Without a session bus nothing is registered and nothing is said.
class MprisService : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.kestra_player";
  static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

  explicit MprisService(Session& session, QObject* parent = nullptr);
  ~MprisService() override;

  // True when the player is on the bus under its name.
  bool registerOnSessionBus();
  MediaControls& controls() { return m_controls; }

 private:
  void announce(const QVariantMap& changed);

  MediaControls m_controls;
  bool m_registered = false;
};

// org.mpris.MediaPlayer2: who the player is.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
 public:
  explicit MprisRootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  bool canQuit() const { return false; }
  bool canRaise() const { return false; }
  bool hasTrackList() const { return false; }
  QString identity() const { return QStringLiteral("Kestra Player"); }
  QString desktopEntry() const { return QStringLiteral("org.kestraplayer.KestraPlayer"); }
  QStringList supportedUriSchemes() const { return {}; }
  QStringList supportedMimeTypes() const { return {}; }

 public Q_SLOTS:
  // Neither can be done from outside (CanQuit and CanRaise are false).
  void Raise() {}
  void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the transport, over MediaControls.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double Rate READ rate)
  Q_PROPERTY(double MinimumRate READ minimumRate)
  Q_PROPERTY(double MaximumRate READ maximumRate)
  Q_PROPERTY(double Volume READ volume)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ canPlay)
  Q_PROPERTY(bool CanPause READ canPause)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ canControl)
 public:
  MprisPlayerAdaptor(QObject* parent, MediaControls& controls, Session& session)
      : QDBusAbstractAdaptor(parent), m_controls(controls), m_session(session) {}
  QString playbackStatus() const { return m_controls.playbackStatus(); }
  QVariantMap metadata() const { return m_controls.metadata(); }
  qlonglong position() const { return m_controls.position(); }
  double rate() const { return m_controls.rate(); }
  // The tempo slider's ends, -99 and 100.
  double minimumRate() const { return 1.0 - 99 * 0.003; }
  double maximumRate() const { return 1.0 + 100 * 0.003; }
  double volume() const;
  bool canGoNext() const { return m_controls.canGoNext(); }
  bool canGoPrevious() const { return m_controls.canGoPrevious(); }
  bool canPlay() const { return m_controls.canPlay(); }
  bool canPause() const { return m_controls.canPause(); }
  bool canSeek() const { return false; }
  bool canControl() const { return m_controls.canControl(); }

 public Q_SLOTS:
  void PlayPause() { m_controls.playPause(); }
  void Play() { m_controls.play(); }
  void Pause() { m_controls.pause(); }
  void Stop() { m_controls.stop(); }
  void Next() { m_controls.next(); }
  void Previous() { m_controls.previous(); }
  // Seeking and opening files are not offered (CanSeek is false, no URI
  // schemes): the sequence decides what plays and from where.
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  void OpenUri(const QString&) {}

 Q_SIGNALS:
  void Seeked(qlonglong position);

 private:
  MediaControls& m_controls;
  Session& m_session;
};

}  // namespace kestra
