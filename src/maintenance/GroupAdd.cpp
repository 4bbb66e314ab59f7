/*
 * Holds the state of the adding window's folder and import modes between runs, and turns an
 * add-button press into one FolderAddRun after a chain of checks. The setters all feed one flag,
 * m_pathChanged. A run clears it, so the same folder and settings cannot be added twice in a row
 * until something changes. The backup question is asked once per window, and once per drop through
 * FileDrop. The totals of the runs decide whether the Done button closes without asking.
 */
#include "maintenance/GroupAdd.h"

#include "app/Session.h"
#include "core/Dialogs.h"
#include "maintenance/AddChecks.h"

namespace kestra {

// With subfolders the hint warns of the long run and the backup. Otherwise it gives the shorter
// wording for a single folder.
QString GroupAdd::hint(bool subfolders) {
  if (subfolders)
    return QStringLiteral("Add dances in chosen folder and all subfolders.  Exact dups are skipped.  "
                          "Dup names get # tag. \n"
                          "- Dances will all be assigned the values of selectors below.  Update the "
                          "data later by right clicking on the individual dances in Selector panel.\n"
                          "- May take a long time: be VERY patient.  Don't kill Player, which will "
                          "corrupt the dance database.\n"
                          "- Recommended: First do backup (Ctrl-B).\n"
                          "- Hints, Caveats, Next Steps, What's skipped: Press ?.");
  return QStringLiteral("Add NEW dances contained in selected directory.\n\n"
                        "- Dances are assigned the values of the selectors below.  Update the data "
                        "for each dance later by right clicking on the individual dances in the "
                        "Selector panel.\n\n"
                        "- Hints, Caveats, Next Steps, What's skipped: Press ?.");
}

QString GroupAdd::addButtonText(bool subfolders) {
  return subfolders ? QStringLiteral("&Add all new dances starting in selected directory")
                    : QStringLiteral("&Add NEW dances contained in selected directory.");
}

QString GroupAdd::helpText() {
  return QStringLiteral(
      "Files that match both existing path + filename will be skipped.  Files that match exactly "
      "[filename + precise duration] will also be skipped.  All other music files will be added. "
      "(Clicking 'Retain Exact Dups' will override those exclusions.)\n\n"
      "File names that are duplicates of existing display names will have # and a number (eg #02) "
      "appended to the display name.\n\n"
      "Since every dance in the entire hierarchy will have the same categories for Type, "
      "Complexity, Country, etc., to change the data for individual dances, use the Update Dance "
      "screen (right click on any dance in Selector panel).\n\n"
      "Hints:\n"
      "- To find all duplicates, search for *#0. You may want to fix the display names.\n"
      "- To find all new dances, temporarily assign a unique Style or unused Country on this "
      "screen, then search for the unique feature, and update the data.");
}

// Only the listed fields are reset. Country, choreographer, comment, repertoire and the rest keep
// the values of `current`.
DanceRecord GroupAdd::defaults(const DanceRecord& current) {
  DanceRecord t = current;
  t.danceType = 1;
  t.complexity = 1;
  t.lastTaught = DateStamp::never();
  t.preferred = 0;
  t.energy = 1;
  t.style = 0;
  return t;
}

QString GroupAdd::importHint() {
  return QStringLiteral("Add NEW dances dragged in.\n\n"
                        "- Dances are assigned the values of the selectors below. Update the data "
                        "for each dance later by right clicking on the individual dances in the "
                        "Selector panel.\n\n"
                        "- Hints, Caveats, Next Steps, What's skipped: Press ?.");
}

// Starts from the folder-mode defaults, so the fields reset there are reset here too.
DanceRecord GroupAdd::importDefaults(const DanceRecord& current) {
  DanceRecord t = defaults(current);
  t.repertoireMask = 0;
  t.comment.clear();
  t.country = QStringLiteral("Mars");
  t.choreographer = QStringLiteral(" ");
  t.yearReleased = 0;
  return t;
}

// Unlike the other setters, this has no equality check: each call re-arms the add button, even
// with the same list.
void GroupAdd::setImportFiles(const QStringList& paths) {
  m_importFiles = paths;
  m_pathChanged = true;
}

// Choosing the folder that was just added leaves the flag cleared, so the "already added" notice
// still shows. Moving to another folder and back re-arms it.
void GroupAdd::setFolder(const QString& folder) {
  if (folder == m_folder) return;
  m_folder = folder;
  m_pathChanged = true;
}

void GroupAdd::setSubfolders(bool on) {
  if (on == m_subfolders) return;
  m_subfolders = on;
  m_pathChanged = true;
}

// Toggling the retain flag counts as a path change, so the same folder can be run again with the
// other duplicate rule.
void GroupAdd::setRetainExactDuplicates(bool on) {
  if (on == m_retain) return;
  m_retain = on;
  m_pathChanged = true;
}

// Each check that stops the press returns false before m_pathChanged is cleared, so the programmer
// can correct the input and press again.
bool GroupAdd::addNewDances(const DanceRecord& templ, int filesInList, AddRunHost& host) {
  // The host's keepGoing serves the window during a run, so the button can be pressed again before
  // run() returns.
  if (m_running) return false;
  Dialogs& dialogs = m_session.dialogs();
  if (!m_pathChanged) {
    dialogs.inform(QStringLiteral(
        "You already added this directory\n"
        "(Using the category settings when you clicked Add New Dances).\n"
        "Go select another directory\n\n"
        "If you want to add this directory again [eg, for new music files you *just* put in], "
        "move off this directory, then return to it"));
    return false;
  }
  if (const QString bad = add_checks::unstorableTextMessage(templ, false); !bad.isEmpty()) {
    dialogs.inform(bad);
    return false;
  }
  // Answering no shows the fill-country notice and stops. Answering yes goes on with a blank
  // country.
  if (templ.country.trimmed().isEmpty() &&
      !dialogs.askYesNo(QStringLiteral("Notice: Country is blank - won't be able to search for "
                                       "these dances") +
                        QString(26, QLatin1Char(' ')) +
                        QStringLiteral("via the Country Menu.  Are you OK with that?"))) {
    m_session.notices().showNotice(add_checks::fillCountryNotice());
    m_session.notices().startTimer();
    return false;
  }
  // Counts every candidate file, including ones later skipped as identical. For example, 40
  // dropped files against a table only 30 below kMaxRecords are refused outright.
  if (importMode()) filesInList = static_cast<int>(m_importFiles.size());
  if (filesInList + m_session.database().count() > DanceDatabase::kMaxRecords) {
    dialogs.inform(QStringLiteral("Error: Adding this number of dances will put us over the "
                                  "database limit.  Cannot proceed.  (On the project list to fix) "));
    return false;
  }
  // One drop asks once, however many windows its folders and files open.
  FileDrop& drop = m_session.fileDrop();
  // Another window of the same drop already asked, so this one stays silent for the rest of its
  // life.
  if (drop.busy() && drop.backupAsked()) m_askBackup = false;
  if (m_askBackup) {
    if (!dialogs.askYesNo(QStringLiteral("About to add dances. If you haven't done a backup of "
                                         "your database, we recommend pressing Cntl-B.") +
                          QStringLiteral("\r\n\r\n") +
                          QStringLiteral("Do you want to continue with the additions?")))
      return false;
    // Cleared only on a yes. A no leaves it set, so the next press asks again.
    m_askBackup = false;
    if (drop.busy()) drop.noteBackupAsked();
  }
  m_session.notices().smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  // Cleared before the run, so a cancelled run also counts as done for this folder until the path
  // or a setting changes.
  m_pathChanged = false;
  m_running = true;
  FolderAddRun::Options options;
  options.folder = m_folder;
  options.subfolders = m_subfolders;
  options.retainExactDuplicates = m_retain;
  options.templ = templ;
  options.target = m_target;
  options.files = m_importFiles;
  // The limit of the queue target is told once in a drop.
  options.queueLimitAlreadyReached = drop.busy() && drop.queueLimitReached();
  options.doNextDirectory = drop.processing();
  // The run shows its own end-of-run messages. Its outcome is kept for lastOutcome.
  m_last = FolderAddRun(m_session, host).run(options);
  // Later windows of the same drop read this, so the queue limit is told only once.
  if (m_last.queueLimitReached && drop.busy()) drop.noteQueueLimitReached();
  m_running = false;
  // Accumulates over every run in this window. mayClose reads it.
  m_addedInWindow += m_last.added;
  // The country and choreographer typed join the Selector's lists.
  ChoiceLists& lists = m_session.choiceLists();
  const bool newCountry = lists.countries.add(templ.country.trimmed());
  const bool newChoreographer = lists.choreographers.add(templ.choreographer.trimmed());
  // Emitted once even when both lists grew.
  if (newCountry || newChoreographer) Q_EMIT m_session.selector().foundChanged();
  return true;
}

// Returns true at once if anything was added. Otherwise a yes to "add any?" means staying, so it
// returns false.
bool GroupAdd::mayClose() {
  if (m_addedInWindow > 0) return true;
  return !m_session.dialogs().askYesNo(QStringLiteral("No Dances Added") + QStringLiteral("\r") +
                                       QStringLiteral("Do you want to add any?"));
}

}  // namespace kestra
