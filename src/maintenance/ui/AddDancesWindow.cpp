/*
 * Builds and drives the adding window in three modes: individual files, a whole folder, and a list
 * of dropped files. The constructor lays out and wires the widgets once. Each opening goes through
 * prepare, which resets every widget and creates a fresh SingleAdd and GroupAdd, so nothing
 * carries over, except what openDropFolder keeps for later dropped folders. Browser clicks reach
 * folderChosen and fileClicked, which hand the work to SingleAdd or GroupAdd. addPressed runs an
 * add under an AddProgressDialog. donePressed and closeEvent use m_closing and the session's
 * FileDrop state to decide whether the window may close and what follows. While a group run is
 * active, add, done and closing are all refused.
 */
#include "maintenance/ui/AddDancesWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "maintenance/AddChecks.h"
#include "maintenance/GroupAdd.h"
#include "maintenance/SingleAdd.h"
#include "maintenance/ui/AddProgressDialog.h"
#include "maintenance/ui/DanceFieldsForm.h"
#include "programming/ui/NoticeMirror.h"
#include "maintenance/ui/FolderBrowser.h"

namespace kestra {
namespace {

// Sets the Window and WindowText roles of the widget's palette, with black text by default. A
// child widget fills its Window colour only when autoFillBackground is on, so that flag is set
// first.
void paint(QWidget* w, const QColor& back, const QColor& text = Qt::black) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, text);
  w->setPalette(pal);
}

QLabel* plainLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Names come from the disk and the database: never rich text.
  label->setTextFormat(Qt::PlainText);
  // Word wrap lets long texts break into lines inside the fixed heights given to these labels
  // later.
  label->setWordWrap(true);
  return label;
}

}  // namespace

AddDancesWindow::AddDancesWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session) {
  setObjectName(QStringLiteral("AddDancesWindow"));
  auto* layout = new QHBoxLayout(this);
  // The window grows with the hint rather than squeezing the groups.
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  auto* left = new QVBoxLayout;
  m_browser = new FolderBrowser(this);
  left->addWidget(m_browser, 1);
  // The import mode lists the dropped files in place of the browser.
  m_dropped = new QListWidget(this);
  m_dropped->setObjectName(QStringLiteral("droppedFiles"));
  // The width is in twips divided by 15: 2535 / 15 = 169 pixels. Show Wide raises it to 9325 / 15
  // = 621 pixels, and prepare restores 169.
  m_dropped->setMinimumWidth(2535 / 15);
  m_dropped->hide();
  left->addWidget(m_dropped, 1);
  auto* listButtons = new QGridLayout;
  m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
  m_refresh->setToolTip(QStringLiteral(" If add'l dances added to directory, hit refresh to redisplay the list "));
  m_recent = new QCheckBox(QStringLiteral("Show &Recent"), this);
  m_recent->setToolTip(QStringLiteral(" Organize dance file list by dates "));
  m_wide = new QCheckBox(QStringLiteral("Show &Wide"), this);
  m_wide->setToolTip(QStringLiteral(" Show wider window for long file names "));
  listButtons->addWidget(m_refresh, 0, 0);
  listButtons->addWidget(m_recent, 0, 1);
  listButtons->addWidget(m_wide, 1, 1);
  left->addLayout(listButtons);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  m_instruction = plainLabel(this, QStringLiteral("instruction"));
  QFont bold = m_instruction->font();
  bold.setBold(true);
  m_instruction->setFont(bold);
  // Two lines of room whatever it says: nothing below it moves.
  m_instruction->setFixedHeight(QFontMetrics(bold).lineSpacing() * 2 + 4);
  m_instruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  right->addWidget(m_instruction);
  m_hint = plainLabel(this, QStringLiteral("hint"));
  m_hint->setMargin(4);
  m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  {
    // Room for the longer hint (with subfolders, in its larger font): the
    // controls below stay where they are when the box is checked.
    QFont larger = m_hint->font();
    larger.setPointSize(11);
    // Nine lines of the 11-point font plus 8 pixels. The value is kept in m_hintHeight so that
    // prepare, showDropHint and addPressed can restore it or split it between the hint and the
    // note.
    m_hintHeight = QFontMetrics(larger).lineSpacing() * 9 + 8;
    m_hint->setFixedHeight(m_hintHeight);
  }
  right->addWidget(m_hint);
  // Below the hint from the second dropped folder on.
  m_note = plainLabel(this, QStringLiteral("note"));
  m_note->setMargin(4);
  m_note->hide();
  right->addWidget(m_note);
  auto* boxes = new QHBoxLayout;
  m_subfolders = new QCheckBox(QStringLiteral("Include &Subfolders"), this);
  m_retain = new QCheckBox(QStringLiteral("Retain &Exact Duplicates"), this);
  m_help = new QPushButton(QStringLiteral("?"), this);
  m_help->setFixedWidth(32);
  boxes->addWidget(m_subfolders);
  boxes->addWidget(m_retain);
  boxes->addStretch(1);
  boxes->addWidget(m_help);
  right->addLayout(boxes);
  m_form = new DanceFieldsForm(this);
  right->addWidget(m_form);
  auto* buttons = new QHBoxLayout;
  m_add = new QPushButton(this);
  m_add->setObjectName(QStringLiteral("addButton"));
  paint(m_add, QColor(0, 255, 0));
  m_accents = new QPushButton(QStringLiteral("Add Accent &Marks"), this);
  m_accents->setToolTip(QStringLiteral(" Bring up accented character list to use in dance names "));
  m_done = new QPushButton(QStringLiteral("&Quit"), this);
  m_done->setObjectName(QStringLiteral("doneButton"));
  paint(m_done, QColor(255, 111, 111));
  m_kill = new QPushButton(QStringLiteral("&Kill (stop) Drag-Drop Processing"), this);
  m_kill->setObjectName(QStringLiteral("killButton"));
  m_kill->hide();
  buttons->addWidget(m_add, 2);
  buttons->addWidget(m_accents);
  buttons->addWidget(m_done);
  buttons->addWidget(m_kill);
  right->addLayout(buttons);
  m_notice = plainLabel(this, QStringLiteral("notice"));
  // Room for the longest notice, kept while it is empty: nothing moves.
  m_notice->setFixedHeight(m_notice->fontMetrics().lineSpacing() * 6 + 8);
  m_notice->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  right->addWidget(m_notice);
  layout->addLayout(right, 1);

  connect(m_browser, &FolderBrowser::folderChosen, this, &AddDancesWindow::folderChosen);
  connect(m_browser, &FolderBrowser::fileClicked, this, &AddDancesWindow::fileClicked);
  connect(m_browser, &FolderBrowser::driveNotReady, this, [this] {
    m_session.dialogs().inform(
        QStringLiteral("Either there is no disk in the selected drive, or the disk contains "
                       "corrupted data.\r\n Please insert a disk and reselect this drive, or "
                       "select a different drive"));
  });
  connect(m_browser, &FolderBrowser::pointerOverFiles, this, [this] {
    // The pointer is not moved away: window systems like Wayland forbid it.
    if (m_mode == Mode::Group)
      showNotice(QStringLiteral("Indiv files can't be clicked when adding directories.  (Click "
                                "directory you want)"),
                 2);
  });
  connect(m_add, &QPushButton::clicked, this, &AddDancesWindow::addPressed);
  connect(m_done, &QPushButton::clicked, this, &AddDancesWindow::donePressed);
  // Kill stops the session's drop processing; closeEvent does the same when a dropped folder is
  // waiting.
  connect(m_kill, &QPushButton::clicked, this, [this] { m_session.fileDrop().kill(); });
  connect(m_help, &QPushButton::clicked, this,
          [this] { m_session.dialogs().inform(GroupAdd::helpText()); });
  connect(m_accents, &QPushButton::clicked, this, &AddDancesWindow::accentWindowRequested);
  connect(m_refresh, &QPushButton::clicked, m_browser, &FolderBrowser::refresh);
  connect(m_recent, &QCheckBox::toggled, m_browser, &FolderBrowser::setShowRecent);
  // Wide widens the browser and the dropped list and hides the form's category groups to make
  // room. prepare undoes all three with the box's signals blocked.
  connect(m_wide, &QCheckBox::toggled, this, [this](bool on) {
    m_browser->setWide(on);
    m_dropped->setMinimumWidth((on ? 9325 : 2535) / 15);
    m_form->setCategoryGroupsVisible(!on);
  });
  connect(m_subfolders, &QCheckBox::toggled, this, &AddDancesWindow::subfoldersToggled);
  connect(m_retain, &QCheckBox::toggled, this, [this](bool on) {
    // m_group stays null until the first prepare, hence the test.
    if (m_group) m_group->setRetainExactDuplicates(on);
  });
  // Editing the display name clears any notice left from choosing a file.
  connect(m_form, &DanceFieldsForm::displayNameEdited, this, [this] { showNotice(QString()); });
  mirrorNotices(session.notices(), m_notice);
}

AddDancesWindow::~AddDancesWindow() = default;

// False before the first opening, because m_group is then null.
bool AddDancesWindow::running() const { return m_group && m_group->running(); }

QString AddDancesWindow::startFolder() const {
  const QString stored =
      m_session.settings().initialMusicPath[static_cast<std::size_t>(database_id::index(m_session.currentDatabase()))];
  // A folder of an old Windows settings file ("C:\Music") means nothing here.
  if (!stored.isEmpty() && !stored.contains(QLatin1Char('\\')) && QFileInfo(stored).isDir())
    return stored;
  // Falls back to the user's music folder, then to the home folder when that is not a directory
  // either.
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  return QFileInfo(music).isDir() ? music : QDir::homePath();
}

void AddDancesWindow::prepare(Mode mode) {
  m_mode = mode;
  m_closing = false;
  // New helpers on every opening, so choices from an earlier opening are gone. Anything that
  // configures m_group, such as a queue target or import files, must come after this call.
  m_single = std::make_unique<SingleAdd>(m_session);
  m_group = std::make_unique<GroupAdd>(m_session);
  const bool group = mode == Mode::Group;
  const bool import = mode == Mode::Import;
  const Settings& settings = m_session.settings();
  m_form->setCaptions(settings, m_session.currentDatabase());
  QStringList countries = m_session.choiceLists().countries.items();
  QStringList choreographers = m_session.choiceLists().choreographers.items();
  // Import mode adds "Mars" to the country choices when it is absent. The sort comes after, so the
  // entry lands in alphabetical order.
  if (import && !countries.contains(QStringLiteral("Mars"))) countries << QStringLiteral("Mars");
  countries.sort(Qt::CaseInsensitive);
  choreographers.sort(Qt::CaseInsensitive);
  m_form->setChoices(countries, choreographers, m_session.database().yearsReleased());

  setWindowTitle(import ? GroupAdd::importCaption() : group ? GroupAdd::caption() : SingleAdd::caption());
  // Cyan for the group and import modes, light green for individual adds.
  paint(this, group || import ? QColor(128, 255, 255) : QColor(128, 255, 128));
  m_hint->setVisible(group || import);
  m_subfolders->setVisible(group);
  m_retain->setVisible(group || import);
  m_help->setVisible(group || import);
  m_recent->setVisible(!group && !import);
  m_wide->setVisible(!group);
  m_browser->setVisible(!import);
  m_refresh->setVisible(!import);
  m_dropped->setVisible(import);
  m_dropped->clear();
  m_dropped->setMinimumWidth(2535 / 15);
  // Nothing of a drop is left from an earlier opening.
  m_kill->hide();
  m_note->hide();
  m_hint->setFixedHeight(m_hintHeight);
  m_done->setText(QStringLiteral("&Quit"));
  m_add->setEnabled(true);
  // The boxes are unchecked with their signals blocked, so no handler runs here. The browser, the
  // form and the subfolders state are then reset by hand on the following lines.
  for (QCheckBox* box : {m_subfolders, m_retain, m_recent, m_wide}) {
    const QSignalBlocker block(box);
    box->setChecked(false);
  }
  m_subfolders->setEnabled(true);
  m_browser->setShowRecent(false);
  m_browser->setWide(false);
  m_form->setCategoryGroupsVisible(true);
  m_browser->setFilesSelectable(!group);
  // Sets the group hint and the add button text for the unchecked state; in the other modes it
  // only tells GroupAdd that subfolders are off.
  subfoldersToggled(false);
  showNotice(QString());

  // The starting record is GroupAdd's defaults applied to an empty record, with speed factor and
  // volume set here.
  DanceRecord t = GroupAdd::defaults(DanceRecord{});
  t.speedFactor = 1;
  t.volume = -1200;
  if (import) {
    showInstruction(QString());
    t = GroupAdd::importDefaults(t);
    t.displayName.clear();
    m_add->setText(QStringLiteral("&Add All Imported Dances"));
    m_hint->setText(GroupAdd::importHint());
    m_hint->setFont(font());
    paint(m_hint, QColor(100, 200, 255));
  } else if (group) {
    showInstruction(GroupAdd::instruction());
    t.displayName.clear();
  } else {
    showInstruction(SingleAdd::firstInstruction());
    m_add->setText(QStringLiteral("&Add Selected Dance"));
    // Only individual mode starts with a placeholder name; group and import clear it.
    t.displayName = QStringLiteral("Dance Name");
  }
  m_form->setRecord(t);
  m_form->setDurationText(QStringLiteral("0:00"));
  // The browser and GroupAdd start from the same folder.
  const QString folder = startFolder();
  m_browser->setFolder(folder);
  m_group->setFolder(folder);
  // Makes Enter press the add button.
  m_add->setDefault(true);
  show();
  raise();
  activateWindow();
}

bool AddDancesWindow::openIndividualAdd() {
  // Each opener refuses while a run is active, or when refuseWithoutDatabase reports there is no
  // database.
  if (running() || add_checks::refuseWithoutDatabase(m_session)) return false;
  prepare(Mode::Individual);
  return true;
}

bool AddDancesWindow::openGroupAdd(const QueueTarget& target) {
  if (running() || add_checks::refuseWithoutDatabase(m_session)) return false;
  prepare(Mode::Group);
  // The target is set after prepare, because prepare replaces m_group.
  m_group->setQueueTarget(target);
  return true;
}

bool AddDancesWindow::inDropFolder() const {
  // True only in group mode while FileDrop waits on a folder; this is the state that switches Done
  // to "next folder" and closing to kill.
  return m_mode == Mode::Group && m_session.fileDrop().state() == FileDrop::State::WaitingForFolder;
}

bool AddDancesWindow::openDropFolder(const DroppedFolder& folder, const QueueTarget& target) {
  if (running() || add_checks::refuseWithoutDatabase(m_session)) return false;
  // Later folders keep the window, its values and its backup question.
  if (folder.number == 1 || !isVisible() || m_mode != Mode::Group) {
    prepare(Mode::Group);
    m_group->setQueueTarget(target);
  }
  m_kill->show();
  m_done->setText(QStringLiteral("&Do Next Directory"));
  m_add->setEnabled(true);
  m_browser->setFolder(folder.path);
  // GroupAdd is given the browser's form of the path rather than the dropped one, so both agree.
  m_group->setFolder(m_browser->folder());
  showInstruction(QStringLiteral("Set the default database parameters for these dances and click "
                                 "the button below"));
  // The first folder gets the full-height hint. Later folders share that height with the
  // next-folder note.
  showDropHint(folder.number == 1);
  // A snapshot taken so donePressed can tell whether anything was added for this folder.
  m_addedBeforeFolder = m_group->addedInWindow();
  m_folderRun = false;
  show();
  raise();
  activateWindow();
  return true;
}

void AddDancesWindow::showDropHint(bool fullHeight) {
  const DroppedFolder& folder = m_session.fileDrop().folder();
  // Odd-numbered folders get black, even ones dark blue, so successive folders look different:
  // folder 1 black, folder 2 blue, folder 3 black.
  const QColor back = folder.number % 2 == 1 ? QColor(Qt::black) : QColor(0, 0, 200);
  m_hint->setText(FileDrop::hintText(folder.name));
  QFont bold = font();
  bold.setBold(true);
  m_hint->setFont(bold);
  paint(m_hint, back, Qt::white);
  // The hint takes two thirds and the note the rest, so nothing below moves. With m_hintHeight
  // 170, the hint is 170 * 2 / 3 = 113 and the note 170 - 113 = 57.
  m_hint->setFixedHeight(fullHeight ? m_hintHeight : m_hintHeight * 2 / 3);
  m_note->setText(FileDrop::nextFolderNote());
  m_note->setFont(bold);
  paint(m_note, back, Qt::white);
  m_note->setFixedHeight(m_hintHeight - m_hintHeight * 2 / 3);
  m_note->setVisible(!fullHeight);
}

void AddDancesWindow::closeAfterFolders() {
  // The buttons are reset even when the window is hidden, so a later opening does not show them.
  m_kill->hide();
  m_done->setText(QStringLiteral("&Quit"));
  if (!isVisible()) return;
  // m_closing makes closeEvent skip both the kill branch and the mayClose questions.
  m_closing = true;
  close();
}

bool AddDancesWindow::openImportAdd(const std::vector<DroppedFile>& files, const QueueTarget& target) {
  if (running() || add_checks::refuseWithoutDatabase(m_session)) return false;
  prepare(Mode::Import);
  m_group->setQueueTarget(target);
  QStringList paths;
  // The list shows each file's name, while GroupAdd receives the paths in the same order.
  for (const DroppedFile& f : files) {
    paths << f.path;
    m_dropped->addItem(f.name);
  }
  m_group->setImportFiles(paths);
  return true;
}

bool AddDancesWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !m_activationNotice.isEmpty()) {
    // std::exchange empties the stored text, so it is shown on one activation only.
    showNotice(std::exchange(m_activationNotice, QString()), NoticeBoard::kDefaultSeconds);
  }
  return QWidget::event(event);
}

void AddDancesWindow::showNotice(const QString& text, int seconds) {
  m_notice->setText(text);
  // A timed notice is cleared only if it is still on screen. For example, notice A set for 2
  // seconds and replaced by B after 1 second: at 2 seconds the text is B, not A, so B stays. With
  // this as the timer's context, the timer is dropped if the window is destroyed.
  if (seconds > 0)
    QTimer::singleShot(seconds * 1000, this, [this, text] {
      if (m_notice->text() == text) m_notice->clear();
    });
}

void AddDancesWindow::showInstruction(const QString& text, bool done) {
  m_instruction->setText(text);
  if (done) {
    // A finished step shows red text on yellow. Otherwise the label stops filling and takes the
    // window's palette back.
    paint(m_instruction, Qt::yellow, Qt::red);
  } else {
    m_instruction->setAutoFillBackground(false);
    m_instruction->setPalette(palette());
  }
}

void AddDancesWindow::subfoldersToggled(bool on) {
  // GroupAdd is told in every mode, but only group mode changes the texts below.
  if (m_group) m_group->setSubfolders(on);
  if (m_mode != Mode::Group) return;
  if (inDropFolder()) {
    // The hint keeps naming the dropped folder.
    m_add->setText(GroupAdd::addButtonText(on));
    return;
  }
  m_hint->setText(GroupAdd::hint(on));
  QFont f = font();
  // The 11-point size matches the room reserved for the hint in the constructor.
  if (on) f.setPointSize(11);
  m_hint->setFont(f);
  paint(m_hint, on ? QColor(Qt::yellow) : QColor(100, 200, 255));
  m_add->setText(GroupAdd::addButtonText(on));
}

void AddDancesWindow::chooseFolder(const QString& folder) {
  m_browser->setFolder(folder);
  // folderChosen gets the browser's form of the path, which can differ from the one passed in.
  folderChosen(m_browser->folder());
}

void AddDancesWindow::chooseFile(const QString& name) { m_browser->clickFile(name); }

void AddDancesWindow::typeDisplayName(const QString& name) {
  QLineEdit* box = m_form->displayNameBox();
  box->selectAll();
  box->insert(name);  // emits textEdited, as typing does
}

void AddDancesWindow::folderChosen(const QString& folder) {
  if (m_mode == Mode::Group) {
    m_group->setFolder(folder);
    showInstruction(QStringLiteral("Set the default database parameters for these dances and "
                                   "click the button below"));
    // Re-applies GroupAdd's defaults to whatever the form now holds, then shows the result.
    DanceRecord t = GroupAdd::defaults(m_form->record());
    m_form->setRecord(t);
  } else {
    // In the other modes a new folder drops the file chosen in the old one.
    m_single->clearChoice();
  }
}

void AddDancesWindow::fileClicked(const QString& name) {
  // Group mode only updates the instruction; files are not chosen one by one there.
  if (m_mode == Mode::Group) {
    showInstruction(
        QStringLiteral("Set the database properties for these dances and click the button below"));
    return;
  }
  showNotice(QString());
  // The form's current record and the retain box go to SingleAdd. Each part of the returned Choice
  // is applied only when present.
  const SingleAdd::Choice c =
      m_single->chooseFile(m_browser->folder(), name, m_retain->isChecked(), m_form->record());
  if (c.form) m_form->setRecord(*c.form);
  if (c.clearDisplayName) m_form->setDisplayName(QString());
  m_form->setDurationText(c.durationText.isEmpty() ? QStringLiteral("0:00") : c.durationText);
  showNotice(c.notice);
  showInstruction(m_single->instruction());
}

void AddDancesWindow::addPressed() {
  if (running()) return;
  // Cleared first, so a refused or failed add reports no names.
  m_lastAdded.clear();
  if (m_mode == Mode::Individual) {
    const SingleAdd::Added a = m_single->addSelectedDance(m_form->record());
    if (a.clearDisplayName) m_form->setDisplayName(QString());
    // On any other result the form keeps its values and the instruction is left as it was.
    if (a.result != SingleAdd::AddResult::Added) return;
    m_lastAdded << a.name;
    m_form->setDurationText(a.durationText);
    showInstruction(m_single->instruction(), true);
    // The browser list is reread after a successful add.
    m_browser->refresh();
    m_done->setFocus();
    return;
  }
  // Disabled for the run, so the subfolders setting cannot change halfway.
  m_subfolders->setEnabled(false);
  bool ran = false;
  {
    // The progress dialog lives in this block, and its destructor closes it before the follow-up
    // steps. The run gets the form's record and the number of files the browser lists.
    AddProgressDialog progress(this);
    ran = m_group->addNewDances(m_form->record(), static_cast<int>(m_browser->fileNames().size()),
                                progress);
    if (ran) m_lastAdded = m_group->lastOutcome().addedNames;
  }
  m_subfolders->setEnabled(true);
  m_done->setFocus();
  if (!ran) return;
  // A successful import closes the window. A successful run on a dropped folder disables the add
  // button and gives the hint its full height back.
  if (m_mode == Mode::Import) {
    // The import run ends with the window's Done step.
    m_closing = true;
    close();
  } else if (inDropFolder()) {
    // The same dropped folder cannot be added twice.
    m_folderRun = true;
    m_add->setEnabled(false);
    m_hint->setFixedHeight(m_hintHeight);
    m_note->hide();
  }
}

void AddDancesWindow::donePressed() {
  if (running()) return;
  if (inDropFolder()) {
    // The message appears only when this folder had no run and the window's added count has not
    // moved since the folder arrived. Either way FileDrop moves on to the next folder.
    if (!m_folderRun && m_group->addedInWindow() == m_addedBeforeFolder)
      m_session.dialogs().inform(QStringLiteral("No Dances Added, moving on"));
    m_session.fileDrop().nextFolder();
    return;
  }
  if (m_mode == Mode::Import) {
    m_closing = true;
    close();
    return;
  }
  // Outside the drop and import cases, the helper of the current mode may refuse the close, for
  // example with its questions.
  const bool mayClose = m_mode == Mode::Group ? m_group->mayClose() : m_single->mayClose();
  if (!mayClose) return;
  m_closing = true;
  close();
}

void AddDancesWindow::dismiss() {
  // m_closing skips the kill branch and the mayClose questions in closeEvent.
  m_closing = true;
  close();
}

void AddDancesWindow::closeEvent(QCloseEvent* event) {
  // Nothing closes the window half-way through a run.
  if (running()) {
    event->ignore();
    return;
  }
  FileDrop& drop = m_session.fileDrop();
  // Only a close the window did not start itself, such as the title-bar button, acts as the kill
  // button.
  if (inDropFolder() && !m_closing) {
    // Closing while a dropped folder waits acts as the kill button.
    m_kill->hide();
    m_done->setText(QStringLiteral("&Quit"));
    event->accept();
    Q_EMIT closed();
    drop.kill();
    return;
  }
  if (m_mode == Mode::Import) {
    m_closing = false;
    event->accept();
    Q_EMIT closed();
    // Closing the import window, by any route, tells FileDrop the import is over.
    drop.importClosed();
    return;
  }
  if (!m_closing) {
    // A close the user starts directly goes through the same mayClose checks as the Done button.
    const bool mayClose = m_mode == Mode::Group ? m_group->mayClose() : m_single->mayClose();
    if (!mayClose) {
      event->ignore();
      return;
    }
  }
  // Reset before accepting, so the next close asks again.
  m_closing = false;
  event->accept();
  Q_EMIT closed();
}

}  // namespace kestra
