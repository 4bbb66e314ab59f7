/*
 * Builds the "Update a dance" window and turns its controls into calls on a DanceEditor, which
 * holds the dance being edited and answers with signals. Edits flow from the DanceFieldsForm
 * fields into editor setters, and the editor's loaded signal brings the working copy back through
 * showDance. showDance also keeps the choice lists and the folder browser in step with the record.
 * A key filter on the window and its children lets the shortcuts run before the focused box sees a
 * key. Closing goes through the editor's saveAndClose, whose closed signal hides this window and
 * the rename window; a successful rename makes the editor follow the moved file.
 */
#include "maintenance/ui/UpdateDanceWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/Session.h"
#include "maintenance/ui/DanceFieldsForm.h"
#include "programming/ui/NoticeMirror.h"
#include "maintenance/ui/FolderBrowser.h"
#include "maintenance/ui/RenameMoveWindow.h"
#include "playback/DancePlayer.h"

namespace kestra {
namespace {

// Sets both the Window and Button roles of the palette to one colour. autoFillBackground is
// needed, or the Window colour is not painted behind the widget.
void paint(QWidget* w, const QColor& back) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::Button, back);
  w->setPalette(pal);
}

// Puts each space-separated piece on its own line, so "D A T A B A S E" stands one letter per line
// beside its step buttons.
QLabel* verticalLabel(const QString& word, QWidget* parent) {
  auto* label = new QLabel(word.split(QLatin1Char(' ')).join(QLatin1Char('\n')), parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// A top-level window kept above the others; m_editor works on the same session as the window.
UpdateDanceWindow::UpdateDanceWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_session(session), m_editor(session) {
  setObjectName(QStringLiteral("UpdateDanceWindow"));
  setWindowTitle(QStringLiteral("Update a dance"));
  paint(this, QColor(255, 192, 192));
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  m_browser = new FolderBrowser(this);
  left->addWidget(m_browser, 1);
  layout->addLayout(left);

  auto* middle = new QVBoxLayout;
  m_form = new DanceFieldsForm(this);
  middle->addWidget(m_form);
  auto* played = new QHBoxLayout;
  played->addWidget(new QLabel(QStringLiteral("Last Played:"), this));
  m_lastPlayed = new QLabel(this);
  m_lastPlayed->setObjectName(QStringLiteral("lastPlayed"));
  played->addWidget(m_lastPlayed);
  auto* today = new QPushButton(QStringLiteral("Today"), this);
  today->setObjectName(QStringLiteral("today"));
  today->setToolTip(QStringLiteral(" Set date taught for this dance as today "));
  played->addStretch(1);
  played->addWidget(today);
  middle->addLayout(played);

  auto* buttons = new QGridLayout;
  m_listen = new QPushButton(QStringLiteral("&Listen"), this);
  m_undo = new QPushButton(QStringLiteral("&Undo current edits to this dance"), this);
  m_remove = new QPushButton(QStringLiteral("&Remove dance named at top"), this);
  m_renameButton = new QPushButton(
      QStringLiteral("&Change filename of music file or move it to another directory. Also updates the database "),
      this);
  m_done = new QPushButton(QStringLiteral("&Save and Close Window"), this);
  m_done->setObjectName(QStringLiteral("doneButton"));
  paint(m_done, QColor(255, 111, 111));
  m_accents = new QPushButton(QStringLiteral("Add Accent &Marks"), this);
  buttons->addWidget(m_listen, 0, 0);
  buttons->addWidget(m_undo, 0, 1);
  buttons->addWidget(m_remove, 1, 0);
  buttons->addWidget(m_accents, 1, 1);
  buttons->addWidget(m_renameButton, 2, 0, 1, 2);
  buttons->addWidget(m_done, 3, 0, 1, 2);
  middle->addLayout(buttons);
  m_notice = new QLabel(this);
  m_notice->setObjectName(QStringLiteral("notice"));
  m_notice->setTextFormat(Qt::PlainText);
  m_notice->setWordWrap(true);
  // Leaves room for three wrapped lines plus a small margin. The height is fixed so that a long
  // notice does not resize the window.
  m_notice->setFixedHeight(m_notice->fontMetrics().lineSpacing() * 3 + 6);
  middle->addWidget(m_notice);
  layout->addLayout(middle, 1);

  auto* steps = new QGridLayout;
  m_tableUp = new QPushButton(QStringLiteral("\u25B2"), this);
  m_tableDown = new QPushButton(QStringLiteral("\u25BC"), this);
  m_foundUp = new QPushButton(QStringLiteral("\u25B2"), this);
  m_foundDown = new QPushButton(QStringLiteral("\u25BC"), this);
  m_foundUp->setToolTip(QStringLiteral(" Navigate thru selected dances.  Shortcut: PageUp "));
  m_foundDown->setToolTip(QStringLiteral(" Navigate thru selected dances.  Shortcut: PageDown "));
  steps->addWidget(verticalLabel(QStringLiteral("D A T A B A S E"), this), 0, 0, 2, 1);
  steps->addWidget(m_tableUp, 0, 1);
  steps->addWidget(m_tableDown, 1, 1);
  steps->addWidget(verticalLabel(QStringLiteral("S E L E C T E D"), this), 2, 0, 2, 1);
  steps->addWidget(m_foundUp, 2, 1);
  steps->addWidget(m_foundDown, 3, 1);
  layout->addLayout(steps);

  // Created once and reused for every rename.
  m_rename = new RenameMoveWindow(session, this);

  connectFields();
  // The editor decides today's date and returns it; the form only shows it.
  connect(today, &QPushButton::clicked, this, [this] { m_form->showTaught(m_editor.taughtToday()); });
  // One button both starts and stops listening; its caption follows the listeningChanged signal
  // below.
  connect(m_listen, &QPushButton::clicked, this, [this] {
    if (m_editor.listening())
      m_editor.stopListening();
    else
      m_editor.listen();
  });
  connect(m_undo, &QPushButton::clicked, &m_editor, &DanceEditor::undo);
  connect(m_remove, &QPushButton::clicked, this, [this] { m_editor.remove(); });
  connect(m_renameButton, &QPushButton::clicked, this, &UpdateDanceWindow::openRename);
  connect(m_done, &QPushButton::clicked, this, [this] { m_editor.saveAndClose(); });
  connect(m_accents, &QPushButton::clicked, this, &UpdateDanceWindow::accentWindowRequested);
  connect(m_tableUp, &QPushButton::clicked, this, [this] { doStep(DanceEditor::Step::TablePrevious); });
  connect(m_tableDown, &QPushButton::clicked, this, [this] { doStep(DanceEditor::Step::TableNext); });
  connect(m_foundUp, &QPushButton::clicked, this, [this] { doStep(DanceEditor::Step::FoundPrevious); });
  connect(m_foundDown, &QPushButton::clicked, this, [this] { doStep(DanceEditor::Step::FoundNext); });
  // A clicked file opens the first record whose fileName equals it exactly; a file that has no
  // record does nothing.
  connect(m_browser, &FolderBrowser::fileClicked, this, [this](const QString& name) {
    const auto& records = m_session.database().records();
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
      if (records[static_cast<std::size_t>(i)].fileName == name) {
        m_editor.goTo(i);
        return;
      }
  });
  connect(&m_editor, &DanceEditor::loaded, this, &UpdateDanceWindow::showDance);
  connect(&m_editor, &DanceEditor::durationChanged, this,
          [this] { m_form->setDurationText(m_editor.durationText()); });
  connect(&m_editor, &DanceEditor::listeningChanged, this,
          [this](bool on) { m_listen->setText(on ? QStringLiteral("Sto&p") : QStringLiteral("&Listen")); });
  // m_closingByEditor is set only around these hides, and closeEvent accepts any close that
  // arrives while it is set instead of saving again.
  connect(&m_editor, &DanceEditor::closed, this, [this] {
    m_closingByEditor = true;
    m_rename->hide();
    hide();
    m_closingByEditor = false;
    Q_EMIT closed();
  });
  // After a rename, the editor learns the file's new place before this window shows again; without
  // a rename the window simply comes back.
  connect(m_rename, &RenameMoveWindow::finished, this, [this](bool renamed) {
    if (renamed) m_editor.followFileMove();
    show_();
  });
  // Session notices appear in the notice label and are cleared when they time out.
  mirrorNotices(session.notices(), m_notice);
  connect(&session.notices(), &NoticeBoard::timedOut, m_notice, &QLabel::clear);

  // The window's keys come first, whichever of its controls has the focus.
  installEventFilter(this);
  // findChildren runs once, here, so only the widgets that exist by the end of the constructor get
  // the filter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

UpdateDanceWindow::~UpdateDanceWindow() = default;

// Maps each step to its button; nullptr comes back only for a value outside the four steps.
QPushButton* UpdateDanceWindow::stepButton(DanceEditor::Step step) const {
  switch (step) {
    case DanceEditor::Step::TablePrevious: return m_tableUp;
    case DanceEditor::Step::TableNext: return m_tableDown;
    case DanceEditor::Step::FoundPrevious: return m_foundUp;
    case DanceEditor::Step::FoundNext: return m_foundDown;
  }
  return nullptr;
}

void UpdateDanceWindow::connectFields() {
  // Every field edit goes straight to the editor. Where the editor corrects a value, the corrected
  // value is written back into the form.
  DanceFieldsForm* f = m_form;
  connect(f, &DanceFieldsForm::displayNameEdited, this, [this] {
    // A new display name first clears any notice still showing.
    m_notice->clear();
    m_editor.typeDisplayName(m_form->record().displayName);
  });
  connect(f->speedBox(), &QLineEdit::textEdited, this, [this](const QString& text) {
    // editSpeed returns what the box should show. If that differs from what was typed, it is
    // written back with the box's signals blocked.
    const QString shown = m_editor.editSpeed(text);
    if (shown == text) return;
    const QSignalBlocker block(m_form->speedBox());
    m_form->speedBox()->setText(shown);
  });
  connect(f->volumeBox(), &QLineEdit::textEdited, &m_editor, &DanceEditor::editVolume);
  // Month and day are read by position, so index 0 means 1, while the year comes from the text.
  // Unless the editor's date equals the boxes' date, the form is reset to the editor's date. For
  // February 30, QDate(year, 2, 30) is invalid, so a valid date from the editor always replaces
  // it.
  const auto readDate = [this] {
    const int year = m_form->yearBox()->currentText().toInt();
    const int month = m_form->monthBox()->currentIndex() + 1;
    const int day = m_form->dayBox()->currentIndex() + 1;
    const QDate shown = m_editor.editLastTaught(year, month, day);
    if (shown != QDate(year, month, day)) m_form->showTaught(shown);
  };
  // All three boxes share one reader, so a change to any part sends the whole date.
  connect(f->monthBox(), &QComboBox::currentIndexChanged, this, readDate);
  connect(f->dayBox(), &QComboBox::currentIndexChanged, this, readDate);
  connect(f->yearBox(), &QComboBox::currentTextChanged, this, readDate);
  connect(f->typeGroup(), &QButtonGroup::idClicked, &m_editor, &DanceEditor::setType);
  connect(f->styleGroup(), &QButtonGroup::idClicked, &m_editor, &DanceEditor::setStyle);
  connect(f->complexityGroup(), &QButtonGroup::idClicked, &m_editor, &DanceEditor::setComplexity);
  connect(f->energyGroup(), &QButtonGroup::idClicked, &m_editor, &DanceEditor::setEnergy);
  // Button id 1 means preferred; any other id sends false.
  connect(f->preferredGroup(), &QButtonGroup::idClicked, this, [this](int id) { m_editor.setPreferred(id == 1); });
  // Each of the eight repertoire boxes sends the full mask, not just its own bit.
  for (int i = 0; i < 8; ++i)
    connect(f->repertoireBox(i), &QCheckBox::toggled, this,
            [this] { m_editor.setRepertoireMask(m_form->repertoireMask()); });
  // Typed text is sent alone; a choice picked from the list is sent with true as the second
  // argument.
  connect(f->countryBox(), &QComboBox::currentTextChanged, this,
          [this](const QString& text) { m_editor.setCountry(text); });
  connect(f->countryBox(), &QComboBox::textActivated, this,
          [this](const QString& text) { m_editor.setCountry(text, true); });
  connect(f->choreographerBox(), &QComboBox::currentTextChanged, &m_editor, &DanceEditor::setChoreographer);
  connect(f->releasedBox(), &QComboBox::currentTextChanged, &m_editor, &DanceEditor::editYearReleased);
  connect(f->commentBox(), &QLineEdit::textEdited, &m_editor, &DanceEditor::setComment);
}

// An index outside the table is ignored without a message.
void UpdateDanceWindow::openForDance(int index) {
  const DanceDatabase& db = m_session.database();
  if (index < 0 || index >= db.count()) return;
  m_form->setCaptions(m_session.settings(), m_session.currentDatabase());
  m_years = db.yearsReleased();
  // A size can never be -1, so the next fillChoices is forced to refill the form's lists.
  m_choiceCounts = {-1, -1};
  fillChoices();
  m_notice->clear();
  // The caption starts at Listen for each dance opened.
  m_listen->setText(QStringLiteral("&Listen"));
  // The editor's loaded signal fills the form through showDance.
  m_editor.openForDance(index);
  show_();
}

void UpdateDanceWindow::fillChoices() {
  const ChoiceLists& lists = m_session.choiceLists();
  // Only the two sizes are compared; the lists are rebuilt and sorted case-insensitively only when
  // a size changes.
  const std::pair<qsizetype, qsizetype> counts{lists.countries.items().size(), lists.choreographers.items().size()};
  // A country or choreographer typed here joins the lists when its dance is left.
  if (counts == m_choiceCounts) return;
  m_choiceCounts = counts;
  QStringList countries = lists.countries.items();
  QStringList choreographers = lists.choreographers.items();
  countries.sort(Qt::CaseInsensitive);
  choreographers.sort(Qt::CaseInsensitive);
  m_form->setChoices(countries, choreographers, m_years);
}

// Brings the window to the front, whether it was hidden or behind others, and puts the focus in
// the display name box.
void UpdateDanceWindow::show_() {
  show();
  raise();
  activateWindow();
  m_form->displayNameBox()->setFocus();
}

void UpdateDanceWindow::showDance() {
  const DanceRecord& r = m_editor.workingCopy();
  fillChoices();
  m_form->setRecord(r);
  m_form->setDurationText(m_editor.durationText());
  const QDate played = r.lastPlayed.day;
  // An invalid date, or one in 1900 or earlier, shows as blank; any other date uses the locale's
  // short format.
  m_lastPlayed->setText(played.isValid() && played.year() > 1900
                            ? QLocale().toString(played, QLocale::ShortFormat)
                            : QString());
  // Both buttons act on this file, so their tooltips name it.
  m_remove->setToolTip(r.fileName);
  m_renameButton->setToolTip(r.fileName);
  // The browser moves only when the record has a folder that differs from the current one; a dance
  // with no folder leaves the browser where it is.
  if (!r.folder.isEmpty() && m_browser->folder() != r.folder) m_browser->setFolder(r.folder);
}

void UpdateDanceWindow::doStep(DanceEditor::Step step) { m_editor.step(step); }

void UpdateDanceWindow::openRename() {
  // Ignored when no dance is open. Playback stops before the rename window takes over.
  if (!m_editor.isOpen()) return;
  m_editor.stopListening();
  // When openFor returns false it has already shown its message, and this window stays shown.
  if (m_rename->openFor(m_editor.danceIndex())) hide();
}

bool UpdateDanceWindow::handleKey(QKeyEvent* key) {
  // Only Ctrl, Shift and Alt count, so a keypad flag does not spoil a match: Ctrl+Down from the
  // keypad still steps the table.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  switch (key->key()) {
    // Return or Enter saves and closes, whatever modifiers are held.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_editor.saveAndClose();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const bool down = key->key() == Qt::Key_Down;
      // Ctrl steps through the whole table and Shift through the found list. A plain arrow, or one
      // with other modifiers, returns false, so the focused control gets it.
      if (mods == Qt::ControlModifier) {
        doStep(down ? DanceEditor::Step::TableNext : DanceEditor::Step::TablePrevious);
        return true;
      }
      if (mods == Qt::ShiftModifier) {
        doStep(down ? DanceEditor::Step::FoundNext : DanceEditor::Step::FoundPrevious);
        return true;
      }
      return false;
    }
    // The page keys step through the found list, whatever modifiers are held.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      doStep(key->key() == Qt::Key_PageDown ? DanceEditor::Step::FoundNext : DanceEditor::Step::FoundPrevious);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Only while something plays: otherwise the arrows move in the boxes.
      const DancePlayer* player = m_session.player();
      // With a modifier held, no player, or a stopped or paused player, the key goes to the
      // focused box; a stalled channel still counts as sounding.
      if (mods != Qt::NoModifier || !player || !DancePlayer::sounding(player->is_playing())) return false;
      m_editor.seekArrow(key->key() == Qt::Key_Right);
      return true;
    }
    // Only Ctrl+B writes the backup, so a plain B still types into the boxes.
    case Qt::Key_B:
      if (mods != Qt::ControlModifier) return false;
      m_session.writeBackup();
      return true;
    default:
      return false;
  }
}

bool UpdateDanceWindow::eventFilter(QObject* watched, QEvent* event) {
  // Keys pass through untouched while the window is hidden or no dance is open.
  if (event->type() == QEvent::KeyPress && isVisible() && m_editor.isOpen()) {
    // An open list of a combo box keeps its own keys.
    auto* w = qobject_cast<QWidget*>(watched);
    // True consumes the key; when handleKey returns false, the watched widget handles the key as
    // usual.
    if (w && w->window() == this && handleKey(static_cast<QKeyEvent*>(event))) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void UpdateDanceWindow::closeEvent(QCloseEvent* event) {
  // A close that arrives while the editor is closing, or with no dance open, is accepted as it is.
  if (m_closingByEditor || !m_editor.isOpen()) {
    event->accept();
    return;
  }
  // The close box saves as "&Save and Close Window" does; the editor's
  // closed signal hides the window.
  event->ignore();
  m_editor.saveAndClose();
}

}  // namespace kestra
