/*
 * Runs the start-up chooser's programmer and database steps and opens the chosen database into the
 * session. A mode set by each entry point (fresh start, changing programmer, changing database)
 * decides what chooseProgrammer, open and closeChooser do next. open first saves the open table,
 * keeps the cross-outs of the first-opened home database across switches, loads the new one and
 * emits signals that let the windows refresh, clear, save settings or end the program. Nickname
 * checks decide whether a database opens at once or waits for a button.
 */
#include "app/DatabaseSelection.h"

#include "app/Session.h"
#include "core/Dialogs.h"
#include "db/DatabaseLoader.h"

namespace kestra {

DatabaseSelection::DatabaseSelection(Session& session, QObject* parent)
    : QObject(parent), m_session(session) {}

// Only a name with exactly one '&' is escaped: "Tom & Jerry" becomes "Tom && Jerry" so the button
// shows the ampersand instead of an accelerator; names with none or several stay as they are.
QString DatabaseSelection::buttonCaption(const QString& programmer) {
  if (programmer.count(QLatin1Char('&')) != 1) return programmer;
  QString caption = programmer;
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Turns every "&&" back into '&', undoing buttonCaption for a single ampersand.
QString DatabaseSelection::programmerFromCaption(const QString& caption) {
  QString name = caption;
  return name.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// A database counts as named unless its nickname is empty or a single blank.
bool DatabaseSelection::hasNickname(const QString& nickname) {
  return !nickname.isEmpty() && nickname != QLatin1String(" ");
}

// The database buttons get their captions here but stay hidden until a programmer is chosen.
void DatabaseSelection::showProgrammerStep() {
  std::array<QString, ChooserView::kProgrammerButtons> captions;
  const Settings& s = m_session.settings();
  for (std::size_t i = 0; i < captions.size(); ++i)
    captions[i] = buttonCaption(s.shownProgrammerName(static_cast<int>(i)));
  m_view->setHeading(kHeadingProgrammer);
  m_view->setProgrammerCaptions(captions);
  m_view->setProgrammerButtonsVisible(true);
  m_view->setTodaysProgrammerVisible(true);
  m_view->setDatabaseCaptions(m_session.settings().nickname(DatabaseId::International),
                              m_session.settings().nickname(DatabaseId::Israeli));
  m_view->setDatabaseButtonsVisible(false);
  m_view->showChooser();
}

void DatabaseSelection::showAtStart() {
  m_mode = Mode::FreshStart;
  showProgrammerStep();
}

void DatabaseSelection::restartAfterFirstSetup() {
  m_mode = Mode::FreshStart;
  // Disabled while there was nothing to change to.
  m_session.setChangeDatabaseEnabled(true);
  m_view->hideMainWindow();
  showProgrammerStep();
}

// The chooser is shown before the main window is hidden; the database stays as it is.
void DatabaseSelection::changeProgrammer() {
  m_mode = Mode::ChangeProgrammer;
  showProgrammerStep();
  m_view->hideMainWindow();
}

// When exactly one database has a nickname it opens right away; with both or neither named the
// chooser waits for a button.
void DatabaseSelection::changeDatabase() {
  m_mode = Mode::ChangeDatabase;
  Q_EMIT rememberDisplayState();
  const Settings& s = m_session.settings();
  m_view->setHeading(kHeadingDatabase);
  m_view->setProgrammerButtonsVisible(false);
  m_view->setTodaysProgrammerVisible(false);
  m_view->setDatabaseCaptions(s.nickname(DatabaseId::International),
                              s.nickname(DatabaseId::Israeli));
  m_view->setDatabaseButtonsVisible(true);
  m_view->showChooser();
  m_view->hideMainWindow();
  const bool has1 = hasNickname(s.nickname(DatabaseId::International));
  const bool has2 = hasNickname(s.nickname(DatabaseId::Israeli));
  if (has1 && !has2) openDatabase(DatabaseId::International);
  else if (has2 && !has1) openDatabase(DatabaseId::Israeli);
}

// In ChangeProgrammer mode the change is logged and journaled and the main window returns with the
// same database; otherwise the database step follows.
void DatabaseSelection::chooseProgrammer(const QString& caption) {
  const QString name = programmerFromCaption(caption);
  const QString entry = QStringLiteral("Programmer: ") + name;
  if (m_mode == Mode::ChangeProgrammer) {
    m_session.setProgrammer(name);
    m_session.playedLog().storeDirect(entry);
    m_session.appendProgrammerChangeToJournal(entry);
    m_mode = Mode::FreshStart;
    m_view->hideChooser();
    m_view->showMainWindow();
    return;
  }

  m_session.setProgrammer(name);
  m_view->setDatabaseButtonsVisible(true);
  m_view->setTodaysProgrammerVisible(false);
  m_session.playedLog().storeDirect(entry);
  m_view->setProgrammerButtonsVisible(false);
  m_view->setHeading(kHeadingDatabase);

  const Settings& s = m_session.settings();
  const bool has1 = hasNickname(s.nickname(DatabaseId::International));
  const bool has2 = hasNickname(s.nickname(DatabaseId::Israeli));
  bool keySet = true;
  // With database 1 named, database 2 unnamed or dontUseDatabase2 set opens database 1; when only
  // database 2 is named, that flag plays no part.
  if (!has1 && !has2) {
    m_session.setChangeDatabaseEnabled(false);
    keySet = false;  // a first run: the key is forgotten
  } else if (has2 && !has1) {
    m_session.setChangeDatabaseEnabled(false);
    openDatabase(DatabaseId::Israeli);
  } else if (!has2 || s.dontUseDatabase2) {
    m_session.setChangeDatabaseEnabled(false);
    openDatabase(DatabaseId::International);
  } else {
    return;  // both named: the user picks a database button
  }
  // On a first run Israeli is opened before International, so International ends up current.
  if (keySet) {
    // The database just opened is loaded once more, as it always was.
    openDatabase(m_session.currentDatabase());
  } else {
    openDatabase(DatabaseId::Israeli);
    openDatabase(DatabaseId::International);
  }
  // Passes true only on a first run, when neither database had a nickname.
  Q_EMIT setupSaveRequested(!keySet);
}

QStringList DatabaseSelection::saveCrossOuts() const {
  QStringList names;
  for (const DanceRecord& r : m_session.database().records())
    if (r.crossedOut) names << r.displayName;
  return names;
}

// Names not found in the table are skipped; crossOutsRestored is emitted even for an empty list.
void DatabaseSelection::restoreCrossOuts(const QStringList& names) {
  DanceDatabase& db = m_session.database();
  for (const QString& name : names) {
    const int i = db.findDance(name);
    if (i < db.count()) db[i].crossedOut = true;
  }
  Q_EMIT crossOutsRestored();
}

void DatabaseSelection::openDatabase(DatabaseId id) { open(id); }

// Unlike open, nothing is saved, the view is left alone and no cross-outs are restored; on
// TooManyRecords databaseLoaded is not emitted and the opening is not counted.
DatabaseLoader::Status DatabaseSelection::loadForResume(DatabaseId id) {
  if (!m_home) m_home = id;
  m_session.database().setId(id);
  m_session.setDatabaseOpened(true);
  m_session.applySettings();
  const DatabaseLoader::Status status = m_session.loadDatabase();
  if (status == DatabaseLoader::Status::TooManyRecords) {
    Q_EMIT programMustEnd();
    return status;
  }
  Q_EMIT databaseLoaded();
  ++m_openings;
  return status;
}

// Nothing open counts as success; of the saver's results only Failed is a failure.
bool DatabaseSelection::saveOpenDatabase() {
  if (!m_session.databaseOpened()) return true;
  return m_session.saver().saveIfChanged(m_session.database()) != DatabaseSaver::Result::Failed;
}

void DatabaseSelection::open(DatabaseId id) {
  // The table may hold dates, tempos and edits the file does not have yet.
  // When it cannot be saved (already reported) it stays open as it is.
  if (!saveOpenDatabase()) {
    m_mode = Mode::FreshStart;
    m_view->hideChooser();
    m_view->showMainWindow();
    return;
  }
  if (m_mode == Mode::ChangeDatabase) {
    m_session.choiceLists().countries.clear();
    m_session.choiceLists().choreographers.clear();
  }
  // Home's cross-outs are saved only when leaving an open home database for another one.
  if (m_home && *m_home != id && m_session.databaseOpened() &&
      m_session.currentDatabase() == *m_home)
    m_homeCrossOuts = saveCrossOuts();
  if (!m_home) m_home = id;
  // The queue keeps the other database's dances (switching back plays
  // them); the sequencer's notice tells why they cannot be played here.
  if (m_session.databaseOpened() && m_session.currentDatabase() != id)
    m_session.sequencer().setDatabaseSwitched(true);

  m_session.database().setId(id);
  m_session.setDatabaseOpened(true);
  m_view->hideChooser();
  m_view->showMainWindow();

  // Picks this database's entry of pauseBetweenDances by its index.
  Q_EMIT pauseBetweenDancesChanged(
      m_session.settings().pauseBetweenDances[static_cast<std::size_t>(database_id::index(id))]);
  m_session.applySettings();
  if (m_session.loadDatabase() == DatabaseLoader::Status::TooManyRecords) {
    Q_EMIT programMustEnd();
    return;
  }
  Q_EMIT databaseLoaded();
  Q_EMIT displayMayShow();
  // superClearRequested fires on every opening after the first, counting those made by
  // loadForResume.
  if (m_openings++ > 0) Q_EMIT superClearRequested();
  if (m_mode == Mode::ChangeDatabase) {
    Q_EMIT setupSaveRequested(false);
    m_mode = Mode::FreshStart;
  }
  // Runs on every opening of home, including the first, when the saved list is still empty.
  if (id == *m_home) restoreCrossOuts(m_homeCrossOuts);
  m_view->hideChooser();
  // The reverb notice is due once for the life of this object.
  if (!m_reverbNoticeShown) {
    m_reverbNoticeShown = true;
    Q_EMIT reverbNoticeDue();
  }
}

// In a change mode this reopens the current database, which saves and reloads it; at a fresh start
// a visible main window just gets the chooser hidden, otherwise the program quits without saving
// unless doTradPopups is set and the user says no.
void DatabaseSelection::closeChooser() {
  if (m_mode != Mode::FreshStart) {
    m_mode = Mode::FreshStart;
    m_view->showMainWindow();
    openDatabase(m_session.currentDatabase());
    return;
  }
  if (m_view->mainWindowVisible()) {
    m_view->hideChooser();
    return;
  }
  if (m_session.settings().doTradPopups &&
      !m_session.dialogs().askYesNo(QStringLiteral("Are you sure you want to exit?")))
    return;
  m_view->hideChooser();
  Q_EMIT quitWithoutSaving();
}

}  // namespace kestra
