/*
 * Runs the dance sequence from the Program queue with Qt timers. The next-dance timer calls
 * stuff_for_timer4, which handles the top row: stop, announcement and message markers, teasers,
 * then the dance itself through startDance, recording the start and moving the queue up. The clock
 * timer notices a dance has ended when the player stops, shows the next entry as queuing up, and
 * starts the next-dance countdown. Ticks are ignored after halt or while a dialog opened through
 * inform or askYesNo is up. The Now Playing text is kept in PlaybackControls, and the display
 * fields in m_view.
 */
#include "playback/Sequencer.h"

#include <cmath>
#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "db/ProblemReport.h"
#include "playback/CdDrive.h"
#include "playback/DancePlayer.h"

namespace kestra {

using namespace queue_text;

namespace {

const QString kBadFile = QStringLiteral("  ----Bad File");
const QString kFiveBlanksDot = QStringLiteral("     .");

// setNowPlaying appends this suffix to message texts, so it identifies a shown message in the
// label.
bool endsWithDeletionMark(const QString& text) { return text.endsWith(kFiveBlanksDot); }

// Val() of the old runtime for the pause box: the number it starts with.
double leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  qsizetype end = 0;
  bool point = false;
  if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
  while (end < t.size() && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
    if (t[end] == QLatin1Char('.')) point = true;
    ++end;
  }
  bool ok = false;
  QString number = t.left(end);
  if (number.startsWith(QLatin1Char('.'))) number.prepend(QLatin1Char('0'));
  const double v = number.toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

Sequencer::Sequencer(Session& session, QObject* parent) : QObject(parent), m_session(session) {
  // The 5 s next-dance interval holds until a positive pause value replaces it; each teaser timer
  // defaults to 10 s.
  m_progressTimer.setInterval(100);
  m_clockTimer.setInterval(1000);
  m_pauseTimer.setInterval(1000);
  m_nextDanceTimer.setInterval(5000);
  m_delayStartTimer.setInterval(5000);
  m_teaserTimer1.setInterval(10000);
  m_teaserTimer2.setInterval(10000);
  connect(&m_progressTimer, &QTimer::timeout, this, &Sequencer::onProgressTimer);
  connect(&m_clockTimer, &QTimer::timeout, this, &Sequencer::onClockTimer);
  connect(&m_nextDanceTimer, &QTimer::timeout, this, &Sequencer::onNextDanceTimer);
  connect(&m_pauseTimer, &QTimer::timeout, this, &Sequencer::onPauseTimer);
  connect(&m_delayStartTimer, &QTimer::timeout, this, &Sequencer::onDelayStartTimer);
  connect(&m_teaserTimer1, &QTimer::timeout, this, &Sequencer::onTeaserTimer1);
  connect(&m_teaserTimer2, &QTimer::timeout, this, &Sequencer::onTeaserTimer2);
}

// While the state files are suspended, starts are replays. startDance then skips writing the state
// files and plays at volume -4000.
bool Sequencer::replaying() const { return m_session.stateFiles().suspended(); }

QString Sequencer::rowText(int r) const { return m_session.queue().row(r).text; }
QString Sequencer::topRow() const { return rowText(0); }

QString Sequencer::nowPlaying() const { return m_session.playbackControls().nowPlaying(); }

// Keeps the history, the name already counted and the label in step with a renamed dance.
void Sequencer::renameDance(const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return;
  for (QString& h : m_history)
    if (h == from) h = to;
  if (m_countedQueuedUp == from) m_countedQueuedUp = to;
  if (nowPlaying() == from) setNowPlaying(to);
  changed();
}

// Swaps the path the sequencer remembers. The player is reloaded only when stopped with the old
// file, resuming at the same fraction: 60 s into a 240 s file gives 0.25. Tempo and volume are
// then taken again from the sliders.
void Sequencer::repointFile(const QString& oldPath, const QString& newPath) {
  if (oldPath.isEmpty() || oldPath == newPath) return;
  PlaybackControls& controls = m_session.playbackControls();
  if (m_prevDanceName == oldPath) m_prevDanceName = newPath;
  if (controls.currentDancePath() == oldPath) controls.setCurrentDancePath(newPath);
  DancePlayer* player = m_session.player();
  if (!player || player->is_playing() != DancePlayer::Stopped) return;
  if (player->get_file_name() != oldPath && player->lastLoadedPath() != oldPath) return;
  const double length = player->dance_duration();
  // A negative position counts as 0, and an unknown or zero length gives fraction 0.
  const double fraction = length > 0 ? std::max(0.0, player->dance_position()) / length : 0;
  player->dance_name(newPath);
  player->dance_positionfine(fraction);
  player->dance_tempo(1.0 + controls.tempoSlider() / 500.0);
  player->dance_volume(controls.volumeSlider());
}

void Sequencer::setNowPlaying(const QString& text) {
  QString shown = text;
  if (isShow(text)) {
    // A message: the label shows it marked for deletion, the display shows
    // it, and the pause before the next entry becomes a tenth of a second.
    m_showMessageText = text.mid(kShowPrefix.size());
    shown = m_showMessageText + kFiveBlanksDot;
    // The saved pause text is taken only once, so consecutive messages cannot overwrite the real
    // pause with ".1".
    if (m_savedPauseText.isEmpty()) m_savedPauseText = m_view.pauseBox;
    setPauseBoxText(QStringLiteral(".1"));
  } else if (!m_savedPauseText.isEmpty()) {
    setPauseBoxText(m_savedPauseText);
    m_savedPauseText.clear();
  }
  // Once set by a marker the flag stays until Play: a dance loaded behind a
  // STOP or a message is still "behind a marker" for Previous.
  if (shown.startsWith(kTeaser) || shown.startsWith(kStop) || endsWithDeletionMark(shown))
    m_nowPlayingIsMarker = true;
  m_session.playbackControls().setNowPlaying(shown);
  changed();
}

void Sequencer::setPauseBoxText(const QString& text) {
  m_view.pauseBox = text;
  m_pauseSeconds = leadingNumber(text);
  // A pause that parses as zero or negative leaves the next-dance interval as it was; "2.5" makes
  // it 2500 ms.
  if (m_pauseSeconds > 0) m_nextDanceTimer.setInterval(static_cast<int>(std::lround(m_pauseSeconds * 1000)));
  changed();
}

QString Sequencer::lastStartedName() const {
  // Both -1 and -2 give an empty name.
  return m_lastStartedIndex >= 0 ? m_session.database().at(m_lastStartedIndex).displayName : QString();
}

void Sequencer::findLastStartedAgain(const QString& name) {
  if (m_lastStartedIndex < 0) return;
  // An empty or unknown name sets -2. The early return above then keeps the index at -2 from then
  // on.
  const int i = name.isEmpty() ? m_session.database().count() : m_session.database().findDance(name);
  m_lastStartedIndex = i < m_session.database().count() ? i : -2;
}

QString Sequencer::displayBigText() const {
  return m_showMessageText.isEmpty() ? nowPlaying() : m_showMessageText;
}

void Sequencer::writeStateFiles() { m_session.stateFiles().write(); }

// Besides stopping every timer, m_halted turns startDance, stuff_for_timer4 and every later tick
// into no-ops.
void Sequencer::halt() {
  m_halted = true;
  for (QTimer* t : {&m_progressTimer, &m_clockTimer, &m_nextDanceTimer, &m_pauseTimer,
                    &m_delayStartTimer, &m_teaserTimer1, &m_teaserTimer2})
    t->stop();
}

void Sequencer::inform(const QString& text) {
  // A counter rather than a flag, so nested dialogs work; timer ticks delivered inside a dialog's
  // event loop are ignored until the count is back to 0.
  ++m_dialogsOpen;
  m_session.dialogs().inform(text);
  --m_dialogsOpen;
}

bool Sequencer::askYesNo(const QString& text, bool defaultYes) {
  ++m_dialogsOpen;
  const bool yes = m_session.dialogs().askYesNo(text, defaultYes);
  --m_dialogsOpen;
  return yes;
}

bool Sequencer::tickIgnored() const { return m_halted || m_dialogsOpen > 0; }

void Sequencer::countPlayedOnce(const QString& text) {
  // Emits countPlayed unless this text was already counted while queued up. Clearing afterwards
  // means the skip applies only once.
  if (text != m_countedQueuedUp) Q_EMIT countPlayed(text);
  m_countedQueuedUp.clear();
}

void Sequencer::appendProblemLines(const QStringList& lines) {
  if (!ProblemReport(m_session.dataDir()).append(lines))
    inform(
        QStringLiteral("Cannot write db_probs.txt. File locked, read-only, "
                       "or another program is accessing this file"));
}

// Loads the first existing file among records 1 to 10, skipping record 0, and reports whether it
// has a positive duration with the output still present. With no such file the test fails. The
// player is left holding that file, so callers reload their own.
bool Sequencer::speakerTest() {
  DanceDatabase& db = m_session.database();
  DancePlayer& player = *m_session.player();
  for (int i = 1; i <= 10 && i < db.count(); ++i) {
    const QString path = db.at(i).fullPath();
    if (!QFileInfo::exists(path)) continue;
    player.dance_name(path);
    return player.dance_duration() > 0 && !player.outputLost();
  }
  return false;
}

bool Sequencer::askSpeakerFixed() {
  const bool fixed = askYesNo(
      QStringLiteral("Can't play.  Make sure your speaker is still connected.  ") +
      QStringLiteral("\n\n") +
      QStringLiteral("Click YES to continue *after* you've fixed the speaker.  ") +
      QStringLiteral("\n\n") +
      QStringLiteral("If you can't fix the problem, then click NO to quit.  ") +
      QStringLiteral("Your program queue will be saved.  Then restart KestraPlayer later"));
  // NO quits; quit returns false, which the callers pass up to abort the start.
  if (!fixed) return quit();
  const bool init = m_session.player()->reinitialize();
  // Only in developer mode; the reported code is the fixed value 1.
  if (m_session.skipWheelHook() && !init)
    inform(QStringLiteral("DEBUG: Error code from Init was: ") + QString::number(1));
  return true;
}

void Sequencer::applyFrom(const DanceRecord& record) {
  const Settings& s = m_session.settings();
  const bool country =
      s.showCountryNotChoreographer[static_cast<std::size_t>(database_id::index(m_session.currentDatabase()))];
  m_view.from = country ? record.country : record.choreographer;
}

bool Sequencer::quit() {
  // The queue is kept for the next start, which resumes the session; this
  // start stops here, unrecorded, whether or not the close goes ahead.
  m_session.setKeepSession(true);
  m_nextDanceTimer.stop();
  Q_EMIT closeRequested();
  return false;
}

QString Sequencer::cdProblemText() const {
  const CdDrive* drive = m_session.cdDrive();
  const QString device = m_session.queueCd().device();
  // The disc is read again to tell a missing track on a good disc apart from a drive or disc
  // problem.
  const CdDrive::Status status = drive ? drive->read(device).status : CdDrive::Status::NoDrive;
  return status == CdDrive::Status::Ok ? QStringLiteral("The disc has no such audio track.")
                                       : CdDrive::problemText(status, device);
}

// Handles three kinds of index. -1 is a CD track named by the Now Playing text. An index outside
// the database loads an empty path and may post a notice. A database index loads, checks and plays
// the file, then applies its volume, tempo and dates. It returns false only when halted or when
// the user chose to quit.
bool Sequencer::startDance(int index) {
  if (m_halted) return false;
  DancePlayer& player = *m_session.player();
  PlaybackControls& controls = m_session.playbackControls();
  DanceDatabase& db = m_session.database();
  const bool developer = m_session.skipWheelHook();
  m_badFileFlag = false;

  if (index == -1) {
    // The entry itself names the track: the player is never asked for a
    // file called "3".
    const QString entry = nowPlaying();
    bool numeric = false;
    // Everything after the first nine characters, the "cd track " prefix, is the number: "cd track
    // 3" gives 3, and text that is not a number gives track 0.
    const int track = entry.mid(9).trimmed().toInt(&numeric);
    player.dance_cd_track(numeric ? track : 0);
    m_prevDanceName = entry;
    controls.setCurrentDancePath(entry);
    m_view.from = QStringLiteral("Compact Disk");
    // CD tracks always play at the recorded tempo.
    controls.setTempoSlider(0);
    // A negative duration means the track could not be opened.
    if (player.dance_duration() < 0) {
      // A track that will not open is a bad file: nothing plays.
      setNowPlaying(rightTrimmed(entry) + kBadFile);
      m_session.notices().showNotice(rightTrimmed(entry) + QStringLiteral(" cannot be played.") +
                                     QStringLiteral("\n\n") + cdProblemText());
      changed();
      return true;
    }
    player.play();
    m_sessionRunning = true;
    if (!replaying()) writeStateFiles();
    changed();
    return true;
  }

  if (index < 0 || index >= db.count()) {
    // Not a dance of the loaded database: its path is just the separator.
    const QString none = DanceRecord{}.fullPath();
    player.dance_name(none);
    m_prevDanceName = none;
    controls.setCurrentDancePath(none);
    const QString np = nowPlaying();
    // STOP, a teaser with nothing after it, or a message with nothing but messages after it stays
    // quiet; anything else posts the not-in-database notice.
    const bool quiet = rightTrimmed(np) == kStop ||
                       (np == kTeaser && (topRow().isEmpty() || topRow() == kTeaser)) ||
                       (endsWithDeletionMark(np) && (topRow().isEmpty() || isShow(topRow())));
    if (quiet)
      m_session.notices().smallMsgBoxOff();
    else
      noticeNotInDatabase(np);
    return true;
  }

  DanceRecord& record = db[index];
  const QString path = record.fullPath();
  // Restarting the same file keeps the current tempo slider rather than taking the record's speed
  // again (see the sameFile branch below).
  const bool sameFile = player.get_file_name() == path;
  player.dance_name(path);
  m_prevDanceName = path;
  controls.setCurrentDancePath(path);

  // A path containing '?' is treated as missing too.
  if (!QFileInfo::exists(path) || path.contains(QLatin1Char('?'))) {
    inform(path + QStringLiteral("\n\n") + QStringLiteral("is missing: Fix database.") +
           QStringLiteral("\n\n") +
           QStringLiteral("** After pressing OK, next dance will start after Pause time **") +
           QStringLiteral("\n") + QStringLiteral("   (Progress bar may not show countdown)"));
    setNowPlaying(rightTrimmed(nowPlaying()) + kBadFile);
    return true;
  }

  if (record.durationSeconds < 0) {
    const bool speakerOk = speakerTest();
    // speakerTest may have loaded another file, so the dance's own file is loaded again.
    player.dance_name(path);
    m_session.notices().showNotice(
        path + QStringLiteral("\n") + QStringLiteral(" has an invalid duration.") +
        QStringLiteral("\n\n") +
        QStringLiteral("If dance doesn't play, recheck dance database using Cntl-R and/or check "
                       "the above-named file.") +
        QStringLiteral("\n\n") +
        QStringLiteral("Alternatively the external speaker may be disconnected or non-functioning."));
    m_noticeShown = true;
    if (!speakerOk &&
        askYesNo(QStringLiteral("If the error was caused by a speaker disconnecting ") +
                     QStringLiteral("and you've fixed the problem, click Yes below to "
                                    "TERMINATE the KestraPlayer, ") +
                     QStringLiteral("which will save your program queue. Then restart the "
                                    "KestraPlayer"),
                 false)) {
      return quit();
    }
    appendProblemLines({ProblemReport::headerLine(now()),
                        QStringLiteral("File may have bad format (invalid duration reported)."),
                        QStringLiteral("file name: ") + path + QStringLiteral("   "),
                        QStringLiteral("dance name:") + record.displayName, QString()});
  }

  const double length = player.dance_duration();
  // The stored duration takes the new measurement when it was 0 or the measurement is positive. A
  // stored 200 s survives a failed measure of -1, while a stored 0 becomes -1.
  if (record.durationSeconds == 0 || length > 0) record.durationSeconds = length;

  if (length < 0) {
    const bool speakerOk = speakerTest();
    player.dance_name(path);
    if (speakerOk) {
      m_badFileFlag = true;
      if (!m_noticeShown) inform(QStringLiteral("There is an unknown problem with ") + path);
    } else {
      // askSpeakerFixed returns false only after the user chose to quit.
      if (!askSpeakerFixed()) return false;
    }
  }

  player.dance_name(path);
  player.play();
  const int error = player.errorCode();
  if (developer && error != 0)
    inform(QStringLiteral("DEBUG: Error code from play was: ") + QString::number(error));
  if (error == DancePlayer::kInvalidHandle) setNowPlaying(rightTrimmed(nowPlaying()) + kBadFile);

  // During a replay the start plays at -4000, the volume slider's minimum, and the slider is left
  // alone.
  player.dance_volume(replaying() ? -4000 : record.volume);
  for (int band = 0; band < 4; ++band) player.UpdateFX(band);
  m_view.heading = QStringLiteral("Now Playing:");
  applyFrom(record);

  // The record's volume is clamped to the slider range -4000..0 before the slider takes it.
  record.volume = static_cast<std::int16_t>(qBound(-4000, static_cast<int>(record.volume), 0));
  if (!replaying()) {
    // The slider follows the dance; its change reaches the player and the dance.
    const int volume = record.volume;
    controls.setVolumeSlider(volume);
    player.dance_volume(volume);
  }

  if (sameFile) {
    player.dance_tempo(1.0 + controls.tempoSlider() / 500.0);
  } else {
    // Speed is normalized before it sets the slider: 0 means 1, 0.8 or below is reset to 1 with a
    // message, and above 1.2 is capped. A factor of 1.1 gives slider 50 and tempo 1.1.
    if (record.speedFactor == 0) record.speedFactor = 1;
    if (record.speedFactor <= 0.8) {
      record.speedFactor = 1;
      m_session.notices().smallMsgBoxOn(
          QStringLiteral("Possible db error: speed too slow.  We reset to 100%.    If you want "
                         "this very slow, adjust slider && hit Save Tempo"),
          true);
    }
    if (record.speedFactor > 1.2) record.speedFactor = 1.2;
    controls.setTempoSlider(static_cast<int>(std::lround(500 * (record.speedFactor - 1))));
    player.dance_tempo(1.0 + controls.tempoSlider() / 500.0);
  }

  m_view.lastPlayed = QLocale().toString(record.lastPlayed.day, QLocale::ShortFormat);
  if (!record.lastTaught.isNever())
    m_view.lastTaught = QLocale().toString(record.lastTaught.day, QLocale::ShortFormat);

  m_sessionRunning = true;
  if (!replaying()) writeStateFiles();
  changed();
  return true;
}

void Sequencer::addToHistory(const QString& text) {
  // Messages are never recorded, and an entry equal to the previous one is skipped.
  if (endsWithDeletionMark(text)) return;
  if (m_historyCount > 0 && m_history.value(m_historyCount - 1) == text) return;
  // Writes at m_historyCount, replacing a slot left beyond the count when the count was lowered.
  if (m_history.size() > m_historyCount)
    m_history[m_historyCount] = text;
  else
    m_history.append(text);
  ++m_historyCount;
}

void Sequencer::markPlayed(DanceRecord& record) {
  const QDate today = now().date();
  // With automatic teaching records, a second play on the same day marks the dance as taught.
  if (m_session.settings().autoRecordTeaching == 1 && record.lastPlayed.day == today)
    record.lastTaught = DateStamp(today);
  record.lastPlayed = DateStamp(today);
  record.crossedOut = true;
}

// Adds to the history and the played log. For a database dance it also writes a journal line and,
// when asked, updates the dates and crossed-out mark.
void Sequencer::recordStarted(const QString& text, bool recordDates) {
  addToHistory(text);
  m_session.playedLog().append(text);
  DanceDatabase& db = m_session.database();
  const int i = db.findDance(text);
  if (i < db.count()) {
    // The journal gets a line for each dance recorded as started, never for
    // a start of the same dance again (Play, Stop then Play, a stop or a
    // teaser, Previous): a resume replays every line as a new start.
    m_session.appendDanceToJournal(db.at(i).displayName);
    if (recordDates) markPlayed(db[i]);
  }
  Q_EMIT crossOutsChanged();
}

void Sequencer::noticeNotInDatabase(const QString& text) {
  NoticeBoard& notices = m_session.notices();
  const QString pauseNote =
      QStringLiteral("**Next dance will start after Pause time (no countdown on progress bar)**");
  const QString switched = QStringLiteral(" cannot be played. ") +
                           QStringLiteral("If you switched databases, dance is not listed in this "
                                          "database, otherwise ");
  // Names accumulate while the notice is up, so that none goes unseen.
  const QString accumulating =
      m_databaseSwitched ? switched : QStringLiteral("bad format or file moved");
  // While the matching notice is still shown, later names are appended to it rather than replacing
  // it.
  if (notices.isVisible() && notices.text().contains(accumulating)) {
    notices.showNotice(notices.text() + QStringLiteral(", ") + text);
  } else if (m_databaseSwitched) {
    notices.showNotice(text + switched + QStringLiteral("file is bad format or moved or renamed.") +
                       QStringLiteral("\n\n") + pauseNote);
  } else {
    notices.showNotice(text + QStringLiteral(" is bad format or file moved or renamed.") +
                       QStringLiteral("\n\n") + pauseNote);
  }
}

bool Sequencer::namesNoDanceHere(const QString& text) const {
  // Empty rows, markers, deletion marks and CD tracks never count as a missing dance.
  if (!isFilled(text) || isMarker(text) || isDeletionMark(text) || isCdTrack(text)) return false;
  const DanceDatabase& db = m_session.database();
  return db.findDance(text) >= db.count();
}

void Sequencer::stuff_for_timer4() {
  if (m_halted) return;
  bool stopAfter = false;
  ProgramQueue& queue = m_session.queue();
  m_stopEntry = {};
  try {
    const auto isStopper = [](const QString& t) {
      return t == kStop || t == kAnnouncements || isShow(t);
    };
    // A stopper on top sets the stop. When the row below is not a stopper, the stopper is saved in
    // m_stopEntry and removed, so the next dance is loaded and then stopped at the end of this
    // call. Consecutive stoppers are removed one per tick.
    if (isStopper(topRow())) {
      m_view.stoppedShown = true;
      stopAfter = true;
      if (!isStopper(rowText(1))) {
        m_stopEntry = queue.row(0);
        queue.move_up_queue(0);
      }
    }
    // The teaser row and every teaser or stopper right after it are removed, while the teaser
    // timer limits how long the dance that follows plays.
    if (topRow() == kTeaser && !rowText(1).isEmpty()) {
      m_teaserTimer1.setInterval(m_session.settings().teaserPlaySeconds > 0
                                     ? m_session.settings().teaserPlaySeconds * 1000
                                     : 10000);
      m_teaserTimer1.start();
      m_view.teaserShown = true;
      queue.move_up_queue(0);
      while (topRow() == kTeaser || isStopper(topRow())) queue.move_up_queue(0);
      if (queue.isEmpty()) {
        changed();
        return;
      }
    }
    setNowPlaying(topRow());

    const QString np = nowPlaying();
    int index = -1;
    bool found = true;
    if (isCdTrack(np)) {
      m_view.lastPlayed = m_view.lastTaught = QStringLiteral("cd playing");
      m_view.from = QStringLiteral("Compact Disk");
    } else {
      index = m_session.database().findDance(np);
      found = index < m_session.database().count();
    }
    if (found) {
      // The same dance already flagged as a bad file is not started again.
      if (!(index == m_lastStartedIndex && m_badFileFlag)) {
        // False means halted or quitting, so the queue is left as it is.
        if (!startDance(index)) return;
        Q_EMIT loadTabsRequested(index);
        m_lastStartedIndex = index;
      }
      // Recording: failures from here on are ignored.
      if (index >= 0) {
        countPlayedOnce(np);
        recordStarted(nowPlaying(), true);
      }
    } else if (namesNoDanceHere(np) && !replaying()) {
      // It leaves the queue below, never silently.
      noticeNotInDatabase(np);
    }
  } catch (const std::exception&) {
    const QString log = QStringLiteral("skipped_dance_log.txt");
    m_session.writeFailures().check(
        textfile::appendLines(m_session.dataPath(log),
                              {now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                   QStringLiteral(" ") + nowPlaying() +
                                   QStringLiteral(" this printed in error handler part of "
                                                  "stuff_for_timer4 function")}),
        log);
    m_nextDanceTimer.stop();
    if (stopAfter) {
      m_sessionRunning = false;
      m_session.player()->stopdance(false);
    } else if (!(nowPlaying() == kTeaser && rowText(1).isEmpty())) {
      inform(
          QStringLiteral("Problem:  MP3 file may not exist.") + QStringLiteral("\n") +
          QStringLiteral("Speed or volume setting in database may be bad.") + QStringLiteral("\n") +
          QStringLiteral("It is also possible that one of the bass_aac.dll or bass_cd.dll file is "
                         "missing from the KestraPlayer directory.") +
          QStringLiteral("\n") + QStringLiteral("Skip to next dance"));
      queue.move_up_queue(0);
      m_historyCount = std::max(0, m_historyCount - 1);
    } else {
      setNowPlaying(QString());
      queue.setRowText(0, QString());
    }
    changed();
    return;
  }

  // The entry just started leaves the queue. The countdown stops here and the clock timer starts
  // it again when this dance ends.
  queue.move_up_queue(0);
  Q_EMIT histogramsNeedUpdate();
  m_nextDanceTimer.stop();
  if (stopAfter) {
    m_sessionRunning = false;
    m_session.player()->stopdance(false);
  }
  changed();
}

void Sequencer::onNextDanceTimer() {
  if (tickIgnored()) return;
  // The interval is reset on every tick from the pause value parsed in setPauseBoxText.
  m_nextDanceTimer.setInterval(static_cast<int>(std::lround(m_pauseSeconds * 1000)));
  stuff_for_timer4();
}

void Sequencer::onClockTimer() {
  if (tickIgnored()) return;
  DancePlayer& player = *m_session.player();
  // The sound device went away: the question of a lost speaker, then the
  // dance goes on where it was.
  if (m_sessionRunning && player.outputLost() && !askSpeakerFixed()) return;
  if (m_sessionRunning) {
    m_view.markerGreen = true;
    // Only the end of the file ends a dance; a stall is not an end.
    if (player.is_playing() == DancePlayer::Stopped && !topRow().isEmpty()) {
      // A bad file does not start the countdown, and a countdown already running is not restarted.
      if (!m_badFileFlag && !m_nextDanceTimer.isActive()) m_nextDanceTimer.start();
      setNowPlaying(topRow());
      DanceDatabase& db = m_session.database();
      m_view.from = db.at(db.findDance(topRow())).country;
      m_view.heading = QStringLiteral("Queuing up:");
      Q_EMIT displayRefreshNeeded();
      if (!replaying()) writeStateFiles();
    }
  } else if (!m_delayStartTimer.isActive()) {
    m_view.markerGreen = false;
  }
  updateClocks();
  changed();
}

// Refreshes only the clocks, and like the other ticks it is ignored while halted or a dialog is
// open.
void Sequencer::onPauseTimer() {
  if (tickIgnored()) return;
  updateClocks();
  changed();
}

}  // namespace kestra
