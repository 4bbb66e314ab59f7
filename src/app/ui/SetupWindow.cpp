/*
 * Builds the setup window over the session's SetupForm and keeps its widgets and the form's
 * Settings in step. wire() connects each widget so that an edit writes straight into the values,
 * or goes through a SetupForm edit method whose corrected text is written back. fill() copies the
 * values into the widgets whenever the form emits valuesReset. m_filling is raised around each
 * programmatic change so that handlers do not write back what is only being shown. The R, G and B
 * sliders edit the sample's text color, the panel backcolor or one type caption's color, as
 * m_colorTarget selects. setField drives any one widget by a field name through these same
 * handlers.
 */
#include "app/ui/SetupWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

#include "app/Session.h"
#include "app/ui/SettingsTextValidator.h"
#include "core/Dialogs.h"
#include "maintenance/ui/FolderBrowser.h"
#include "playback/CdDrive.h"
#include "programming/DanceColors.h"
#include "programming/ui/DragIcons.h"
#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {

// Widths given in the kTwips unit are divided by it with integer division, for example 1935 / 15 =
// 129 pixels.
constexpr int kTwips = 15;
constexpr int kPathNarrow = 1935 / kTwips;
// 3950 / 15 gives 263 pixels for the wide initial path; kPlayedWide gives 3255 / 15 = 217.
constexpr int kPathWide = 3950 / kTwips;
constexpr int kPlayedWide = 3255 / kTwips;
// Sections are built, wired and filled in this order.
constexpr std::array<DatabaseId, 2> kDatabases = {DatabaseId::International, DatabaseId::Israeli};

// Index into the per-database arrays of Settings.
std::size_t idx(DatabaseId db) { return static_cast<std::size_t>(database_id::index(db)); }

// One more than the database index, as text, used in captions and object names.
QString dbNumber(DatabaseId db) { return QString::number(database_id::index(db) + 1); }

const QString kPauseTip = QStringLiteral(" Maximum value is 50 seconds ");

QLabel* tipLabel(const QString& text, const QString& tip, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  if (!tip.isEmpty()) label->setToolTip(tip);
  return label;
}

QCheckBox* checkBox(const QString& text, const QString& tip, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  if (!tip.isEmpty()) box->setToolTip(tip);
  return box;
}

// Trimmed and lowercased, "on", "1", "yes" and "true" mean on, so " Yes " is on; anything else,
// empty included, is off.
bool onOff(const QString& value) {
  const QString v = value.trimmed().toLower();
  return v == QLatin1String("on") || v == QLatin1String("1") || v == QLatin1String("yes") ||
         v == QLatin1String("true");
}

// Packs red into the low byte, then green, then blue: (255, 0, 0) gives 255 and (0, 0, 255) gives
// 16711680. setSlidersTo unpacks the same layout.
int rgbToStored(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

// A caption and two options that exclude each other, on one line.
QHBoxLayout* optionPair(QWidget* parent, const QString& caption, const QString& first,
                        const QString& second, QRadioButton*& a, QRadioButton*& b) {
  auto* row = new QHBoxLayout;
  if (!caption.isEmpty()) row->addWidget(new QLabel(caption, parent));
  a = new QRadioButton(first, parent);
  b = new QRadioButton(second, parent);
  // Radio buttons with the same parent widget are otherwise exclusive all together. This group
  // keeps each pair apart from the other pairs under that parent.
  auto* group = new QButtonGroup(parent);
  group->addButton(a);
  group->addButton(b);
  row->addWidget(a);
  row->addWidget(b);
  row->addStretch(1);
  return row;
}

}  // namespace

// The values are not filled in here; the widgets stay empty until the form emits valuesReset.
SetupWindow::SetupWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_form(session.setupForm()) {
  setObjectName(QStringLiteral("SetupWindow"));
  setWindowTitle(QStringLiteral("Setup Program Defaults"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(buildGeneral(), 1);
  top->addWidget(buildDisplay());
  layout->addLayout(top);
  // The two database sections follow the general options and the display frame, one under the
  // other.
  for (DatabaseId db : kDatabases) layout->addWidget(buildSection(db));
  auto* buttons = new QHBoxLayout;
  m_save = new QPushButton(QStringLiteral("&Save these settings"), this);
  m_save->setObjectName(QStringLiteral("saveSettings"));
  m_quit = new QPushButton(QStringLiteral("&Quit Without Saving"), this);
  m_quit->setObjectName(QStringLiteral("quitWithoutSaving"));
  buttons->addStretch(1);
  buttons->addWidget(m_save);
  buttons->addWidget(m_quit);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // wire() runs only once every widget it connects exists.
  wire();
  connect(&m_form, &SetupForm::valuesReset, this, &SetupWindow::fill);
}

SetupWindow::~SetupWindow() = default;

// The validator is a child of the box and lives as long as it does. A maxLength of 0 leaves Qt's
// default limit.
QLineEdit* SetupWindow::textBox(SetupForm::TextKind kind, int maxLength, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setValidator(new SettingsTextValidator(
      kind, [this](const QString& message) { refused(message); }, box));
  if (maxLength > 0) box->setMaxLength(maxLength);
  return box;
}

// The box is rewritten only when the form returned a different text. m_filling stops the
// textChanged that setText raises from going back into the form.
void SetupWindow::showCorrected(QLineEdit* box, const QString& typed, const QString& shown) {
  if (shown == typed) return;
  m_filling = true;
  box->setText(shown);
  m_filling = false;
}

// Reached from the validator while the box is still handling the key or the paste.
void SetupWindow::refused(const QString& message) {
  // After the key or the paste is over: a message box inside the box's
  // own handling of it would come back into the same box.
  QMetaObject::invokeMethod(
      this, [this, message] { m_session.dialogs().inform(message); }, Qt::QueuedConnection);
}

// Three columns share the width 2:2:1: programmer names, general options, and colors with the drag
// icon.
QWidget* SetupWindow::buildGeneral() {
  auto* general = new QWidget(this);
  auto* row = new QHBoxLayout(general);
  row->setContentsMargins(0, 0, 0, 0);

  auto* names = new QGroupBox(QStringLiteral("Programmer Names"), general);
  auto* namesGrid = new QGridLayout(names);
  for (int i = 0; i < 16; ++i) {
    QLineEdit* box = textBox(SetupForm::TextKind::ProgrammerName, 0, names);
    box->setObjectName(QStringLiteral("programmer%1").arg(i + 1));
    box->setMinimumWidth(110);
    // Sixteen boxes in a 4 by 4 grid: name i = 5 goes to row 1, column 1.
    namesGrid->addWidget(box, i / 4, i % 4);
    m_programmers[static_cast<std::size_t>(i)] = box;
  }
  row->addWidget(names, 2);

  auto* options = new QWidget(general);
  auto* grid = new QGridLayout(options);
  int r = 0;
  const QString teaserTip = QStringLiteral(" Duration of teaser (snippet of dance) ");
  const QString holdoffTip =
      QStringLiteral(" How long to delay after playing teaser snippet of dance ");
  m_teaserPlay = new QLineEdit(options);
  m_teaserPlay->setObjectName(QStringLiteral("teaserPlay"));
  m_teaserHoldoff = new QLineEdit(options);
  m_teaserHoldoff->setObjectName(QStringLiteral("teaserHoldoff"));
  for (QLineEdit* box : {m_teaserPlay, m_teaserHoldoff}) {
    box->setMaxLength(3);
    // Both teaser boxes take whole numbers from 0 to 999 and at most three characters.
    box->setValidator(new QIntValidator(0, 999, box));
    box->setMaximumWidth(48);
  }
  m_teaserPlay->setToolTip(teaserTip);
  m_teaserHoldoff->setToolTip(holdoffTip);
  grid->addWidget(tipLabel(QStringLiteral("Teaser play time"), teaserTip, options), r, 0);
  grid->addWidget(m_teaserPlay, r++, 1);
  grid->addWidget(tipLabel(QStringLiteral("Teaser holdoff time"), holdoffTip, options), r, 0);
  grid->addWidget(m_teaserHoldoff, r++, 1);
  m_cdDrive = new QComboBox(options);
  m_cdDrive->setObjectName(QStringLiteral("cdDrive"));
  grid->addWidget(new QLabel(QStringLiteral("CD drive"), options), r, 0);
  grid->addWidget(m_cdDrive, r++, 1);
  m_weeks = new QLineEdit(options);
  m_weeks->setObjectName(QStringLiteral("weeks"));
  m_weeks->setMaxLength(2);
  // Weeks take 0 to 99.
  m_weeks->setValidator(new QIntValidator(0, 99, m_weeks));
  m_weeks->setMaximumWidth(36);
  grid->addWidget(new QLabel(QStringLiteral("Weeks for 'recently taught' button"), options), r, 0);
  grid->addWidget(m_weeks, r++, 1);
  const QString wheelTip = QStringLiteral(
      " Set number of dances to scroll.  Applies only for Selector panel (your database) ");
  m_wheel = new QLineEdit(options);
  m_wheel->setObjectName(QStringLiteral("wheel"));
  m_wheel->setToolTip(wheelTip);
  // The wheel box has no validator. The "2 - 999" beside it is only a label; the form checks the
  // value once editing finishes.
  m_wheel->setMaxLength(4);
  m_wheel->setMaximumWidth(48);
  grid->addWidget(tipLabel(QStringLiteral("Mousewheel Scroll Amount"), wheelTip, options), r, 0);
  grid->addWidget(m_wheel, r, 1);
  grid->addWidget(new QLabel(QStringLiteral("2 - 999"), options), r++, 2);
  m_autoTeaching = checkBox(
      QStringLiteral(
          "Automatically record teaching date if a dance is played 2x in a 24 hour period"),
      QString(), options);
  m_rememberRepertoire =
      checkBox(QStringLiteral("Remember Repertoire settings on exit"), QString(), options);
  const QString popupTip = QStringLiteral(
      " Additional confirmation messages for deleting dance, quitting program, etc ");
  m_tradPopups = checkBox(QStringLiteral("Use Traditional Verification Popups"), popupTip, options);
  m_pathTooltips =
      checkBox(QStringLiteral("Selector Path Tooltips"),
               QStringLiteral(" Pop up path to music file in Selector panel "), options);
  // Each check box spans three grid columns on a row of its own.
  for (QCheckBox* box : {m_autoTeaching, m_rememberRepertoire, m_tradPopups, m_pathTooltips})
    grid->addWidget(box, r++, 0, 1, 3);
  row->addWidget(options, 2);

  auto* colors = new QWidget(general);
  auto* colorsLayout = new QVBoxLayout(colors);
  m_sample = new QLabel(QStringLiteral("Click  here or a type caption"), colors);
  m_sample->setObjectName(QStringLiteral("colorSample"));
  m_sample->setAlignment(Qt::AlignCenter);
  m_sample->setMinimumSize(200, 40);
  m_sample->setFrameShape(QFrame::Box);
  // A click on the sample is turned into clickSample by eventFilter.
  m_sample->installEventFilter(this);
  colorsLayout->addWidget(m_sample);
  // The slider order R, G, B fills m_sliders[0..2], the order that rgbToStored and setSlidersTo
  // assume.
  const char* parts[3] = {"R", "G", "B"};
  for (int c = 0; c < 3; ++c) {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QString::fromLatin1(parts[c]), colors));
    auto* slider = new QSlider(Qt::Horizontal, colors);
    slider->setRange(0, 255);
    slider->setObjectName(QStringLiteral("slider%1").arg(QString::fromLatin1(parts[c])));
    line->addWidget(slider);
    colorsLayout->addLayout(line);
    m_sliders[static_cast<std::size_t>(c)] = slider;
  }
  const QString dragTip =
      QStringLiteral(" Click to choose preferred mouse icon when dragging a dance ");
  auto* dragRow = new QHBoxLayout;
  dragRow->addWidget(tipLabel(QStringLiteral("Drag Icon"), dragTip, colors));
  m_dragIcon = new QPushButton(colors);
  m_dragIcon->setObjectName(QStringLiteral("dragIcon"));
  m_dragIcon->setToolTip(dragTip);
  // The button shows the current drag icon; each click moves on to the next one.
  m_dragIcon->setIconSize(QSize(32, 32));
  m_dragIcon->setFlat(true);
  dragRow->addWidget(m_dragIcon);
  dragRow->addStretch(1);
  colorsLayout->addLayout(dragRow);
  colorsLayout->addStretch(1);
  row->addWidget(colors, 1);
  return general;
}

QWidget* SetupWindow::buildDisplay() {
  auto* frame = new QGroupBox(QStringLiteral("Upcoming Dances Window (Dance Hall Display)"), this);
  frame->setToolTip(QStringLiteral(" Set options for Dance Hall Display"));
  auto* layout = new QVBoxLayout(frame);
  layout->addLayout(optionPair(frame, QStringLiteral("Show:"), QStringLiteral("Countries"),
                               QStringLiteral("Complexity"), m_showCountries, m_showComplexity));
  m_showCountries->setToolTip(QStringLiteral(" Show country for dances on 2nd monitor"));
  m_showComplexity->setToolTip(QStringLiteral(" Show complexity level for dances on 2nd monitor"));
  layout->addWidget(new QLabel(QStringLiteral("Type:"), frame));
  m_screenSaver = new QRadioButton(QStringLiteral("Screen Saver (single monitor)"), frame);
  m_screenSaver->setToolTip(QStringLiteral(
      " Operate 2nd monitor as a screensaver.  Displays after 45 secs of inactivity"));
  m_onSecondMonitor = new QRadioButton(QStringLiteral("On 2nd monitor (not screen saver)"), frame);
  m_onSecondMonitor->setToolTip(QStringLiteral(
      " Dance Hall Display shown on 2nd physical monitor.  Mouse 'focus' is never changed"));
  auto* typeGroup = new QButtonGroup(frame);
  typeGroup->addButton(m_screenSaver);
  typeGroup->addButton(m_onSecondMonitor);
  layout->addWidget(m_screenSaver);
  layout->addWidget(m_onSecondMonitor);
  using O = SetupForm::DisplayOption;
  // The five display check boxes, each with its option, caption and tooltip.
  const std::array<std::tuple<O, const char*, const char*>, 5> boxes = {{
      {O::ShowDuration, "Show dance duration",
       " Show duration (in mins:secs) for dance being played"},
      {O::HideLegend, "Hide legend", " Hide panel explaning Type categories for dances"},
      {O::HighContrast, "High contrast", " Set color scheme on 2nd monitor for high contrast"},
      {O::HideClock, "Hide clock", " Don't show time of day on 2nd monitor"},
      {O::CountriesForPrevious, "Countries for previous dances",
       " Show countries for dances previously played.  HIDES country picture to provide room"},
  }};
  for (const auto& [option, text, tip] : boxes) {
    QCheckBox* box = checkBox(QString::fromLatin1(text), QString::fromLatin1(tip), frame);
    layout->addWidget(box);
    // wire, fill, event, displayBox and setField all look these boxes up by option.
    m_displayBoxes[option] = box;
  }
  layout->addStretch(1);
  return frame;
}

// Row 0 holds the nickname. Row 1 holds, in columns 0 to 5, the initial path, the played path, the
// type, style and repertoire captions, and the remaining options.
QGroupBox* SetupWindow::buildSection(DatabaseId db) {
  Section& s = sec(db);
  s.box = new QGroupBox(this);
  s.box->setObjectName(QStringLiteral("database%1").arg(dbNumber(db)));
  auto* grid = new QGridLayout(s.box);

  auto* nickRow = new QHBoxLayout;
  nickRow->addWidget(new QLabel(QStringLiteral("Database %1 nickame").arg(dbNumber(db)), s.box));
  s.nickname = textBox(SetupForm::TextKind::Quoted, 0, s.box);
  s.nickname->setObjectName(QStringLiteral("nickname%1").arg(dbNumber(db)));
  nickRow->addWidget(s.nickname, 1);
  grid->addLayout(nickRow, 0, 0, 1, 2);

  // Each path browser starts at the narrow fixed width; applyWide changes it later.
  const auto pathColumn = [&](const QString& caption, FolderBrowser*& browser, QCheckBox*& wide) {
    auto* area = new QWidget(s.box);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, area));
    browser = new FolderBrowser(area, FolderBrowser::Shows::FoldersOnly);
    browser->setFixedWidth(kPathNarrow);
    browser->setMinimumHeight(150);
    v->addWidget(browser, 1);
    wide = new QCheckBox(QStringLiteral("Show wide"), area);
    v->addWidget(wide);
    return area;
  };
  grid->addWidget(
      pathColumn(QStringLiteral("  Initial path for MP3 files:"), s.initialPath, s.wideInitial), 1,
      0);
  // The whole played-path column is kept so that applyWide can hide it.
  s.playedPathArea =
      pathColumn(QStringLiteral(" Path for files played today:"), s.playedPath, s.widePlayed);
  grid->addWidget(s.playedPathArea, 1, 1);

  // Eight boxes per column, with object names such as "style" + dbNumber + "." + slot, for example
  // style2.8 for the last box where dbNumber gives "2". This is the form that setField parses.
  const auto captionColumn = [&](const QString& title, std::array<QLineEdit*, 8>& boxes,
                                 SetupForm::TextKind kind, const QString& name) {
    auto* area = new QWidget(s.box);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(new QLabel(title, area));
    for (int i = 0; i < 8; ++i) {
      QLineEdit* box = textBox(kind, 0, area);
      box->setObjectName(QStringLiteral("%1%2.%3").arg(name, dbNumber(db)).arg(i + 1));
      box->setMinimumWidth(120);
      v->addWidget(box);
      boxes[static_cast<std::size_t>(i)] = box;
    }
    v->addStretch(1);
    return area;
  };
  // The type column is kept so that applyWide can hide it.
  s.typeArea = captionColumn(QStringLiteral("Type Captions"), s.types, SetupForm::TextKind::Line,
                             QStringLiteral("type"));
  grid->addWidget(s.typeArea, 1, 2);
  grid->addWidget(captionColumn(QStringLiteral("Style Captions"), s.styles,
                                SetupForm::TextKind::Quoted, QStringLiteral("style")),
                  1, 3);
  grid->addWidget(captionColumn(QStringLiteral("Repertoire Captions"), s.repertoire,
                                SetupForm::TextKind::Quoted, QStringLiteral("repertoire")),
                  1, 4);
  // Only the type caption boxes are watched: a click on one selects it for color editing.
  for (QLineEdit* box : s.types) box->installEventFilter(this);

  auto* misc = new QWidget(s.box);
  auto* m = new QGridLayout(misc);
  m->setContentsMargins(0, 0, 0, 0);
  int r = 0;
  s.pause = new QLineEdit(misc);
  s.pause->setObjectName(QStringLiteral("pause%1").arg(dbNumber(db)));
  s.pause->setMaxLength(2);
  s.pause->setMaximumWidth(36);
  // Digits and dots only, two characters at most; editPause corrects what is typed.
  s.pause->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), s.pause));
  s.pause->setToolTip(kPauseTip);
  m->addWidget(tipLabel(QStringLiteral("Pause between dances:"), kPauseTip, misc), r, 0);
  m->addWidget(s.pause, r, 1);
  m->addWidget(tipLabel(QStringLiteral("seconds"), kPauseTip, misc), r++, 2);
  s.duplicate = checkBox(
      QStringLiteral(" Duplicate warning"),
      QStringLiteral(
          " Show a line thru dance name after played; helps avoid programming same dance "),
      misc);
  m->addWidget(s.duplicate, r++, 0, 1, 3);
  m->addWidget(new QLabel(QStringLiteral("For playing dance show:"), misc), r++, 0, 1, 3);
  m->addLayout(optionPair(misc, QString(), QStringLiteral("Country"),
                          QStringLiteral("Choreographer"), s.byCountry, s.byChoreographer),
               r++, 0, 1, 3);
  m->addLayout(optionPair(misc, QStringLiteral("Colors:"), QStringLiteral("Types"),
                          QStringLiteral("Difficulty"), s.colorsTypes, s.colorsDifficulty),
               r++, 0, 1, 3);
  auto* yearRow = new QHBoxLayout;
  yearRow->addWidget(new QLabel(QStringLiteral("Year Slider  Min"), misc));
  s.yearMin = new QLineEdit(misc);
  s.yearMax = new QLineEdit(misc);
  s.yearMin->setObjectName(QStringLiteral("yearMin%1").arg(dbNumber(db)));
  s.yearMax->setObjectName(QStringLiteral("yearMax%1").arg(dbNumber(db)));
  for (QLineEdit* box : {s.yearMin, s.yearMax}) {
    box->setMaxLength(4);
    box->setMaximumWidth(52);
    // Year boxes take 0 to 9999.
    box->setValidator(new QIntValidator(0, 9999, box));
  }
  yearRow->addWidget(s.yearMin);
  yearRow->addWidget(new QLabel(QStringLiteral("Max"), misc));
  yearRow->addWidget(s.yearMax);
  yearRow->addStretch(1);
  m->addLayout(yearRow, r++, 0, 1, 3);
  // Only this section has a dontUse box. In the other it stays null, which wireSection,
  // fillSection and setField rely on.
  if (db == DatabaseId::Israeli) {
    s.dontUse = checkBox(
        QStringLiteral("Don't use db #2"),
        QStringLiteral(" Will not use your 'Israeli' database file (_isr) as a second database"),
        misc);
    s.dontUse->setObjectName(QStringLiteral("dontUseDb2"));
    m->addWidget(s.dontUse, r++, 0, 1, 3);
  }
  // The empty last row takes the spare height, so the rows stay at the top.
  m->setRowStretch(r, 1);
  // Extra width goes to the right of the boxes, not between them.
  m->setColumnStretch(3, 1);
  grid->addWidget(misc, 1, 5);
  // Column 5 takes the section's spare width.
  grid->setColumnStretch(5, 1);
  return s.box;
}

void SetupWindow::wire() {
  for (int i = 0; i < 16; ++i) {
    QLineEdit* box = m_programmers[static_cast<std::size_t>(i)];
    connect(box, &QLineEdit::textChanged, this, [this, i, box](const QString& text) {
      if (m_filling) return;
      // The name is stored as typed, by index 0 to 15, and then its shown width is checked.
      m_form.values().programmerNames[static_cast<std::size_t>(i)] = text;
      lengthCheck(
          box, Room::Programmer,
          QStringLiteral("Programmer name might be too long.  May not fit on selector buttons"));
    });
  }
  for (bool play : {true, false}) {
    QLineEdit* box = teaserBox(play);
    connect(box, &QLineEdit::textChanged, this, [this, play, box](const QString& text) {
      // The form's corrected teaser text replaces what was typed when the two differ.
      if (!m_filling) showCorrected(box, text, m_form.editTeaser(play, text));
    });
  }
  connect(m_weeks, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!m_filling) showCorrected(m_weeks, text, m_form.editWeeks(text));
  });
  // The wheel amount is checked only when editing finishes, with Return or when the box loses
  // focus, and not on each keystroke.
  connect(m_wheel, &QLineEdit::editingFinished, this, &SetupWindow::wheelEdited);
  connect(m_cdDrive, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!m_filling) m_form.values().cdDrive = text;
  });
  connect(m_autoTeaching, &QCheckBox::toggled, this, [this](bool on) {
    // Stored as 1 or 0; fill checks the box only for exactly 1.
    if (!m_filling) m_form.values().autoRecordTeaching = on ? 1 : 0;
  });
  connect(m_rememberRepertoire, &QCheckBox::toggled, this, [this](bool on) {
    // Stored as 1 or -1; fill shows any value other than -1 as checked.
    if (!m_filling) m_form.values().rememberedRepertoire = on ? 1 : -1;
  });
  connect(m_tradPopups, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_filling) m_form.values().doTradPopups = on;
  });
  connect(m_pathTooltips, &QCheckBox::toggled, this, [this](bool on) {
    if (!m_filling) m_form.values().doPathTooltips = on;
  });
  // Each slider runs sliderMoved, which reads all three sliders.
  for (QSlider* s : m_sliders) connect(s, &QSlider::valueChanged, this, &SetupWindow::sliderMoved);
  // No m_filling guard: this runs only on a click. The icon number wraps to 0 after the last of
  // drag_icons::kCount.
  connect(m_dragIcon, &QPushButton::clicked, this, [this] {
    const int next = (m_form.values().dragIcon + 1) % drag_icons::kCount;
    m_form.editDragIcon(next);
    m_dragIcon->setIcon(QIcon(drag_icons::pixmap(next)));
  });
  // Only Complexity is connected. Its toggled signal also fires when Countries takes over the
  // pair, so both choices reach the form.
  connect(m_showComplexity, &QRadioButton::toggled, this, [this](bool on) {
    if (!m_filling) m_form.editDisplayOption(SetupForm::DisplayOption::ShowComplexity, on);
  });
  // Stored as the text "ON" or "OFF", which fill compares against "ON". The other radio of the
  // pair is covered the same way as Complexity.
  connect(m_screenSaver, &QRadioButton::toggled, this, [this](bool on) {
    if (!m_filling)
      m_form.values().screenSaverMode = on ? QStringLiteral("ON") : QStringLiteral("OFF");
  });
  for (const auto& [option, box] : m_displayBoxes) {
    // A named copy is captured because a structured binding cannot be captured by a lambda before
    // C++20.
    const SetupForm::DisplayOption o = option;
    connect(box, &QCheckBox::toggled, this, [this, o](bool on) {
      if (!m_filling) m_form.editDisplayOption(o, on);
    });
  }
  for (DatabaseId db : kDatabases) wireSection(db);
  connect(m_save, &QPushButton::clicked, this, [this] { pressSave(); });
  connect(m_quit, &QPushButton::clicked, this, [this] { pressQuit(); });
}

void SetupWindow::wireSection(DatabaseId db) {
  Section& s = sec(db);
  const std::size_t d = idx(db);
  connect(s.nickname, &QLineEdit::textChanged, this, [this, db, d](const QString& text) {
    if (m_filling) return;
    m_form.values().databaseNicknames[d] = text;
    // The section title follows the nickname as it is typed.
    setSectionTitle(db);
    lengthCheck(sec(db).nickname, Room::Nickname,
                QStringLiteral("Database name might be too long.  May not fit on button"));
  });
  for (int i = 0; i < 8; ++i) {
    // Type numbers run from 1 to 8. typeSlot takes that number, while captionSlot takes the
    // 0-based index; both map into arrays that hold both databases' entries.
    const int t = i + 1;
    const auto slot = static_cast<std::size_t>(Settings::typeSlot(db, t));
    const auto captionSlot = static_cast<std::size_t>(Settings::captionSlot(db, i));
    QLineEdit* type = s.types[static_cast<std::size_t>(i)];
    connect(type, &QLineEdit::textChanged, this, [this, slot, type](const QString& text) {
      if (m_filling) return;
      m_form.values().typeCaptions[slot] = text;
      lengthCheck(
          type, Room::Type,
          QStringLiteral("Type name might be too long.  May not fit on main program screen"));
    });
    QLineEdit* style = s.styles[static_cast<std::size_t>(i)];
    connect(style, &QLineEdit::textChanged, this, [this, captionSlot, style](const QString& text) {
      if (m_filling) return;
      m_form.values().styleCaptions[captionSlot] = text;
      lengthCheck(
          style, Room::Style,
          QStringLiteral("Style name might be too long.  May not fit on main program screen"));
    });
    QLineEdit* rep = s.repertoire[static_cast<std::size_t>(i)];
    connect(rep, &QLineEdit::textChanged, this, [this, captionSlot, rep](const QString& text) {
      if (m_filling) return;
      m_form.values().repertoireCaptions[captionSlot] = text;
      lengthCheck(
          rep, Room::Repertoire,
          QStringLiteral("Repertoire name might be too long.  May not fit on main program screen"));
    });
  }
  connect(s.pause, &QLineEdit::textChanged, this, [this, db](const QString& text) {
    // The pause goes through editPause, and its corrected text is shown.
    if (!m_filling) showCorrected(sec(db).pause, text, m_form.editPause(db, text));
  });
  connect(s.duplicate, &QCheckBox::toggled, this, [this, db](bool on) {
    if (!m_filling) m_form.editDuplicateWarning(db, on);
  });
  // Only Country is connected; Choreographer is its opposite in the same pair.
  connect(s.byCountry, &QRadioButton::toggled, this, [this, d](bool on) {
    if (!m_filling) m_form.values().showCountryNotChoreographer[d] = on;
  });
  connect(s.colorsDifficulty, &QRadioButton::toggled, this, [this, db](bool on) {
    if (!m_filling) m_form.editColorsByDifficulty(db, on);
  });
  for (bool max : {false, true}) {
    QLineEdit* box = max ? s.yearMax : s.yearMin;
    // Min and max share one array: for d = 1, min is slot 2 and max is slot 3.
    const auto slot = 2 * d + (max ? 1 : 0);
    connect(box, &QLineEdit::textChanged, this, [this, slot](const QString& text) {
      // An empty or unparsable text is stored as 0.
      if (!m_filling) m_form.values().yearSliderRange[slot] = text.toInt();
    });
  }
  if (s.dontUse)
    connect(s.dontUse, &QCheckBox::toggled, this, [this](bool on) {
      if (!m_filling) m_form.editDontUseDatabase2(on, isVisible());
    });
  // Both boxes call applyWide, which reads both check states.
  connect(s.wideInitial, &QCheckBox::toggled, this, [this, db] { applyWide(db); });
  connect(s.widePlayed, &QCheckBox::toggled, this, [this, db] { applyWide(db); });
  connect(s.initialPath, &FolderBrowser::folderChosen, this,
          [this, db](const QString& folder) { choosePath(db, false, folder); });
  connect(s.playedPath, &FolderBrowser::folderChosen, this,
          [this, db](const QString& folder) { choosePath(db, true, folder); });
}

// A refused folder is reported and leaves the stored path as it was. An accepted one is stored
// with the platform's separators: on Windows, C:/Music becomes C:\Music.
void SetupWindow::choosePath(DatabaseId db, bool played, const QString& folder) {
  if (const auto refusal = SetupForm::pathRefusal(folder)) {
    m_session.dialogs().inform(*refusal);
    return;
  }
  auto& paths = played ? m_form.values().playedTodayPath : m_form.values().initialMusicPath;
  paths[idx(db)] = QDir::toNativeSeparators(folder);
}

// A wide initial path (263 px) hides the played-path column. A wide played path (217 px) hides the
// type captions. Unchecked, each browser goes back to 129 px.
void SetupWindow::applyWide(DatabaseId db) {
  Section& s = sec(db);
  const bool wideInitial = s.wideInitial->isChecked();
  const bool widePlayed = s.widePlayed->isChecked();
  s.initialPath->setFixedWidth(wideInitial ? kPathWide : kPathNarrow);
  s.playedPathArea->setVisible(!wideInitial);
  s.playedPath->setFixedWidth(widePlayed ? kPlayedWide : kPathNarrow);
  s.typeArea->setVisible(!widePlayed);
}

// A blank or whitespace-only nickname gives the title "Database " with its number.
void SetupWindow::setSectionTitle(DatabaseId db) {
  const QString nick = m_form.values().nickname(db);
  sec(db).box->setTitle(nick.trimmed().isEmpty() ? QStringLiteral("Database ") + dbNumber(db)
                                                 : nick);
}

// m_filling stays raised for the whole copy, so no handler writes back while widgets are being
// set.
void SetupWindow::fill() {
  const Settings& v = m_form.values();
  m_filling = true;
  for (int i = 0; i < 16; ++i)
    m_programmers[static_cast<std::size_t>(i)]->setText(
        v.programmerNames[static_cast<std::size_t>(i)]);
  m_teaserPlay->setText(QString::number(v.teaserPlaySeconds));
  m_teaserHoldoff->setText(QString::number(v.teaserHoldoffSeconds));
  m_cdDrive->clear();
  const CdDrive* cd = m_session.cdDrive();
  // With no CD drive object the list starts empty.
  QStringList drives = cd ? cd->devices() : QStringList();
  // A saved drive that is not among the devices is put first, so it can still be shown: a saved E:
  // that is missing becomes item 0.
  if (!v.cdDrive.isEmpty() && !drives.contains(v.cdDrive)) drives.prepend(v.cdDrive);
  m_cdDrive->addItems(drives);
  m_cdDrive->setCurrentText(v.cdDrive);
  m_autoTeaching->setChecked(v.autoRecordTeaching == 1);
  m_rememberRepertoire->setChecked(v.rememberedRepertoire != -1);
  m_tradPopups->setChecked(v.doTradPopups);
  m_pathTooltips->setChecked(v.doPathTooltips);
  m_weeks->setText(QString::number(v.recentlyTaughtWeeks));
  m_wheel->setText(v.wheelScrollAmount);
  m_dragIcon->setIcon(QIcon(drag_icons::pixmap(v.dragIcon)));
  // The Complexity or Countries choice comes from one bit of displayFlags.
  const bool complexity = (v.displayFlags & Settings::kDisplayShowsComplexity) != 0;
  m_showComplexity->setChecked(complexity);
  m_showCountries->setChecked(!complexity);
  const bool saver = v.screenSaverMode == QLatin1String("ON");
  m_screenSaver->setChecked(saver);
  m_onSecondMonitor->setChecked(!saver);
  using O = SetupForm::DisplayOption;
  m_displayBoxes[O::ShowDuration]->setChecked(v.showDanceDuration);
  m_displayBoxes[O::HideLegend]->setChecked(v.hideLegend);
  m_displayBoxes[O::HighContrast]->setChecked(v.highContrast);
  m_displayBoxes[O::HideClock]->setChecked(v.hideClock);
  m_displayBoxes[O::CountriesForPrevious]->setChecked(v.countriesForPrevious);
  for (DatabaseId db : kDatabases) fillSection(db);
  // Color editing starts over with no target, and the sample shows its prompt again.
  m_colorTarget = ColorTarget::None;
  m_sample->setText(QStringLiteral("Click  here or a type caption"));
  // Warnings are forgotten, so a text that is already too long warns again on the next edit.
  m_warned.clear();
  m_filling = false;
  // The sample is painted after m_filling drops, from the values just shown.
  paintSample();
}

void SetupWindow::fillSection(DatabaseId db) {
  const Settings& v = m_form.values();
  Section& s = sec(db);
  const std::size_t d = idx(db);
  s.nickname->setText(v.databaseNicknames[d]);
  setSectionTitle(db);
  for (int i = 0; i < 8; ++i) {
    s.types[static_cast<std::size_t>(i)]->setText(v.typeCaption(db, i + 1));
    s.styles[static_cast<std::size_t>(i)]->setText(v.styleCaption(db, i + 1));
    s.repertoire[static_cast<std::size_t>(i)]->setText(v.repertoireCaption(db, i));
    // Each type caption box is painted in its type's stored color.
    restyleCaption(db, i + 1);
  }
  s.pause->setText(v.pauseBetweenDances[d]);
  s.duplicate->setChecked(v.duplicateWarning[d] != 0);
  // Both radios of each pair are set explicitly, so the pair never shows neither choice.
  s.byCountry->setChecked(v.showCountryNotChoreographer[d]);
  s.byChoreographer->setChecked(!v.showCountryNotChoreographer[d]);
  const bool difficulty = v.coloredByDifficulty(db);
  s.colorsDifficulty->setChecked(difficulty);
  s.colorsTypes->setChecked(!difficulty);
  s.yearMin->setText(QString::number(v.yearMin(db)));
  s.yearMax->setText(QString::number(v.yearMax(db)));
  if (s.dontUse) s.dontUse->setChecked(v.dontUseDatabase2);
  // The browsers are pointed at the stored folders without going through choosePath.
  s.initialPath->setFolder(v.initialMusicPath[d]);
  s.playedPath->setFolder(v.playedTodayPath[d]);
}

// type runs from 1 to 8 and selects box type - 1. The stylesheet comes from readableOnStyle for
// that type's stored color.
void SetupWindow::restyleCaption(DatabaseId db, int type) {
  const int color = m_form.values().typeColor(db, type);
  sec(db).types[static_cast<std::size_t>(type - 1)]->setStyleSheet(
      QStringLiteral("QLineEdit { %1 }").arg(readableOnStyle(color)));
}

// The sliders move to the caption's current color without writing anything, because setSlidersTo
// raises m_filling.
void SetupWindow::clickTypeCaption(DatabaseId db, int type) {
  m_colorTarget = ColorTarget::Type;
  m_colorDb = db;
  m_colorType = type;
  m_sample->setText(QStringLiteral("Color will look like this"));
  setSlidersTo(m_form.values().typeColor(db, type));
  paintSample();
}

void SetupWindow::clickSample() {
  m_colorTarget = ColorTarget::Sample;
  m_sample->setText(QStringLiteral("Use sliders to adjust backcolor"));
  // The panel backcolor is stored as text and read back with toInt.
  setSlidersTo(m_form.values().panelBackColor.toInt());
  paintSample();
}

// Unpacks the stored color: 0x0080FF gives R 255, G 128, B 0. m_filling stops each setValue from
// running sliderMoved with only some sliders moved.
void SetupWindow::setSlidersTo(int color) {
  m_filling = true;
  m_sliders[0]->setValue(color & 0xFF);
  m_sliders[1]->setValue((color >> 8) & 0xFF);
  m_sliders[2]->setValue((color >> 16) & 0xFF);
  m_filling = false;
}

void SetupWindow::sliderMoved() {
  if (m_filling) return;
  const int color =
      rgbToStored(QColor(m_sliders[0]->value(), m_sliders[1]->value(), m_sliders[2]->value()));
  Settings& v = m_form.values();
  switch (m_colorTarget) {
    // With no target, only the sample's own text color changes; nothing is saved.
    case ColorTarget::None:
      m_sampleTextColor = color;
      break;
    case ColorTarget::Sample:
      // The backcolor is saved as decimal text, for example "255" for pure red.
      v.panelBackColor = QString::number(color);
      break;
    case ColorTarget::Type: {
      // The type color is saved, the caption box repainted, and its width checked again.
      v.typeColors[static_cast<std::size_t>(Settings::typeSlot(m_colorDb, m_colorType))] = color;
      restyleCaption(m_colorDb, m_colorType);
      QLineEdit* box = sec(m_colorDb).types[static_cast<std::size_t>(m_colorType - 1)];
      lengthCheck(
          box, Room::Type,
          QStringLiteral("Type name might be too long.  May not fit on main program screen"));
      break;
    }
  }
  paintSample();
}

// The background is the panel color, or the selected type's color while a type is the target. With
// a target, the text is black or white as sampleTextBlack decides for that background; with none,
// the slider-chosen text color is used.
void SetupWindow::paintSample() {
  const Settings& v = m_form.values();
  const int panel = v.panelBackColor.toInt();
  int back = panel;
  int text = m_sampleTextColor;
  if (m_colorTarget == ColorTarget::Type) back = v.typeColor(m_colorDb, m_colorType);
  if (m_colorTarget != ColorTarget::None) text = SetupForm::sampleTextBlack(back) ? 0 : 0xFFFFFF;
  m_sample->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }")
                              .arg(storedColor(back).name(), storedColor(text).name()));
}

void SetupWindow::wheelEdited() {
  if (m_filling) return;
  const QString text = m_wheel->text();
  showCorrected(m_wheel, text, m_form.editWheel(text));
}

// Length warnings come only while the window is shown and active and not being filled, so filling
// the window or a hidden silent save never raises them.
bool SetupWindow::typing() const { return !m_filling && isVisible() && isActiveWindow(); }

void SetupWindow::lengthCheck(QLineEdit* box, Room room, const QString& message) {
  if (!typing()) return;
  // m_rooms gives the font and width of the place where the text is shown. A missing entry or a
  // width of 0 or less uses the fallback below.
  TextRoom where = m_rooms.count(room) ? m_rooms.at(room) : TextRoom{};
  if (where.pixels <= 0) {
    // Without the window that shows it: the room the old screens gave.
    static const std::map<Room, int> fallback = {{Room::Type, 1012 / kTwips},
                                                 {Room::Style, 1012 / kTwips},
                                                 {Room::Repertoire, 1545 / kTwips},
                                                 {Room::Programmer, 150},
                                                 {Room::Nickname, 260}};
    where = {font(), fallback.at(room)};
  }
  // The trimmed text is measured, so padding with spaces never makes it too wide. For a type
  // caption in the fallback room the limit is 1012 / 15 = 67 pixels.
  const bool tooWide =
      QFontMetrics(where.font).horizontalAdvance(box->text().trimmed()) > where.pixels;
  // Said once as a text grows too wide, again only after it fitted.
  bool& warned = m_warned[box];
  // For example: the text grows too wide and warns once, shrinks until it fits, which resets the
  // flag, then grows too wide again and warns again.
  if (tooWide && !warned) m_session.dialogs().inform(message);
  warned = tooWide;
}

// Returns null for an option that has no box.
QCheckBox* SetupWindow::displayBox(SetupForm::DisplayOption option) const {
  const auto it = m_displayBoxes.find(option);
  return it == m_displayBoxes.end() ? nullptr : it->second;
}

void SetupWindow::showAfterOpening() {
  show();
  raise();
  activateWindow();
}

// When the window is already up with the form open, it is only brought to the front, and the form
// is not opened again.
void SetupWindow::openByUser() {
  if (isVisible() && m_form.isOpen()) {
    raise();
    activateWindow();
    return;
  }
  m_form.open(SetupForm::Opening::ByUser);
  showAfterOpening();
}

void SetupWindow::saveSilently() {
  // The programmer has the screen open: the save is theirs to make.
  if (isVisible()) return;
  // The form is opened without showing the window. If the save cannot go ahead, pressSave shows
  // the window.
  m_form.open(SetupForm::Opening::Silent);
  pressSave();
}

void SetupWindow::openAndSave() {
  m_form.open(SetupForm::Opening::ByUser);
  showAfterOpening();
  pressSave();
}

// Either saved result hides the window and emits closed(). A refused or failed save leaves the
// window up, showing it if it was hidden.
SetupForm::SaveResult SetupWindow::pressSave() {
  const SetupForm::SaveResult result = m_form.save();
  switch (result) {
    case SetupForm::SaveResult::Saved:
    case SetupForm::SaveResult::SavedFirstRun:
      m_closingByButton = true;
      hide();
      m_closingByButton = false;
      Q_EMIT closed();
      break;
    case SetupForm::SaveResult::Refused:
    case SetupForm::SaveResult::WriteFailed:
      // A silent save that cannot go ahead shows what stopped it.
      if (!isVisible()) showAfterOpening();
      break;
  }
  return result;
}

bool SetupWindow::pressQuit() {
  // The form can decline to quit; the window then stays and false is returned.
  if (!m_form.quitWithoutSaving()) return false;
  m_closingByButton = true;
  hide();
  m_closingByButton = false;
  Q_EMIT closed();
  return true;
}

bool SetupWindow::event(QEvent* event) {
  // Each time the window is activated while the form is open, values that may have changed
  // elsewhere are pulled from the session. Only these widgets and the type colors are refreshed,
  // under m_filling.
  if (event->type() == QEvent::WindowActivate && m_form.isOpen()) {
    m_form.refreshFromSession();
    const Settings& v = m_form.values();
    m_filling = true;
    m_tradPopups->setChecked(v.doTradPopups);
    m_pathTooltips->setChecked(v.doPathTooltips);
    m_displayBoxes[SetupForm::DisplayOption::ShowDuration]->setChecked(v.showDanceDuration);
    m_displayBoxes[SetupForm::DisplayOption::CountriesForPrevious]->setChecked(
        v.countriesForPrevious);
    for (DatabaseId db : kDatabases)
      for (int t = 1; t <= 8; ++t) restyleCaption(db, t);
    m_filling = false;
  }
  // The event always goes on to QWidget.
  return QWidget::event(event);
}

void SetupWindow::closeEvent(QCloseEvent* event) {
  // The close box is "Quit Without Saving"; a close by the program (its
  // end) leaves the screen as it is.
  if (m_closingByButton || !event->spontaneous()) {
    if (!m_closingByButton) m_form.abandon();
    event->accept();
    return;
  }
  // A close from the close box is turned into Quit Without Saving, which hides the window only if
  // the form allows it.
  event->ignore();
  pressQuit();
}

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == m_sample) {
      clickSample();
      // A click on the sample is consumed.
      return true;
    }
    for (DatabaseId db : kDatabases)
      for (int i = 0; i < 8; ++i)
        if (watched == sec(db).types[static_cast<std::size_t>(i)]) clickTypeCaption(db, i + 1);
  }
  return QWidget::eventFilter(watched, event);
}

bool SetupWindow::setField(const QString& field, const QString& value) {
  // The window is opened first when needed, so that every field goes through live widgets.
  if (!m_form.isOpen() || !isVisible()) openByUser();
  const auto type = [&](QLineEdit* box) {
    box->setFocus();
    box->selectAll();
    // Selecting everything and then inserting replaces the whole text and passes it through the
    // box's validator, as typed text would.
    box->insert(value);
    // insert() does not finish editing, so the wheel's check is run here.
    if (box == m_wheel) wheelEdited();
    // A refusal's message comes after the key; here it comes now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return true;
  };
  const auto click = [&](QAbstractButton* b, bool on) {
    // The button is clicked only when its state must change, so its toggled handler runs once or
    // not at all.
    if (b->isChecked() != on) b->click();
    return true;
  };
  // "type2.3" gives name "type", n = 2 and k = 3. "programmer12" gives n = 12 and k = 0. "weeks"
  // does not match, so the whole field is the name and n = k = 0.
  static const QRegularExpression numbered(QStringLiteral("^([a-z-]+)(\\d+)(?:\\.(\\d+))?$"));
  const QRegularExpressionMatch m = numbered.match(field);
  const QString name = m.hasMatch() ? m.captured(1) : field;
  const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
  const int k = m.hasMatch() && !m.captured(3).isEmpty() ? m.captured(3).toInt() : 0;
  // Any n other than 2 picks the first database; dbOk decides whether that choice is used.
  const DatabaseId db = n == 2 ? DatabaseId::Israeli : DatabaseId::International;
  Section& s = sec(db);
  const bool dbOk = n == 1 || n == 2;
  // Caption slots are 1 to 8, as in the object names.
  const bool slotOk = dbOk && k >= 1 && k <= 8;
  using O = SetupForm::DisplayOption;

  if (name == QLatin1String("programmer") && n >= 1 && n <= 16)
    return type(m_programmers[static_cast<std::size_t>(n - 1)]);
  if (name == QLatin1String("nickname") && dbOk) return type(s.nickname);
  if (name == QLatin1String("type") && slotOk)
    return type(s.types[static_cast<std::size_t>(k - 1)]);
  if (name == QLatin1String("style") && slotOk)
    return type(s.styles[static_cast<std::size_t>(k - 1)]);
  if (name == QLatin1String("repertoire") && slotOk)
    return type(s.repertoire[static_cast<std::size_t>(k - 1)]);
  if (name == QLatin1String("pause") && dbOk) return type(s.pause);
  if (name == QLatin1String("year-min") && dbOk) return type(s.yearMin);
  if (name == QLatin1String("year-max") && dbOk) return type(s.yearMax);
  if (name == QLatin1String("duplicate") && dbOk) return click(s.duplicate, onOff(value));
  if (name == QLatin1String("colors") && dbOk)
    return click(value == QLatin1String("difficulty") ? s.colorsDifficulty : s.colorsTypes, true);
  if (name == QLatin1String("show-by") && dbOk)
    return click(value == QLatin1String("choreographer") ? s.byChoreographer : s.byCountry, true);
  if (name == QLatin1String("initial-path") && dbOk) {
    // What the browser reports back after setFolder is stored, which may differ from the value
    // given.
    s.initialPath->setFolder(value);
    choosePath(db, false, s.initialPath->folder());
    return true;
  }
  if (name == QLatin1String("played-path") && dbOk) {
    s.playedPath->setFolder(value);
    choosePath(db, true, s.playedPath->folder());
    return true;
  }
  if (name == QLatin1String("type-color") && slotOk) {
    clickTypeCaption(db, k);
    // QColor parses names such as "#ff8000". Each of the three setValue calls runs sliderMoved, so
    // the type color is stored three times, the last one complete.
    const QColor c(value);
    m_sliders[0]->setValue(c.red());
    m_sliders[1]->setValue(c.green());
    m_sliders[2]->setValue(c.blue());
    return true;
  }
  // Fields without a number are compared whole.
  if (field == QLatin1String("panel-color")) {
    clickSample();
    const QColor c(value);
    m_sliders[0]->setValue(c.red());
    m_sliders[1]->setValue(c.green());
    m_sliders[2]->setValue(c.blue());
    return true;
  }
  if (field == QLatin1String("dont-use-db2"))
    return click(sec(DatabaseId::Israeli).dontUse, onOff(value));
  if (field == QLatin1String("teaser-play")) return type(m_teaserPlay);
  if (field == QLatin1String("teaser-holdoff")) return type(m_teaserHoldoff);
  if (field == QLatin1String("weeks")) return type(m_weeks);
  if (field == QLatin1String("wheel")) return type(m_wheel);
  if (field == QLatin1String("cd-drive")) {
    // A drive not in the list is added, so that setCurrentText can select it.
    if (m_cdDrive->findText(value) < 0) m_cdDrive->addItem(value);
    m_cdDrive->setCurrentText(value);
    return true;
  }
  if (field == QLatin1String("auto-teaching")) return click(m_autoTeaching, onOff(value));
  if (field == QLatin1String("remember-repertoire"))
    return click(m_rememberRepertoire, onOff(value));
  if (field == QLatin1String("trad-popups")) return click(m_tradPopups, onOff(value));
  if (field == QLatin1String("path-tooltips")) return click(m_pathTooltips, onOff(value));
  if (field == QLatin1String("show"))
    return click(value == QLatin1String("complexity") ? m_showComplexity : m_showCountries, true);
  if (field == QLatin1String("display-type"))
    return click(value == QLatin1String("screensaver") ? m_screenSaver : m_onSecondMonitor, true);
  const std::map<QString, O> boxes = {
      {QStringLiteral("show-duration"), O::ShowDuration},
      {QStringLiteral("hide-legend"), O::HideLegend},
      {QStringLiteral("high-contrast"), O::HighContrast},
      {QStringLiteral("hide-clock"), O::HideClock},
      {QStringLiteral("countries-previous"), O::CountriesForPrevious}};
  if (const auto it = boxes.find(field); it != boxes.end())
    return click(m_displayBoxes[it->second], onOff(value));
  // Clicks go through the icons, at most drag_icons::kCount times, until the wanted one is
  // current. The result is false when it is never reached, as for a number outside the icon range.
  if (field == QLatin1String("drag-icon")) {
    const int want = value.toInt();
    for (int i = 0; i < drag_icons::kCount && m_form.values().dragIcon != want; ++i)
      m_dragIcon->click();
    return m_form.values().dragIcon == want;
  }
  // An unknown field name, or a number out of range, sets nothing and returns false.
  return false;
}

}  // namespace kestra
