#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "programming/QueueEntry.h"

namespace kestra {

class Session;
struct DanceRecord;

// The main window's transport: it takes the top entry of the Program queue,
// starts it on the player, watches it to its end, counts down the pause
// between dances and starts the next entry; it obeys the queue's markers
// (STOP, ANNOUNCEMENTS, SHOW:, TEASER) and records what it starts. The
// manual controls, the progress display and the clocks work on the same
// state. Every timer calls a public handler, so tests drive it by hand.
class Sequencer : public QObject {
  Q_OBJECT
 public:
  // What the main window shows of the sequence.
  struct View {
    QString heading = QStringLiteral("Now Playing:");  // or "Queuing up:"
    QString from;
    bool stoppedShown = false;
    bool teaserShown = false;
    QString lastPlayed, lastTaught;
    QString pauseCaption = QStringLiteral("Pause");  // or "Un- Pause"
    bool pauseCyan = false;
    bool playEnabled = true;
    bool pauseEnabled = true;
    bool markerGreen = false;  // also the status light
    QString elapsed, total;    // "m:ss", or the countdown's seconds
    QString pauseBox = QStringLiteral("5");
    QString clock, clockAmPm;
    QString finish, finishAmPm;
  };

  explicit Sequencer(Session& session, QObject* parent = nullptr);

  // Operations. startDance is false when the user chose to quit: the
  // program is closing and nothing more may happen.
  bool startDance(int index);
  void stuff_for_timer4();
  void playPressed(bool giveFocus = true);
  void stopPressed(bool giveFocus = true);
  void pausePressed();
  void nextPressed();
  void previousPressed();
  void playAfterDelay();
  // A click on the progress bar at x (0..3900).
  void seekTo(int x);
  // The Right (forward) and Left arrow keys.
  void seekArrow(bool forward);
  // A dance dropped on the Now Playing label (or a heading that counts as it).
  void dropOnNowPlaying(const QString& text);
  // The video zone's caption after a dance is dragged over or dropped on it.
  QString videoZoneCaption(const QString& text) const;
  // The Dance Hall Display's function keys: "1" play ... "12a" first tab.
  void remoteCommand(const QString& code);
  // A tab's jump: the Now Playing dance plays from that time. When the
  // player already holds it, it is only moved and (un)paused, so the jump
  // is no new start of the dance (no journal line); otherwise Play starts it.
  void playFromTab(double seconds);

  // Timer handlers.
  void onProgressTimer();
  void onClockTimer();
  void onNextDanceTimer();
  void onPauseTimer();
  void onDelayStartTimer();
  void onTeaserTimer1();
  void onTeaserTimer2();

  // The pause box: its text gives the pause between dances in seconds.
  void setPauseBoxText(const QString& text);
  // The Now Playing label; a "SHOW:" text becomes the message on display.
  void setNowPlaying(const QString& text);
  QString nowPlaying() const;
  // A dance renamed in the table: Now Playing and what Previous steps back
  // through follow, so that Un-Pause and Previous still find it.
  void renameDance(const QString& from, const QString& to);
  // A dance's music file moved: the path the sequence loaded follows; a
  // loaded, stopped file is loaded again from its new place, where it was.
  void repointFile(const QString& oldPath, const QString& newPath);

  // The program is shutting down: the timers stop and every operation and
  // tick does nothing from here on.
  void halt();
  bool halted() const { return m_halted; }

  const View& view() const { return m_view; }
  bool sessionRunning() const { return m_sessionRunning; }
  double pauseSeconds() const { return m_pauseSeconds; }
  const QString& showMessageText() const { return m_showMessageText; }
  QStringList playHistory() const { return m_history.mid(0, m_historyCount); }
  int playHistoryCount() const { return m_historyCount; }
  bool badFileFlag() const { return m_badFileFlag; }
  // The Pause button reads "Un- Pause" (after Pause, and after Stop too).
  bool isPaused() const { return m_view.pauseCaption != QLatin1String("Pause"); }
  // One of the sequencer's own message boxes is open.
  bool waitingForAnswer() const { return m_dialogsOpen > 0; }
  bool nowPlayingIsMarker() const { return m_nowPlayingIsMarker; }
  double remainingSeconds() const { return m_remainingSeconds; }
  double countdownValue() const { return m_countdown; }
  // What the display's big box shows: the message while one is active.
  QString displayBigText() const;

  // The Played Earlier "Edit" box was checked once: Play no longer refuses
  // a marker at the top.
  void notePlayedEarlierEdited() { m_playedLogTouched = true; }
  // The database was changed during the session (for the notice texts).
  void setDatabaseSwitched(bool switched) { m_databaseSwitched = switched; }
  // The table was sorted again: the dance started last is known by the
  // name it had before and found again under it.
  QString lastStartedName() const;
  void findLastStartedAgain(const QString& name);
  // The clock the sequencer reads; tests set it.
  void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

  QTimer& progressTimer() { return m_progressTimer; }
  QTimer& clockTimer() { return m_clockTimer; }
  QTimer& nextDanceTimer() { return m_nextDanceTimer; }
  QTimer& pauseTimer() { return m_pauseTimer; }
  QTimer& delayStartTimer() { return m_delayStartTimer; }
  QTimer& teaserTimer1() { return m_teaserTimer1; }
  QTimer& teaserTimer2() { return m_teaserTimer2; }

  static QString clockText(const QTime& time);
  static QString amPm(const QTime& time);
  static QString minutesSeconds(long long seconds);

 Q_SIGNALS:
  void viewChanged();
  void displayRefreshNeeded();
  void histogramsNeedUpdate();
  // A dance counted into the played histograms.
  void countPlayed(const QString& name);
  // The crossed-out marks changed (the Selector redraws its rows).
  void crossOutsChanged();
  void focusSearchRequested();
  // The user agreed to quit after a lost device: close the main window.
  void closeRequested();
  // The tabs of the dance just started (index into the database, -1 for CD).
  void loadTabsRequested(int index);
  // "11": "Dance Program on 2nd Monitor" toggles; "12"/"12a": the tabs.
  void toggleDisplayRequested();
  void nextTabRequested();
  void firstTabRequested();
  // After each remote command while the display runs as a screen saver.
  void focusDisplayRequested();
  // Next checks where the display stands.
  void displayPositionCheckRequested();

 private:
  bool replaying() const;
  QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }
  QString topRow() const;
  QString rowText(int r) const;
  void changed() { Q_EMIT viewChanged(); }
  bool speakerTest();
  // "Can't play. Make sure your speaker ...": No quits (false), Yes opens
  // the output again.
  bool askSpeakerFixed();
  bool quit();
  void appendProblemLines(const QStringList& lines);
  // Why a CD track did not open.
  QString cdProblemText() const;
  void recordStarted(const QString& text, bool recordDates);
  // The notice for an entry that names no dance of the loaded database.
  void noticeNotInDatabase(const QString& text);
  // A dance name (not a marker, message or CD track) that the loaded
  // database does not know, as a dance of the other database.
  bool namesNoDanceHere(const QString& text) const;
  void addToHistory(const QString& text);
  void markPlayed(DanceRecord& record);
  void applyFrom(const DanceRecord& record);
  void unpauseIfPaused();
  void stopTeaserAndDelayTimers();
  void writeStateFiles();
  void updateClocks();
  void countPlayedOnce(const QString& text);
  // The queued-up entry started by Play or Un-Pause during the pause: off
  // the queue and recorded like any dance the sequence starts.
  void takeQueuedUp(const QString& text, int index);

  // The sequencer's message boxes. A modal box runs the event loop, so the
  // timers tick while it is open; those ticks do nothing (a tick must not
  // start, record or ask again underneath the box) and the timers carry on
  // once it is answered.
  void inform(const QString& text);
  bool askYesNo(const QString& text, bool defaultYes = true);
  bool tickIgnored() const;

  Session& m_session;
  View m_view;
  std::function<QDateTime()> m_now;

  bool m_sessionRunning = false;
  double m_pauseSeconds = 5;
  QStringList m_history;
  int m_historyCount = 0;
  double m_countdown = 0;
  int m_lastStartedIndex = -2;
  bool m_badFileFlag = false;
  bool m_nowPlayingIsMarker = false;
  QString m_showMessageText;
  QString m_savedPauseText;
  QString m_prevDanceName;
  double m_remainingSeconds = 0;
  bool m_noticeShown = false;
  bool m_databaseSwitched = false;
  bool m_playedLogTouched = false;
  bool m_countdownShowing = false;
  int m_prevFract = 0;
  bool m_halted = false;
  int m_dialogsOpen = 0;
  // The queued-up entry that Stop during the pause counted into the
  // histograms; the start that follows does not count it again.
  QString m_countedQueuedUp;
  // The STOP, ANNOUNCEMENTS or SHOW: entry the loaded dance waits behind
  // (empty once anything plays); Previous puts it back.
  QueueEntry m_stopEntry;

  QTimer m_progressTimer;
  QTimer m_clockTimer;
  QTimer m_nextDanceTimer;
  QTimer m_pauseTimer;
  QTimer m_delayStartTimer;
  QTimer m_teaserTimer1;
  QTimer m_teaserTimer2;
};

}  // namespace kestra
