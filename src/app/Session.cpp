/*
 * Owns every subsystem of a running player and wires them together. The constructor hands each
 * subsystem the shared settings, database, queue and notices. It then connects their signals so
 * that loading, settings changes and playback reach the Selector, the second-monitor display and
 * the state files. startUp runs its checks in order (single instance, audio, settings, journal),
 * then either resumes a journalled session or shows the chooser. The journal records each dance so
 * that a later start can replay it, and shutdownSequence returns the ordered steps that end a run.
 */
#include "app/Session.h"

#include <QDir>
#include <QFile>

#include "app/AppVersion.h"
#include "app/ShellHost.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "db/DatabaseSort.h"
#include "playback/AudioEngineCheck.h"
#include "playback/DancePlayer.h"

namespace kestra {

// Subsystems take references to members such as m_settings, m_database and m_queue, so they all
// work on the same objects; a state-file write failure is reported through m_notices.
Session::Session(QString dataDir, Dialogs& dialogs, AudioEngineCheck& audioCheck,
                 DancePlayer* player, QObject* parent)
    : QObject(parent),
      m_dataDir(std::move(dataDir)),
      m_dialogs(dialogs),
      m_audioCheck(audioCheck),
      m_instance(m_dataDir),
      m_settings(Settings::fresh()),
      m_settingsStore(m_dataDir, dialogs),
      m_listOrder(ListOrder::forSystem()),
      m_writeFailures([this](const QString& message) { m_notices.showNotice(message); }),
      m_journal(m_dataDir),
      m_saver(m_dataDir, dialogs),
      m_loader(m_dataDir, dialogs, m_notices, m_listOrder, m_saver),
      m_backup(m_dataDir, dialogs, m_listOrder),
      m_selection(*this),
      m_queue(m_settings, m_database, dialogs, m_notices),
      m_holder(m_settings, m_database),
      m_lookup(m_database),
      m_autoPlay(m_dataDir, m_queue, m_playedLog, m_lookup, m_notices, dialogs),
      m_playlistEditor(m_dataDir, m_settings, m_database, m_lookup, m_notices, dialogs, m_autoPlay),
      m_drops(m_queue, m_holder, m_playlistEditor, m_database, m_notices, dialogs),
      m_teaching(m_queue, m_holder, m_drops, m_database, m_lookup, m_settings, m_notices, dialogs),
      m_stateFiles(m_dataDir, m_queue, m_holder, m_writeFailures),
      m_tempoVolume(m_playbackControls, m_database),
      m_toneControl(m_dataDir, m_playbackControls, dialogs),
      m_sequencer(*this),
      m_tabs(*this),
      m_tabEditing(*this),
      m_queueCd(*this),
      m_selector(*this),
      m_favorites(*this),
      m_secondMonitor(*this),
      m_history(*this),
      m_fileDrop(*this),
      m_setupForm(*this) {
  // setPlayer is used rather than assigning m_player because it also hands the player to the tempo
  // and volume control.
  setPlayer(player);
  connect(&m_selection, &DatabaseSelection::reverbNoticeDue, this,
          [this] { m_toneControl.showReverbNotice(m_notices); });
  // Queue changes, drops and teaching all lead to the queue and holder state files being written
  // again.
  connect(&m_queue, &ProgramQueue::saveStateRequested, this, [this] { m_stateFiles.write(); });
  connect(&m_selection, &DatabaseSelection::pauseBetweenDancesChanged, &m_sequencer,
          &Sequencer::setPauseBoxText);
  connect(&m_drops, &QueueDrops::saveStateRequested, this, [this] { m_stateFiles.write(); });
  // The Selector follows the database and what plays.
  connect(&m_selection, &DatabaseSelection::databaseLoaded, this, [this] {
    // Two handlers listen to databaseLoaded and Qt runs them in connection order, so the year
    // range is set and the Selector refreshed before the played log switches database.
    const DatabaseId db = m_database.id();
    m_selector.filter().yearFrom = m_settings.yearMin(db);
    m_selector.filter().yearTo = m_settings.yearMax(db);
    m_selector.followDatabase();
  });
  // Each Played Earlier entry belongs to the database it was played from.
  connect(&m_selection, &DatabaseSelection::databaseLoaded, this,
          [this] { m_playedLog.setDatabase(m_database.id()); });
  connect(&m_selection, &DatabaseSelection::superClearRequested, &m_selector, &Selector::superClear);
  connect(&m_selection, &DatabaseSelection::crossOutsRestored, &m_selector, &Selector::rowsChanged);
  // Colours and captions drawn from the settings.
  connect(this, &Session::settingsApplied, &m_selector, &Selector::rowsChanged);
  // settingsApplied also reaches QueueCd further down, so one applySettings call refreshes the
  // rows, the display and the CD drive choice.
  connect(this, &Session::settingsApplied, &m_secondMonitor, &SecondMonitor::refreshDisplay);
  connect(&m_sequencer, &Sequencer::countPlayed, &m_selector, &Selector::countPlayed);
  // Every change of the queue, Now Playing or Played Earlier shows on the
  // display.
  SecondMonitor& display = m_secondMonitor;
  connect(&m_sequencer, &Sequencer::displayRefreshNeeded, &display, &SecondMonitor::refreshDisplay);
  connect(&m_queue, &ProgramQueue::displayRefreshNeeded, &display, &SecondMonitor::refreshDisplay);
  connect(&m_playedLog, &PlayedLog::changed, &display, &SecondMonitor::refreshDisplay);
  connect(&m_sequencer, &Sequencer::toggleDisplayRequested, &display, &SecondMonitor::toggle);
  connect(&m_sequencer, &Sequencer::displayPositionCheckRequested, &display, &SecondMonitor::positionCheck);
  connect(&m_sequencer, &Sequencer::focusDisplayRequested, &display, &SecondMonitor::onScreenSaverTimer);
  connect(&m_selection, &DatabaseSelection::displayMayShow, &display, &SecondMonitor::showIfOn);
  connect(&m_selection, &DatabaseSelection::rememberDisplayState, &display, &SecondMonitor::rememberGeometry);
  connect(&m_sequencer, &Sequencer::histogramsNeedUpdate, &m_selector, &Selector::histogramsChanged);
  connect(&m_sequencer, &Sequencer::crossOutsChanged, &m_selector, &Selector::rowsChanged);
  connect(&m_drops, &QueueDrops::histogramsNeedUpdate, &m_selector, &Selector::histogramsChanged);
  // Playlists and teaching.
  m_playlistEditor.setPauseProvider([this] { return m_sequencer.pauseSeconds(); });
  // The request is ignored while something sounds, is paused or waits on the next-dance timer.
  connect(&m_playlistEditor, &PlaylistEditor::playRequested, this, &Session::playLoadedProgram);
  connect(&m_teaching, &Teaching::saveStateRequested, this, [this] { m_stateFiles.write(); });
  connect(&m_teaching, &Teaching::histogramsNeedUpdate, &m_selector, &Selector::histogramsChanged);
  connect(&m_teaching, &Teaching::taughtChanged, &m_selector, &Selector::rowsChanged);
  // The tabs follow the dance started; F12 and the display's keys jump.
  connect(&m_sequencer, &Sequencer::loadTabsRequested, &m_tabs, &Tabs::loadTabs);
  connect(&m_sequencer, &Sequencer::nextTabRequested, &m_tabs, &Tabs::nextTab);
  connect(&m_sequencer, &Sequencer::firstTabRequested, &m_tabs, &Tabs::firstTab);
  // The player plays CD tracks from the drive the settings name.
  connect(this, &Session::settingsApplied, &m_queueCd, &QueueCd::useSetting);
}

void Session::setCdDrive(CdDrive* drive) {
  // useSetting runs again so that QueueCd takes up the new drive at once, not only at the next
  // settingsApplied.
  m_cdDrive = drive;
  m_queueCd.useSetting();
}

void Session::playLoadedProgram() {
  // Starts the loaded program only from a full stop: with no player, a sounding or paused dance,
  // or a pending next-dance timer, nothing happens. Now Playing is cleared before play is pressed.
  if (!m_player) return;
  const int state = m_player->is_playing();
  if (DancePlayer::sounding(state) || state == DancePlayer::Paused) return;
  if (m_sequencer.nextDanceTimer().isActive()) return;
  m_sequencer.setNowPlaying(QString());
  m_sequencer.playPressed();
}

QStringList Session::removeQueuedDancesNotIn(const DanceDatabase& db) {
  QStringList removed;
  // r advances only when the row is kept, so after removeRow the same index is examined again and
  // no row is skipped.
  for (int r = 0; r < ProgramQueue::kRows;) {
    const QString text = m_queue.row(r).text;
    // Empty rows, markers and CD tracks are never removed; only dance names are looked up, and an
    // index at or past count() counts as not found.
    const bool dance = !text.isEmpty() && !queue_text::isMarker(text) && !queue_text::isCdTrack(text);
    if (dance && db.findDance(text) >= db.count()) {
      removed << text;
      m_queue.removeRow(r);
    } else {
      ++r;
    }
  }
  return removed;
}

void Session::setPlayer(DancePlayer* player) {
  m_player = player;
  m_tempoVolume.setPlayer(player);
}

// The single-instance lock is released here as well as in the shutdown's last step, so it is
// dropped even when no shutdown ran.
Session::~Session() { m_instance.release(); }

QString Session::dataPath(const QString& fileName) const {
  return QDir(m_dataDir).filePath(fileName);
}

// These files are deleted at shutdown unless the session is kept for a resume.
QStringList Session::sessionFileNames() {
  return {SessionJournal::kFileName, QStringLiteral("queue.txt"), QStringLiteral("holder.txt"),
          QStringLiteral("mon2.txt")};
}

QString Session::audioProblemsMessage(const QStringList& problems, const QString& dataDir) {
  QString text;
  for (const QString& line : problems) text += line + QLatin1Char('\n');
  return text +
         QStringLiteral(
             "Make sure the audio libraries and the General MIDI soundfont are "
             "installed (scripts/setup from the distribution) and restart") +
         QStringLiteral("\n\n") + QStringLiteral("Directory we looked for them: ") + dataDir;
}

void Session::setProgrammer(const QString& name) {
  m_programmer = name;
  Q_EMIT titleChanged();
}

void Session::setDatabaseOpened(bool opened) {
  m_databaseOpened = opened;
  Q_EMIT titleChanged();
}

void Session::setChangeDatabaseEnabled(bool enabled) {
  m_changeDatabaseEnabled = enabled;
  Q_EMIT changeDatabaseEnabledChanged(enabled);
}

QString Session::mainWindowTitle() const {
  // With the version flag set the title shows the version; a programmer change replayed during a
  // resume clears the flag.
  QString title = (m_titleWithVersion
                       ? QStringLiteral("Kestra Player version: ") + app_version::titleText()
                       : QStringLiteral("Kestra Player")) +
                  QStringLiteral("          The programmer is: ") + m_programmer;
  // The nickname is appended only once a database has been opened, looked up by the table's
  // current id.
  if (m_databaseOpened)
    title += QStringLiteral("                               Database is: ") +
             m_settings.nickname(m_database.id());
  return title;
}

DatabaseLoader::Status Session::loadDatabase(const DatabaseLoader::Options& options) {
  return m_loader.load(m_database, m_choiceLists, options);
}

void Session::sortTable(bool returnFocus) {
  // Sorting reorders the records, so the name of the dance last started is taken before the sort
  // and found again after it.
  const QString lastStarted = m_sequencer.lastStartedName();
  sortByDisplayName(m_database.records(), m_listOrder);
  m_database.bumpRevision();
  m_sequencer.findLastStartedAgain(lastStarted);
  m_selector.followDatabase(returnFocus);
}

void Session::writeBackup() { m_backup.writeBackup(m_database, m_notices); }

bool Session::restoreFromBackup() {
  // The backup gets removeQueuedDancesNotIn as a callback; the Selector follows the table only
  // when a restore took place.
  const bool restored = m_backup.restoreFromBackup(
      m_database, m_choiceLists, m_notices,
      [this](const DanceDatabase& db) { return removeQueuedDancesNotIn(db); });
  if (restored) m_selector.followDatabase();
  return restored;
}

void Session::restoreWithSettings() {
  // The steps stop at the first failure: no confirmation, no backup file, garbage contents or a
  // failed copy each return before any settings are read.
  if (!m_dialogs.askYesNo(QStringLiteral("This routine will restore from prior .ini file.  Do "
                                         "ONLY if current setup file is trashed.  Continue with "
                                         "restore?"),
                          false))
    return;
  const QString backup = m_settingsStore.backupPath();
  if (!QFile::exists(backup)) {
    m_dialogs.inform(QStringLiteral("Did not find a backup .ini file; cannot restore.  Manually "
                                    "copy an .ini file with good contents."));
    return;
  }
  if (textfile::isGarbageFile(backup)) {
    m_dialogs.inform(QStringLiteral("Contents of Ini backup file are garbage") +
                     QStringLiteral("Tell KestraPlayer developers Debug number 13") +
                     QStringLiteral("\n") +
                     QStringLiteral("May need to manually copy .ini file with good contents"));
    return;
  }
  // The copy replaces the settings file only once it is complete.
  if (!textfile::copyFile(backup, m_settingsStore.path())) {
    m_dialogs.inform(QStringLiteral("Error reading backup .ini file.  Permission problem, or "
                                    "non-existent?"));
    return;
  }
  // The dance table is restored from its own backup before the settings are read again.
  restoreFromBackup();
  // As the setup screen's "Save these settings" would: read, write, apply.
  m_settingsStore.readForSetup(m_settings);
  m_settingsStore.writeAll(m_settings);
  applySavedSettings();
}

bool Session::resumeSession(const SessionJournal::Contents& journal) {
  // State files are suspended for the replay, so the rows pushed through the queue are not written
  // out; the files are read back at the end.
  m_stateFiles.setSuspended(true);
  setProgrammer(journal.programmer);
  const DatabaseId id = database_id::fromKey(journal.databaseKey);
  // The pause box takes the text stored for the journal's database, indexed by database_id::index.
  m_sequencer.setPauseBoxText(
      m_settings.pauseBetweenDances[static_cast<std::size_t>(database_id::index(id))]);
  m_notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  // Only TooManyRecords ends the resume; startUp then reports MustEnd.
  if (m_selection.loadForResume(id) == DatabaseLoader::Status::TooManyRecords) return false;

  const QString label = QStringLiteral("Programmer: ") + journal.programmer;
  m_playedLog.append(label);
  // Without a time in the journal the session clock starts now, and the rewritten header carries
  // that time from here on.
  m_sessionStartTime = journal.sessionTime.value_or(QTime::currentTime());
  m_writeFailures.check(
      m_journal.rewriteHeader(journal.programmer, journal.databaseKey, m_sessionStartTime),
      SessionJournal::kFileName);

  for (const QString& line : journal.events) {
    // An empty line ends the replay; any lines after it are ignored.
    if (line.isEmpty()) break;
    // Each line is put in queue row 0 before nextPressed, except programmer changes, which only
    // change the programmer and log it.
    m_queue.setRowText(0, line);
    if (line.left(10) == QLatin1String("Programmer")) {
      m_titleWithVersion = false;
      // mid(12) skips "Programmer" and the two characters after it: "Programmer: Name" gives
      // "Name".
      setProgrammer(line.mid(12));
      m_playedLog.append(QStringLiteral("Programmer: ") + m_programmer);
      continue;
    }
    m_sequencer.nextPressed();
  }
  m_sequencer.stopPressed(false);
  // What the replay left in the queue and holder is cleared before the saved state files are read
  // back.
  m_queue.clear();
  m_holder.clear();
  m_stateFiles.readBack();
  m_secondMonitor.restoreFromMon2();
  m_stateFiles.setSuspended(false);
  m_notices.smallMsgBoxOff();
  m_secondMonitor.showIfOn();
  return true;
}

void Session::appendDanceToJournal(const QString& name) {
  // The session's start time is fixed by the first dance unless a resume already set it.
  if (!m_sessionStartTime.isValid()) m_sessionStartTime = QTime::currentTime();
  m_writeFailures.check(
      m_journal.append(name, m_programmer, database_id::key(m_database.id()), m_sessionStartTime),
      SessionJournal::kFileName);
}

void Session::appendProgrammerChangeToJournal(const QString& line) {
  // Before the first dance there is no session to resume yet.
  if (!m_journal.exists()) return;
  m_writeFailures.check(
      m_journal.append(line, m_programmer, database_id::key(m_database.id()), m_sessionStartTime),
      SessionJournal::kFileName);
}

// A yes to saving the playlist cancels the exit, and from the close box the caller is also told to
// show the playlist. The plain confirmation is asked only when doTradPopups is set.
Session::ExitDecision Session::confirmExit(bool playlistHasUnsavedEdits, bool fromCloseBox) {
  if (playlistHasUnsavedEdits &&
      m_dialogs.askYesNo(QStringLiteral("You have unsaved edits in a playlist.  Do you want an "
                                        "opportunity to save this playlist before exiting?"))) {
    return fromCloseBox ? ExitDecision::CancelAndShowPlaylist : ExitDecision::Cancel;
  }
  if (m_settings.doTradPopups &&
      !m_dialogs.askYesNo(QStringLiteral("Are you sure you want to exit?"), true,
                          QStringLiteral("Exit?")))
    return ExitDecision::Cancel;
  return ExitDecision::Exit;
}

Session::StartOutcome Session::startUp(ShellHost& host, const QDateTime& now) {
  host.showSplash();
  // A second running copy stops here, before anything else is touched.
  if (!m_instance.acquire()) {
    host.hideSplash();
    m_dialogs.inform(SingleInstance::alreadyRunningMessage(), QStringLiteral("KestraPlayer"));
    return StartOutcome::AlreadyRunning;
  }

  // No database yet: the table has its three empty slots.
  m_database.setId(DatabaseId::International);
  m_database.clear(DanceDatabase::kUnloadedCapacity);

  const QStringList problems = m_audioCheck.problems();
  if (!problems.isEmpty()) {
    host.hideSplash();
    m_dialogs.inform(audioProblemsMessage(problems, m_dataDir), QStringLiteral("Error"),
                     Dialogs::Icon::Error);
    // This flag makes the shutdown skip saving the session settings.
    m_audioVersionFlag = true;
    return StartOutcome::AudioFailed;
  }
  if (!m_audioCheck.startOutput()) {
    host.hideSplash();
    m_dialogs.inform(
        QStringLiteral("Wasn't able to initialize playback device.  KestraPlayer will now shut "
                       "down.") +
            QStringLiteral("\n\n") +
            QStringLiteral("The audio output could not be opened: there is no sound device, or "
                           "another program holds it.  Start KestraPlayer with --audio-output null "
                           "to run it silently."),
        QStringLiteral("Error"), Dialogs::Icon::Error);
    return StartOutcome::AudioFailed;
  }

  // The player starts out stopped, with nothing loaded.
  if (m_player) m_player->stopdance(true);

  // A recovery copies the backup in place and asks for the start-up to run
  // again; the steps before the settings have nothing left to redo.
  SettingsStore::StartResult read;
  // A read that ends in Restart is simply repeated; the loop ends on any other outcome.
  do {
    read = m_settingsStore.readAtStart(m_recovery, now);
  } while (read.outcome == SettingsStore::Outcome::Restart);

  m_settings = read.settings;
  m_skipWheelHook = read.skipWheelHook;
  m_selector.filter().substringSearch = m_settings.substringSearch != 0;
  // Only a Loaded read counts as usable; the flag goes along whenever session settings are saved.
  m_usableSettingsAtStart = read.outcome == SettingsStore::Outcome::Loaded;
  m_firstRun = read.outcome == SettingsStore::Outcome::FirstRun;

  // An empty Database 1 nickname selects Database 2.
  const QString nick1 = m_settings.nickname(DatabaseId::International);
  // A single blank counts as no nickname, just as an empty one does.
  if (nick1.isEmpty() || nick1 == QLatin1String(" ")) m_database.setId(DatabaseId::Israeli);

  // With unusable settings the main window still opens, but Change Database is disabled and
  // neither the journal nor the chooser is used.
  if (read.outcome == SettingsStore::Outcome::Unusable) {
    setChangeDatabaseEnabled(false);
    applySettings();
    host.hideSplash();
    host.showMainWindow();
    return StartOutcome::SettingsUnusable;
  }
  m_secondMonitor.startupRescue();
  if (m_settings.rememberedRepertoire != -1)
    m_selector.filter().repertoireBits = static_cast<std::uint8_t>(m_settings.rememberedRepertoire & 0xFF);
  applySettings();
  m_toneControl.applyFirstPreset();

  m_sequencer.clockTimer().start();

  const auto journal = m_journal.read();
  host.hideSplash();
  // A journal naming a programmer is resumed, and a false result becomes MustEnd.
  if (journal && !journal->programmer.isEmpty()) {
    m_journalAtStart = journal;
    host.showMainWindow();
    return resumeSession(*journal) ? StartOutcome::Resumed : StartOutcome::MustEnd;
  }
  // A journal that names nobody cannot be resumed; left in place it would
  // head the new session's journal.
  if (journal) m_journal.remove();
  host.showStartupChooser();
  return StartOutcome::ChooserShown;
}

void Session::applySettings() {
  // Listeners include the Selector's rows, the display and QueueCd's drive choice; the title is
  // redone as well.
  Q_EMIT settingsApplied();
  Q_EMIT titleChanged();
}

void Session::applySavedSettings() {
  // The year filter is reset to the saved range of the open database; the filters are applied only
  // once a database is open.
  const DatabaseId open = currentDatabase();
  SelectorFilter& filter = m_selector.filter();
  filter.yearFrom = m_settings.yearMin(open);
  filter.yearTo = m_settings.yearMax(open);
  applySettings();
  if (databaseOpened()) m_selector.applyFilters();
  m_secondMonitor.restartScreenSaver();
}

void Session::rewriteSessionSettings() {
  m_settingsStore.saveSessionSettings(m_settings, m_selector.filter().repertoireBits, m_usableSettingsAtStart);
}

ShutdownSequence Session::shutdownSequence(ShellHost& host) {
  // m_keepSession is set by the save step and read by the two steps after it, so their order
  // matters. host is captured by reference and must outlive the returned steps.
  ShutdownSequence seq;
  seq.add(QStringLiteral("stop audio"), [this, &host] {
    m_sequencer.halt();  // nothing of the sequence runs once the shutdown has begun
    if (m_player) m_player->done();
    host.setBusyCursor(true);
  });
  // A failed save keeps the journal and state files, so a later start can resume the session and
  // replay it.
  seq.add(QStringLiteral("save database"), [this] {
    // What the file could not take (played dates above all) comes back by
    // resuming the session: its files stay.
    if (m_saver.save(m_database) == DatabaseSaver::Result::Failed) m_keepSession = true;
  });
  seq.add(QStringLiteral("write past program log"), [this] {
    // A session kept for a resume is logged by the run that resumes it,
    // which replays every dance of it: written now, it would be twice.
    if (!m_keepSession) m_history.writePastProgramLog();
  });
  seq.add(QStringLiteral("remove wheel support"), [&host] { host.removeWheelSupport(); });
  seq.add(QStringLiteral("delete session files"), [this] {
    if (m_keepSession) return;
    for (const QString& name : sessionFileNames()) QFile::remove(dataPath(name));
  });
  seq.add(QStringLiteral("close display"), [&host] { host.closeDisplay(); });
  seq.add(QStringLiteral("save session settings"), [this, &host] {
    // When the audio check listed problems, the session settings are not written.
    if (m_audioVersionFlag) return;
    m_settingsStore.saveSessionSettings(m_settings, host.currentRepertoireMask(),
                                        m_usableSettingsAtStart);
  });
  seq.add(QStringLiteral("finish"), [this, &host] {
    host.setBusyCursor(false);
    host.setFinalTitle();
    // Releasing the lock last lets another copy start only after every file has been written.
    m_instance.release();
  });
  return seq;
}

bool Session::waitingForAnswer() const {
  // m_modalOpen is an optional callback; while it is empty only the sequencer's own question
  // counts.
  return m_sequencer.waitingForAnswer() || (m_modalOpen && m_modalOpen());
}

}  // namespace kestra
