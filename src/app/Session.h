#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/DatabaseSelection.h"
#include "app/SessionJournal.h"
#include "app/SetupForm.h"
#include "app/ShutdownSequence.h"
#include "app/SingleInstance.h"
#include "core/WriteFailures.h"
#include "db/DanceDatabase.h"
#include "db/DatabaseBackup.h"
#include "db/DatabaseLoader.h"
#include "db/DatabaseSaver.h"
#include "db/ListOrder.h"
#include "db/Settings.h"
#include "db/SettingsStore.h"
#include "display/SecondMonitor.h"
#include "history/History.h"
#include "maintenance/FileDrop.h"
#include "playback/PlaybackControls.h"
#include "playback/QueueCd.h"
#include "playback/Sequencer.h"
#include "playback/TabEditing.h"
#include "playback/Tabs.h"
#include "playback/TempoVolumeControl.h"
#include "playback/ToneControl.h"
#include "programming/AutoPlay.h"
#include "programming/DanceLookup.h"
#include "programming/Holder.h"
#include "programming/NoticeBoard.h"
#include "programming/PlayedLog.h"
#include "programming/PlaylistEditor.h"
#include "programming/ProgramQueue.h"
#include "programming/QueueDrops.h"
#include "programming/StateFiles.h"
#include "programming/Teaching.h"
#include "selector/ChoiceList.h"
#include "selector/Favorites.h"
#include "selector/Selector.h"

namespace kestra {

class AudioEngineCheck;
class CdDrive;
class DancePlayer;
class Dialogs;
class LengthProbe;
class ShellHost;

// The composition root: owns the settings, the database, the journal and
// (as they arrive) the queue, player and sequencer, and runs start-up and
// shutdown. Windows get references from here; nothing else is global.
class Session : public QObject {
  Q_OBJECT
 public:
  enum class StartOutcome {
    AlreadyRunning,    // another player runs on this data directory
    AudioFailed,       // the audio engine cannot start
    SettingsUnusable,  // main window shown with fresh settings
    ChooserShown,      // a fresh start: the start-up chooser asks
    Resumed,           // the journal named a programmer
    MustEnd,           // the resumed database cannot be opened: end at once
  };

  // The player may come later (setPlayer): it reads this session's controls.
  Session(QString dataDir, Dialogs& dialogs, AudioEngineCheck& audioCheck,
          DancePlayer* player = nullptr, QObject* parent = nullptr);
  ~Session() override;

  StartOutcome startUp(ShellHost& host, const QDateTime& now = QDateTime::currentDateTime());
  // The shutdown steps in order; each one's failure is ignored.
  ShutdownSequence shutdownSequence(ShellHost& host);
  void shutdown(ShellHost& host) { shutdownSequence(host).run(); }

  const QString& dataDir() const { return m_dataDir; }
  QString dataPath(const QString& fileName) const;
  Dialogs& dialogs() { return m_dialogs; }
  Settings& settings() { return m_settings; }
  const Settings& settings() const { return m_settings; }
  SettingsStore& settingsStore() { return m_settingsStore; }
  DanceDatabase& database() { return m_database; }
  const DanceDatabase& database() const { return m_database; }
  const ListOrder& listOrder() const { return m_listOrder; }
  NoticeBoard& notices() { return m_notices; }
  SessionJournal& journal() { return m_journal; }
  PlayedLog& playedLog() { return m_playedLog; }
  ProgramQueue& queue() { return m_queue; }
  Holder& holder() { return m_holder; }
  QueueDrops& drops() { return m_drops; }
  // Name lookups for the playlist, AutoPlay, the teaching zone and export.
  const DanceLookup& danceLookup() const { return m_lookup; }
  PlaylistEditor& playlistEditor() { return m_playlistEditor; }
  AutoPlay& autoPlay() { return m_autoPlay; }
  Playlist& playlist() { return m_playlistEditor.playlist(); }
  Teaching& teaching() { return m_teaching; }
  // After AutoPlay filled the queue: Play starts the program's first entry
  // (not what Now Playing still shows); a dance that is playing, paused
  // or waiting out its pause goes on, and the program follows it.
  void playLoadedProgram();
  StateFiles& stateFiles() { return m_stateFiles; }
  // The session's files written while it runs (journal, state files,
  // display position, logs): a failure shows in the Notice panel, which
  // does not stop the timers the way a message box would.
  WriteFailures& writeFailures() { return m_writeFailures; }
  ChoiceLists& choiceLists() { return m_choiceLists; }
  DatabaseSaver& saver() { return m_saver; }
  DatabaseLoader& loader() { return m_loader; }
  DatabaseBackup& backup() { return m_backup; }
  DatabaseSelection& selection() { return m_selection; }

  // After records were renamed or added: the table is put in list order
  // again and whatever keeps its indices follows (the Selector's found
  // list and tabular order, the dance the sequencer started last). An add
  // from another window keeps the keys where they are (returnFocus false).
  void sortTable(bool returnFocus = true);
  // The setup screen's values and rules.
  SetupForm& setupForm() { return m_setupForm; }
  // Loads the open database's file into the table (with every repair).
  DatabaseLoader::Status loadDatabase(const DatabaseLoader::Options& options = {});
  // "Backup Database (write to _bu)" from the main window.
  void writeBackup();
  // "Read Database From Backup Location (_bu)".
  bool restoreFromBackup();
  // "Read Database+Ini file From Backup Location (_bu)".
  void restoreWithSettings();
  // The Program queue's clean-up after a restore: removes from the visible
  // rows the dances the table lacks and returns their names as found.
  QStringList removeQueuedDancesNotIn(const DanceDatabase& db);

  // A dance started goes into the journal (its first three lines first).
  void appendDanceToJournal(const QString& name);
  // A programmer change during a running session goes into the journal.
  void appendProgrammerChangeToJournal(const QString& line);
  // When the first dance of the session started (the journal's third line).
  const QTime& sessionStartTime() const { return m_sessionStartTime; }
  void setSessionStartTime(const QTime& time) { m_sessionStartTime = time; }

  // Resumes the session the journal names: its database, its programmer,
  // the dances it played (replayed silently through Next), the queue and
  // the Holder from their files. False when the database is too large to
  // open and the program must end.
  bool resumeSession(const SessionJournal::Contents& journal);

  // The dance player (owned by the composition in main).
  DancePlayer* player() const { return m_player; }
  void setPlayer(DancePlayer* player);
  // Measures music files with a decoder of its own (owned by main); the
  // player is never used for that.
  LengthProbe* lengthProbe() const { return m_lengthProbe; }
  void setLengthProbe(LengthProbe* probe) { m_lengthProbe = probe; }
  // The CD drives (owned by main; none in tests that do not set one).
  CdDrive* cdDrive() const { return m_cdDrive; }
  void setCdDrive(CdDrive* drive);
  QueueCd& queueCd() { return m_queueCd; }
  PlaybackControls& playbackControls() { return m_playbackControls; }
  Sequencer& sequencer() { return m_sequencer; }
  // The tabs of the dance that plays, and the Tab Editor's rows.
  Tabs& tabs() { return m_tabs; }
  TabEditing& tabEditing() { return m_tabEditing; }
  Selector& selector() { return m_selector; }
  Favorites& favorites() { return m_favorites; }
  // The Dance Hall Display's contents and placement.
  SecondMonitor& secondMonitor() { return m_secondMonitor; }
  // The past program logs, the frequency count and the Magic Programmer.
  History& history() { return m_history; }
  // Files and folders dropped from the file manager, worked through.
  FileDrop& fileDrop() { return m_fileDrop; }
  // The session part of the settings file (the display's place, boxes).
  void rewriteSessionSettings();
  // The one way settings reach the windows (captions, colours, checks,
  // title), after the start-up's reading, each opening of a database, a
  // restore with settings and the setup screen's save.
  void applySettings();
  // A settings file just written in full (the setup screen's save, a
  // restore with settings) takes effect: the year sliders' range, the
  // windows, the Selector's filters and the screen saver. Nothing is loaded
  // again: what the table holds that its file does not yet stays.
  void applySavedSettings();
  TempoVolumeControl& tempoVolume() { return m_tempoVolume; }
  ToneControl& toneControl() { return m_toneControl; }

  // Today's programmer and the open database.
  const QString& programmer() const { return m_programmer; }
  void setProgrammer(const QString& name);
  DatabaseId currentDatabase() const { return m_database.id(); }
  bool databaseOpened() const { return m_databaseOpened; }
  void setDatabaseOpened(bool opened);

  // "Kestra Player version: 1.0 (0)          The programmer is: Ann", with
  // the database's nickname once one is open.
  QString mainWindowTitle() const;

  // Set by the playback error paths: shutdown keeps the session files so
  // that the next start resumes.
  bool keepSession() const { return m_keepSession; }
  void setKeepSession(bool keep) { m_keepSession = keep; }
  // Set when the audio engine is unusable: shutdown leaves the settings.
  bool audioVersionFlag() const { return m_audioVersionFlag; }
  void setAudioVersionFlag(bool set) { m_audioVersionFlag = set; }

  // The program waits for an answer: one of the sequencer's boxes, or any
  // modal window (the windows tell through the probe). Remote commands
  // (media keys, phones) do nothing then, as the display's keys cannot
  // reach the program either.
  void setModalProbe(std::function<bool()> probe) { m_modalOpen = std::move(probe); }
  bool waitingForAnswer() const;

  bool changeDatabaseEnabled() const { return m_changeDatabaseEnabled; }
  void setChangeDatabaseEnabled(bool enabled);
  // Neither settings file existed at start-up.
  bool firstRun() const { return m_firstRun; }
  // The mouse-wheel support stays off (a negative wheel amount).
  bool skipWheelHook() const { return m_skipWheelHook; }
  // The journal found at start-up, if it named a programmer.
  const std::optional<SessionJournal::Contents>& journalAtStart() const { return m_journalAtStart; }

  // The exit confirmations: the unsaved-playlist question (Yes keeps the
  // program running so the playlist can be saved), then, with traditional
  // popups on, "Are you sure you want to exit?".
  enum class ExitDecision { Exit, Cancel, CancelAndShowPlaylist };
  ExitDecision confirmExit(bool playlistHasUnsavedEdits, bool fromCloseBox);

  // Files that only live while a session runs.
  static QStringList sessionFileNames();
  static QString audioProblemsMessage(const QStringList& problems, const QString& dataDir);

 Q_SIGNALS:
  void titleChanged();
  // Sent by applySettings: every window showing a setting shows it anew.
  void settingsApplied();
  void changeDatabaseEnabledChanged(bool enabled);

 private:
  QString m_dataDir;
  Dialogs& m_dialogs;
  AudioEngineCheck& m_audioCheck;
  SingleInstance m_instance;
  Settings m_settings;
  SettingsStore m_settingsStore;
  SettingsStore::Recovery m_recovery;
  ListOrder m_listOrder;
  DanceDatabase m_database;
  NoticeBoard m_notices;
  WriteFailures m_writeFailures;
  SessionJournal m_journal;
  PlayedLog m_playedLog;
  ChoiceLists m_choiceLists;
  DatabaseSaver m_saver;
  DatabaseLoader m_loader;
  DatabaseBackup m_backup;
  DatabaseSelection m_selection;
  ProgramQueue m_queue;
  Holder m_holder;
  DanceLookup m_lookup;
  AutoPlay m_autoPlay;
  PlaylistEditor m_playlistEditor;
  QueueDrops m_drops;
  Teaching m_teaching;
  StateFiles m_stateFiles;
  PlaybackControls m_playbackControls;
  TempoVolumeControl m_tempoVolume;
  ToneControl m_toneControl;
  Sequencer m_sequencer;
  Tabs m_tabs;
  TabEditing m_tabEditing;
  QueueCd m_queueCd;
  Selector m_selector;
  Favorites m_favorites;
  SecondMonitor m_secondMonitor;
  History m_history;
  FileDrop m_fileDrop;
  SetupForm m_setupForm;
  bool m_titleWithVersion = true;
  QTime m_sessionStartTime;
  std::optional<SessionJournal::Contents> m_journalAtStart;

  DancePlayer* m_player = nullptr;
  std::function<bool()> m_modalOpen;
  LengthProbe* m_lengthProbe = nullptr;
  CdDrive* m_cdDrive = nullptr;
  QString m_programmer;
  bool m_databaseOpened = false;
  bool m_keepSession = false;
  bool m_audioVersionFlag = false;
  bool m_changeDatabaseEnabled = true;
  bool m_firstRun = false;
  bool m_usableSettingsAtStart = false;
  bool m_skipWheelHook = false;
};

}  // namespace kestra
