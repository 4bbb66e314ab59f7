#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace kestra {

class Session;

// What a desktop's media keys, a Bluetooth button or playerctl see of the
// player and may do to it (the MPRIS player interface, without the bus).
// Every command goes through the sequencer's remote codes, so a media key
// does exactly what the matching function key on the display does.
class MediaControls : public QObject {
  Q_OBJECT
 public:
  explicit MediaControls(Session& session, QObject* parent = nullptr);

  void playPause();
  void play();
  void pause();
  void stop();
  void next();
  void previous();

  QString playbackStatus() const;  // "Playing", "Paused" or "Stopped"
  // The same, for other remotes (the phone pages).
  static QString playbackStatusOf(Session& session);
  QVariantMap metadata() const;
  qlonglong position() const;      // microseconds
  double rate() const;             // the tempo the music plays at, 1 = as recorded
  bool canGoNext() const;
  bool canGoPrevious() const;
  bool canPlay() const;
  bool canPause() const;
  bool canControl() const { return true; }

  // Compares what is shown now with what was last announced; called on
  // every change of the sequence, the queue or the tempo.
  void refresh();

 Q_SIGNALS:
  // The player properties that differ from the last announcement, by name.
  void propertiesChanged(const QVariantMap& changed);

 private:
  QVariantMap snapshot() const;
  // The program waits for an answer: commands do nothing.
  bool busy() const;

  Session& m_session;
  QVariantMap m_last;
};

}  // namespace kestra
