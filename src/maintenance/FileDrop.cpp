/*
 * Works through a drag-and-drop of files and folders as a queued state machine. drop resets
 * everything and schedules Start. start checks the preconditions, sorts the paths in checkPass and
 * hands each folder to the host in turn. nextFolder and kill move it on from the buttons, and
 * afterFolders opens import mode over the loose music files. Each step runs from a zero-delay
 * timer through runPending, which consumes m_pending. finish is where the shown code returns to
 * Idle, and it shows the queue-limit reminder when one was noted.
 */
#include "maintenance/FileDrop.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"
#include "maintenance/AddChecks.h"
#include "maintenance/NameRules.h"

namespace kestra {
namespace {

const QString kBreak = QStringLiteral("\r\n");
const QString kEmptyLine = QStringLiteral("\r\n\r\n");

// Trailing slashes are stripped first, so "/music/tango/" gives "tango" rather than the empty name
// QFileInfo returns for a path ending in a slash. A lone "/" is kept as it is.
QString lastComponent(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return QFileInfo(p).fileName();
}

// Wraps the report-safe form of a path in double quotes for the problem lines.
QString quoted(const QString& path) {
  return QLatin1Char('"') + safe_text::forReport(path) + QLatin1Char('"');
}

}  // namespace

FileDrop::FileDrop(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

// An n of 0 gives the short note shown before import mode once folders are done. Any other n is
// the folder count, and start asks for that page only with two or more folders.
QString FileDrop::instructionPage(int n) {
  if (n == 0)
    return kEmptyLine + QStringLiteral("About to show you the 'Import Dances' screen for all") + kBreak +
           QStringLiteral(" the dragged-in *files* in source directory");
  const QString count = QString::number(n);
  return QStringLiteral("              Please READ this WHOLE PAGE carefully") + kEmptyLine +
         QStringLiteral("About to show you the 'Import Dances' screen.") + kEmptyLine +
         QStringLiteral(" You dragged in ") + count +
         QStringLiteral(" directories, so you'll see the Import screen up to *") + count +
         QStringLiteral("* times.") + kEmptyLine +
         QStringLiteral(" For EACH directory, set parameters (Country, Type, Repertoire, etc)") + kBreak +
         QStringLiteral(" for all dances inside that directory.  Settings from prior Import screen") +
         kBreak + QStringLiteral("will be remembered.") + kEmptyLine +
         QStringLiteral("        Each directory name you're working on shows at the top of the screen:") +
         kBreak + QStringLiteral("        'Add all new dances in >>> DIRECTORY NAME <<<'") + kEmptyLine +
         QStringLiteral(" - When you're done categorizing, click the green 'Add New dances' button.") +
         kBreak + QStringLiteral("   THEN: Click the 'Do Next Directory' button.") + kEmptyLine +
         QStringLiteral("        NOTE: You can check the 'include subfolders' box to also add dances") +
         kBreak + QStringLiteral("        that are within subdirectories.") + kEmptyLine +
         QStringLiteral(" - If you want to terminate processing for any reason,") + kBreak +
         QStringLiteral("   click the 'Kill/Stop Drag-Drop Processing' button.") + kEmptyLine +
         QStringLiteral(" - Got it?  Now hit OK.");
}

QString FileDrop::hintText(const QString& folderName) {
  return QStringLiteral("Gonna add all new dances in ") + kBreak +
         QStringLiteral("                  >>> ") + folderName + QStringLiteral(" <<<");
}

QString FileDrop::reminderText(QueueTarget::Panel panel) {
  switch (panel) {
    case QueueTarget::Panel::Program:
      return QStringLiteral("Reminder: Exceeded limit of Queue - but dances were added to database");
    case QueueTarget::Panel::Holder:
      return QStringLiteral("Reminder: Exceeded limit of Holder - but dances were added to database");
    case QueueTarget::Panel::Playlist:
      return QStringLiteral("Reminder: Exceeded limit of Playlist - but dances were added to database");
    case QueueTarget::Panel::None:
      break;
  }
  return {};
}

QString FileDrop::busyMessage() {
  return QStringLiteral("Still working on the files and folders dragged in before.") + kEmptyLine +
         QStringLiteral("Finish them (or press 'Kill (stop) Drag-Drop Processing') first.");
}

bool FileDrop::refuseWhileBusy() {
  if (!busy()) return false;
  m_session.dialogs().inform(busyMessage());
  return true;
}

// A drop only starts from Idle, and the state becomes Working before the queued Start runs, so a
// second drop arriving in between is refused.
bool FileDrop::drop(const QStringList& paths, const QueueTarget& target, int notLocal) {
  if (busy()) {
    // Told from a queued call: a box inside the drop would hold the file
    // manager's drag open.
    QTimer::singleShot(0, this, [this] { m_session.dialogs().inform(busyMessage()); });
    return false;
  }
  // A fresh drop: nothing of an earlier one is kept, the target above all.
  m_paths = paths;
  m_notLocal = notLocal;
  m_target = target;
  m_processing = true;
  m_killed = false;
  m_queueLimitReached = false;
  m_backupAsked = false;
  m_looseItems = false;
  m_folders.clear();
  m_files.clear();
  m_unsupported.clear();
  m_unsupportedNotice.clear();
  m_next = 0;
  m_folder = {};
  setState(State::Working);
  schedule(Step::Start);
  return true;
}

// Only one step is pending at a time: a new schedule replaces m_pending, and each timer call runs
// whatever step is pending when it fires.
void FileDrop::schedule(Step step) {
  m_pending = step;
  QTimer::singleShot(0, this, &FileDrop::runPending);
}

// m_pending is cleared before the step runs so that the step can schedule the next one. A timer
// firing after a manual runPending call finds it empty and returns.
void FileDrop::runPending() {
  if (!m_pending) return;
  const Step step = *m_pending;
  m_pending.reset();
  switch (step) {
    case Step::Start:
      start();
      break;
    case Step::OpenFolder:
      openFolder();
      break;
    case Step::AfterFolders:
      afterFolders();
      break;
  }
}

// A refusal (no database, the edit guard answers false, or the adding window cannot be taken) ends
// the drop here. The guard and the host say why themselves.
void FileDrop::start() {
  if (add_checks::refuseWithoutDatabase(m_session) || (m_editGuard && !m_editGuard()) ||
      (m_host && !m_host->takeAddingWindow())) {
    finish();
    return;
  }
  checkPass();
  // With exactly one folder the folder mode opens without the instruction page.
  if (m_folders.size() > 1 && m_host)
    m_host->showInstructionPage(instructionPage(static_cast<int>(m_folders.size())));
  // A drop with no usable folder goes straight to afterFolders inside this same step.
  if (m_folders.empty())
    afterFolders();
  else
    openFolder();
}

// Sorts every dropped path into one of four groups. A non-folder with a music file name becomes a
// DroppedFile or a problem line. Any other existing non-folder is an unsupported type. An
// existing, storable folder becomes a DroppedFolder, and everything else becomes a problem line.
// m_looseItems is set on the file branches and for a missing path that passed the name check. A
// drop holding only folders leaves it false, so afterFolders then finishes without importing.
void FileDrop::checkPass() {
  QStringList problems;
  for (const QString& path : m_paths) {
    const QFileInfo info(path);
    const QString name = lastComponent(path);
    const bool exists = info.exists();
    // A name the data files cannot hold is skipped as the old program
    // skipped a name with "?".
    const bool unsafe = path.contains(QLatin1Char('?')) || !safe_text::storable(path, safe_text::Field::Path);
    if (!info.isDir() && name_rules::isMusicFileName(name)) {
      m_looseItems = true;
      if (unsafe)
        problems << QStringLiteral("Filename: ") + quoted(path) +
                        QStringLiteral(" contains foreign characters and will be skipped.") +
                        QStringLiteral("  Rename to process it.");
      else if (!exists)
        problems << QStringLiteral("Skipped file: ") + safe_text::forReport(path) + kEmptyLine +
                        QStringLiteral("Name shown may not exactly match file, which contains "
                                       "unsupported characters or bad file permissions.") +
                        kBreak + QStringLiteral("Rename or fix permissions.");
      else if (name_rules::fileExists(path))
        m_files.push_back({path, name});
      continue;
    }
    if (exists && !info.isDir()) {
      m_looseItems = true;
      m_unsupported << safe_text::forReport(name);
      continue;
    }
    if (unsafe) {
      problems << QStringLiteral("Directory name: ") + quoted(path) +
                      QStringLiteral(" contains foreign characters and will be skipped.") +
                      QStringLiteral("  Rename to process it.");
      continue;
    }
    if (exists) {
      // number is the folder's 1-based place among accepted folders. The third accepted folder
      // gets 3 even when a skipped item came before it.
      m_folders.push_back({name, path, static_cast<int>(m_folders.size()) + 1});
      continue;
    }
    m_looseItems = true;
    problems << QStringLiteral("Skipped file or directory: ") + safe_text::forReport(path) +
                    kEmptyLine +
                    QStringLiteral("Name shown may not exactly match file or directory, which "
                                   "contains unsupported characters or bad file permissions.") +
                    kBreak + QStringLiteral("Rename or fix permissions.");
  }
  // Items the drop target could not turn into local paths are only counted, and they get one line
  // here.
  if (m_notLocal > 0)
    problems << QStringLiteral("Skipped ") + QString::number(m_notLocal) +
                    QStringLiteral(" dragged item(s) that are not files on this computer (network "
                                   "or trash locations).  Copy them to a folder first.");
  // One message for all, not one box per item.
  if (!problems.isEmpty()) m_session.dialogs().inform(problems.join(kEmptyLine));
  if (!m_unsupported.isEmpty()) {
    // The notice is kept for afterFolders, which repeats it when nothing could be imported, and it
    // is handed to the adding window now.
    m_unsupportedNotice = QStringLiteral("We will not be adding these files with unsupported file types: ") +
                          m_unsupported.join(QStringLiteral(", "));
    if (m_host) m_host->noteForAddingWindow(m_unsupportedNotice);
  }
  // The sort is stable and ignores case. "b.mp3", "A.mp3", "a.mp3" become "A.mp3", "a.mp3",
  // "b.mp3", with the two equal names keeping their drop order.
  std::stable_sort(m_files.begin(), m_files.end(), [](const DroppedFile& a, const DroppedFile& b) {
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
  });
}

// Runs from start and from each queued OpenFolder step. Once the drop is killed, or the last
// folder is past, it moves on to afterFolders.
void FileDrop::openFolder() {
  if (m_killed || m_next >= static_cast<int>(m_folders.size())) {
    afterFolders();
    return;
  }
  m_folder = m_folders[static_cast<std::size_t>(m_next)];
  // The state is WaitingForFolder before the host is asked to open the folder, so nextFolder and
  // kill are accepted from then on.
  setState(State::WaitingForFolder);
  // A missing host, or one that cannot open the folder, counts as a kill, so the remaining folders
  // and the loose files are skipped as well.
  if (!m_host || !m_host->openFolder(m_folder)) {
    m_killed = true;
    afterFolders();
  }
}

// Ignored unless a folder is waiting, so a second click before the next folder opens does not skip
// a folder.
void FileDrop::nextFolder() {
  if (m_state != State::WaitingForFolder) return;
  ++m_next;
  setState(State::Working);
  schedule(Step::OpenFolder);
}

// Like nextFolder, accepted only while a folder waits. AfterFolders then closes the window and
// finishes because m_killed is set.
void FileDrop::kill() {
  if (m_state != State::WaitingForFolder) return;
  m_killed = true;
  setState(State::Working);
  schedule(Step::AfterFolders);
}

// Closes the folder window when folders were worked on. It then ends the drop (killed, or nothing
// loose came), explains an empty file list, or opens import mode and waits for importClosed.
void FileDrop::afterFolders() {
  if (!m_folders.empty() && m_host) m_host->closeFolderWindow();
  m_processing = false;
  m_folder = {};
  if (m_killed || !m_looseItems) {
    finish();
    return;
  }
  if (m_files.empty()) {
    // Nothing to import: say why, naming the types that can be added when
    // only other types came.
    QString text = QStringLiteral("No dragged in files had supported characters");
    // The list of addable types appears only when some dropped files had unsupported types;
    // otherwise the plain sentence is shown.
    if (!m_unsupportedNotice.isEmpty()) {
      QStringList types;
      for (const QString& e : name_rules::musicExtensions()) types << QLatin1Char('.') + e;
      text = m_unsupportedNotice + kEmptyLine + QStringLiteral("Music files of these types can be added: ") +
             types.join(QStringLiteral(", "));
    }
    m_session.notices().showNotice(text);
    m_session.notices().startTimer();
    finish();
    return;
  }
  // After folders, the short page from instructionPage(0) comes before the import screen. A drop
  // of files alone skips it.
  if (!m_folders.empty() && m_host) m_host->showInstructionPage(instructionPage(0));
  setState(State::Importing);
  // When import mode cannot open, the drop ends here; otherwise it stays Importing until
  // importClosed.
  if (!m_host || !m_host->openImport(m_files)) finish();
}

// A close reported in any state other than Importing is ignored.
void FileDrop::importClosed() {
  if (m_state == State::Importing) finish();
}

void FileDrop::finish() {
  m_processing = false;
  // Dropping any queued step keeps a leftover timer call from restarting work on a finished drop.
  m_pending.reset();
  // The reminder needs both a noted queue limit and a real target panel. A drop on the Selector
  // (panel None) never shows one.
  if (m_queueLimitReached && m_target.panel != QueueTarget::Panel::None) {
    m_session.notices().showNotice(reminderText(m_target.panel));
    m_session.notices().startTimer(12);
  }
  setState(State::Idle);
}

// stateChanged is emitted only on a real change, so going from Working to Working signals nothing.
void FileDrop::setState(State state) {
  if (state == m_state) return;
  m_state = state;
  Q_EMIT stateChanged();
}

}  // namespace kestra
