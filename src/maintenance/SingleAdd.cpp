/*
 * Runs the one-dance add. chooseFile() inspects a clicked file and fills the form;
 * addSelectedDance() checks the form and inserts one record. addSelectedDance() relies on what
 * chooseFile() leaves behind: the folder, the file name, the synonym base, the measured length,
 * and whether to measure again at add time. So a file must be chosen and prepared first, and
 * clearChoice() resets this state. m_instruction also serves as the window's state: once it shows
 * the done text, further adds are refused until another file is chosen. Files that cannot be
 * reached are reported and logged to the problem report.
 */
#include "maintenance/SingleAdd.h"

#include <QFileInfo>
#include <cmath>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "db/ProblemReport.h"
#include "maintenance/AddChecks.h"
#include "maintenance/NameRules.h"
#include "maintenance/ProblemEntries.h"
#include "maintenance/UniqueNamer.h"
#include "playback/LengthProbe.h"
#include "playback/Sequencer.h"

namespace kestra {
namespace {

// Used when a file has bytes but no decoder measures it; 180 seconds shows as 3:00.
constexpr double kDefaultSeconds = 180;

// Only spaces at the end are removed: "Waltz  " becomes "Waltz", while leading blanks and tabs
// stay.
QString withoutTrailingBlanks(QString s) {
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

}  // namespace

// Rounds half up to whole seconds: 125.5 becomes 126, which is then formatted as m:ss. Zero,
// negative values and NaN all fail the test and give "0:00".
QString SingleAdd::durationText(double seconds) {
  if (!(seconds > 0)) return QStringLiteral("0:00");
  return Sequencer::minutesSeconds(static_cast<long long>(std::floor(seconds + 0.5)));
}

QString SingleAdd::missingMessage() const {
  return QStringLiteral("The file name in the directory ") + m_folder +
         QStringLiteral(" is either missing or contains unsupported letters or accents.") +
         QStringLiteral("\r\n") + QStringLiteral("  (We were looking for '") + m_fileName +
         QStringLiteral("')") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("Using the Add Accents button or Utilities/Available accent entry form, "
                        "change the file's spelling in the file manager to use supported letters "
                        "and accents");
}

void SingleAdd::writeProblem(const QString& path) {
  const QStringList lines = problem_entries::fileEntry(path, problem_entries::Kind::SingleFile,
                                                       QDateTime::currentDateTime());
  if (!ProblemReport(m_session.dataDir()).append(lines))
    m_session.dialogs().inform(problem_entries::notWritableMessageOneDance());
}

// With no length probe in the session, this returns -1, the same as an unmeasurable file, so
// callers fall back to the default length.
double SingleAdd::probe(const QString& path) const {
  const LengthProbe* p = m_session.lengthProbe();
  return p ? p->lengthSeconds(path) : -1;
}

// Leaves m_instruction, m_seconds and the added count untouched.
void SingleAdd::clearChoice() {
  m_folder.clear();
  m_fileName.clear();
  m_synonymBase.clear();
  m_prepared = false;
  m_fillAtAdd = false;
}

SingleAdd::Choice SingleAdd::chooseFile(const QString& folder, const QString& fileName,
                                        bool retainExactDuplicates, const DanceRecord& form) {
  // Clearing first means every early return leaves nothing prepared, so a later add is refused.
  clearChoice();
  m_folder = name_rules::trimFolder(folder);
  m_fileName = fileName;
  m_instruction = chosenInstruction();
  m_durationDefaulted = false;
  Choice c;
  DanceRecord f = form;
  // The form that is handed back never carries the last-taught date of the previous form.
  f.lastTaught = DateStamp::never();
  c.form = f;
  const QString path = name_rules::joinPath(m_folder, m_fileName);
  Dialogs& dialogs = m_session.dialogs();

  // On a missing file, the form is returned with its last-taught date cleared and the display name
  // marked for clearing, and the problem is logged.
  if (!name_rules::fileExists(path)) {
    dialogs.inform(missingMessage());
    c.clearDisplayName = true;
    writeProblem(path);
    return c;
  }
  // The first record with the same joined path becomes the synonym base, and the form takes all
  // that record's values. The length is not stored here; m_fillAtAdd makes addSelectedDance()
  // measure it.
  if (!retainExactDuplicates) {
    const DanceDatabase& db = m_session.database();
    for (const DanceRecord& r : db.records()) {
      if (name_rules::joinPath(r.folder, r.fileName) != path) continue;
      m_synonymBase = r.displayName;
      m_fillAtAdd = true;
      m_prepared = true;
      c.prepared = c.synonym = true;
      c.form = r;
      c.durationText = durationText(r.durationSeconds);
      c.notice = QStringLiteral("Music file:\n  ") + m_fileName +
                 QStringLiteral("\n is already in database.\nDisplayed as ") + r.displayName +
                 QStringLiteral("\nYou can change the Display Name to add a 'synonym' for this "
                                "dance,  OR  select a different dance file to add");
      return c;
    }
  }
  // Only new files reach this test; on failure the choice stays unprepared.
  if (!name_rules::fileOpenable(path)) {
    dialogs.inform(QStringLiteral("Possible permission problem with ") + path +
                   QStringLiteral(".  Could not be added."));
    return c;
  }
  f.country.clear();
  f.choreographer.clear();
  f.displayName = name_rules::displayNameFromFileName(m_fileName);
  const qint64 bytes = QFileInfo(path).size();
  double seconds = 0;
  // An empty file is never probed, so seconds stays 0 and shows as "0:00".
  if (bytes > 0) {
    seconds = probe(path);
    // A file no decoder measures gets the length that marks "not measured".
    if (seconds < 0) {
      seconds = kDefaultSeconds;
      m_durationDefaulted = true;
    }
  }
  c.durationText = durationText(seconds);
  c.form = f;
  // Declining returns the unprepared choice, which holds the derived display name and cleared
  // country and choreographer. Accepting goes on with a length of 0.
  if (bytes == 0 &&
      !dialogs.askYesNo(QStringLiteral("Selected file looks like it's 0-length.  Do you want to "
                                       "continue anyway?  Otherwise, select another file to add, "
                                       "or fix the music file")))
    return c;

  f.displayName = withoutTrailingBlanks(f.displayName);
  f.fileName = m_fileName;
  f.folder = m_folder;
  f.durationSeconds = seconds;
  // Set to 10000 days before today(), which is the date from setToday() when one was given.
  f.lastPlayed = DateStamp(today().addDays(-10000));
  f.speedFactor = 1;
  f.volume = -1200;
  f.danceType = 1;
  f.complexity = 1;
  f.energy = 1;
  f.preferred = 0;
  f.style = 0;
  f.repertoireMask = 0;
  f.comment.clear();
  f.yearReleased = 0;
  c.form = f;
  // m_seconds is the length stored at add time, unless the choice is a synonym.
  c.prepared = m_prepared = true;
  m_seconds = seconds;
  return c;
}

// Runs the checks in order, and every refusal returns Added with result Refused and index -1. The
// first two checks rest on the choice and on whether the done instruction is showing.
SingleAdd::Added SingleAdd::addSelectedDance(const DanceRecord& form) {
  Dialogs& dialogs = m_session.dialogs();
  NoticeBoard& notices = m_session.notices();
  DanceRecord f = form;
  f.country = f.country.trimmed();
  f.choreographer = f.choreographer.trimmed();
  Added out;
  if (!hasChoice() || !m_prepared) {
    dialogs.inform(doneShown()
                       ? QStringLiteral("Prior dance added") + QStringLiteral("\r\n") +
                             QStringLiteral("Please select ANOTHER file to add in the file "
                                            "selection box, or hit Quit")
                       : QStringLiteral("Please select a file to add in the file selection box"));
    return out;
  }
  if (doneShown()) {
    dialogs.inform(
        QStringLiteral("To add another dance, select a different file in the file selection box"));
    return out;
  }
  const QString name = withoutTrailingBlanks(f.displayName);
  // An all-blank name is refused; leading spaces survive, since only trailing ones were stripped.
  if (name.trimmed().isEmpty()) {
    dialogs.inform(QStringLiteral("You've left dance name blank"));
    return out;
  }
  // Answering No shows the fill-country notice with its timer and refuses; answering Yes goes on.
  if (f.country.isEmpty() &&
      !dialogs.askYesNo(QStringLiteral("Notice: Country is blank - won't be able to search this "
                                       "dance via Country Menu.  Are you OK with that?"))) {
    notices.showNotice(add_checks::fillCountryNotice());
    notices.startTimer();
    return out;
  }
  DanceDatabase& db = m_session.database();
  // A full table refuses before the file is checked again.
  if (db.count() >= DanceDatabase::kMaxRecords) {
    dialogs.inform(QStringLiteral("Error: Adding this dance will put us over the database limit.  "
                                  "Cannot proceed.  (On the project list to fix) "));
    return out;
  }
  const QString path = name_rules::joinPath(m_folder, m_fileName);
  // Checked again, because the file can vanish between choosing it and adding it.
  if (!name_rules::fileExists(path)) {
    dialogs.inform(missingMessage());
    out.clearDisplayName = true;
    writeProblem(path);
    return out;
  }
  // A synonym must differ from the existing dance's name. The comparison is exact after trailing
  // spaces are stripped, so "Waltz " matches "Waltz".
  if (name == m_synonymBase) {
    dialogs.inform(QStringLiteral("This dance, with this name, is already in database.  Select "
                                  "another dance or hit quit"));
    return out;
  }
  f.displayName = name;
  if (const QString bad = add_checks::unstorableTextMessage(f, true); !bad.isEmpty()) {
    dialogs.inform(bad);
    return out;
  }

  notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  // Example: with "Waltz" and "Waltz#01" taken, the new dance gets "Waltz#02". Refusal comes only
  // when every tag up to 99 is taken.
  const UniqueNamer::Result unique = UniqueNamer(db).make(name);
  if (unique.refused) {
    notices.smallMsgBoxOff();
    dialogs.inform(UniqueNamer::refusalMessage(unique, UniqueNamer::Caller::OneDance));
    return out;
  }
  double seconds = m_seconds;
  // For a synonym, the length is measured now rather than copied from the existing record; an
  // unmeasurable file gets 180 seconds and the notice below.
  if (m_fillAtAdd) {
    seconds = probe(path);
    m_durationDefaulted = seconds < 0;
    if (seconds < 0) seconds = kDefaultSeconds;
  }
  f.displayName = unique.name;
  f.fileName = m_fileName;
  f.folder = m_folder;
  f.durationSeconds = seconds;
  f.lastPlayed = DateStamp(today().addDays(-10000));
  f.crossedOut = false;
  f.matchesSelector = false;
  // Its place in list order, found by binary search: the table stays sorted.
  const int index = db.insertionPoint(f.displayName, m_session.listOrder());
  db.insert(index, f);
  m_session.selector().followDatabase(false);
  // Each dance is saved at once, so that an evening of adds survives a
  // crash; a failed save is reported and the dance stays in the table.
  m_session.saver().save(db);
  notices.smallMsgBoxOff();
  if (m_session.settings().doTradPopups) dialogs.inform(QStringLiteral("Dance added"));

  // The count feeds mayClose(). The done instruction makes the next add refused until another file
  // is chosen.
  ++m_addedInWindow;
  m_instruction = doneInstruction();
  out.result = AddResult::Added;
  out.name = unique.name;
  out.index = index;
  out.durationText = durationText(seconds);
  if (m_durationDefaulted) {
    notices.showNotice(QStringLiteral("Dance added. But can't measure the duration of this file.  "
                                      "Do ReCheck db [Cntl-R] later"));
    notices.startTimer();
  }
  return out;
}

// Returns true to close. Example: nothing added and the answer Yes to "add any?" gives false, so
// the window stays. The unadded-choice question is asked only after at least one add.
bool SingleAdd::mayClose() {
  Dialogs& dialogs = m_session.dialogs();
  if (m_addedInWindow == 0)
    return !dialogs.askYesNo(QStringLiteral("No Dances Added") + QStringLiteral("\r") +
                             QStringLiteral("Do you want to add any?"));
  if (hasChoice() && !doneShown())
    return !dialogs.askYesNo(QStringLiteral("Selected dance not yet added.") +
                             QStringLiteral("\r") +
                             QStringLiteral("Do you want a chance to add it?"));
  return true;
}

}  // namespace kestra
