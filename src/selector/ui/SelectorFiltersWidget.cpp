/*
 * Builds the Selector's filter column and keeps its controls and the Selector's filter in step in
 * both directions. A user edit on any control reaches filterChanged, which copies every control
 * into the filter and runs Selector::applyFilters. syncFromFilter goes the other way each time the
 * Selector reports a new found count, and applyCaptions first loads the open database's captions,
 * colours and year span, then syncs. m_syncing is raised while either of those two writes the
 * controls, so that signals from their setters don't copy a half-updated state back into the
 * filter.
 */
#include "selector/ui/SelectorFiltersWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/Session.h"
#include "programming/DanceColors.h"
#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {

// Both translations use this id: filterChanged turns any checked style id not above it (and -1,
// nothing checked) into the filter's -1, and syncFromFilter turns -1 back into it.
constexpr int kAllStylesId = 0;

// Adds one radio button per (caption, id) pair to a new exclusive group, laid out in list order.
// filterChanged and syncFromFilter use only the ids, never the positions.
QButtonGroup* optionGroup(QWidget* parent, QLayout* into, const QList<QPair<QString, int>>& options) {
  auto* group = new QButtonGroup(parent);
  for (const auto& [caption, id] : options) {
    auto* b = new QRadioButton(caption, parent);
    group->addButton(b, id);
    into->addWidget(b);
  }
  return group;
}

}  // namespace

SelectorFiltersWidget::SelectorFiltersWidget(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("SelectorFilters"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto* typeBox = new QGroupBox(QStringLiteral("Type"), this);
  auto* typeGrid = new QGridLayout(typeBox);
  m_types = new QButtonGroup(this);
  auto* allTypes = new QPushButton(QStringLiteral("All Types"), typeBox);
  allTypes->setCheckable(true);
  m_types->addButton(allTypes, 0);
  typeGrid->addWidget(allTypes, 0, 0, 1, 2);
  // Types 1 to 8 fill a two-column grid below "All Types": type t goes to row 1 + (t - 1) / 2,
  // column (t - 1) % 2, so type 5 lands at row 3, column 0. applyCaptions gives them captions and
  // colours later.
  for (int t = 1; t <= 8; ++t) {
    auto* b = new QPushButton(typeBox);
    b->setCheckable(true);
    m_types->addButton(b, t);
    typeGrid->addWidget(b, 1 + (t - 1) / 2, (t - 1) % 2);
  }
  layout->addWidget(typeBox);

  auto* styleBox = new QGroupBox(QStringLiteral("Style"), this);
  auto* styleGrid = new QGridLayout(styleBox);
  m_styles = new QButtonGroup(this);
  auto* allStyles = new QRadioButton(QStringLiteral("All Styles"), styleBox);
  // A group takes -1 for "give it an id of your own": "All Styles" is 0
  // here and -1 in the filter.
  m_styles->addButton(allStyles, kAllStylesId);
  styleGrid->addWidget(allStyles, 0, 0, 1, 2);
  for (int s = 1; s <= 8; ++s) {
    auto* b = new QRadioButton(styleBox);
    m_styles->addButton(b, s);
    styleGrid->addWidget(b, 1 + (s - 1) / 2, (s - 1) % 2);
  }
  layout->addWidget(styleBox);

  auto* levels = new QGroupBox(QStringLiteral("Complexity"), this);
  auto* levelRow = new QHBoxLayout(levels);
  m_complexity = optionGroup(levels, levelRow,
                             {{QStringLiteral("All Levels"), 0}, {QStringLiteral("Easy"), 1},
                              {QStringLiteral("Medium"), 2}, {QStringLiteral("Difficult"), 3}});
  layout->addWidget(levels);

  auto* energies = new QGroupBox(QStringLiteral("Energy"), this);
  auto* energyRow = new QHBoxLayout(energies);
  // The two buttons with empty captions carry ids 4 and 5 and sit between Slow, Medium and Fast,
  // so ids here don't follow screen order. Only the id reaches the filter.
  m_energy = optionGroup(energies, energyRow,
                         {{QStringLiteral("All Energies"), 0}, {QStringLiteral("     Slow"), 1},
                          {QString(), 4}, {QStringLiteral("     Mediuum"), 2}, {QString(), 5},
                          {QStringLiteral("     Fast"), 3}});
  layout->addWidget(energies);

  auto* repertoire = new QGroupBox(QStringLiteral("Repertoire"), this);
  m_repertoireFrame = repertoire;
  auto* repGrid = new QGridLayout(repertoire);
  // Box i stands for bit i of the filter's repertoireBits. With four boxes per row, box 5 sits at
  // row 1, column 1.
  for (int i = 0; i < 8; ++i) {
    auto* box = new QCheckBox(repertoire);
    repGrid->addWidget(box, i / 4, i % 4);
    m_repertoire[static_cast<std::size_t>(i)] = box;
    connect(box, &QCheckBox::toggled, this, &SelectorFiltersWidget::filterChanged);
  }
  layout->addWidget(repertoire);

  auto* lists = new QGridLayout;
  m_countryFrame = new QLabel(QStringLiteral("Country"), this);
  m_countryFrame->setToolTip(QStringLiteral("Double-click: the Dance Hall Display shows countries or complexity"));
  // The label is watched only for a double-click, which eventFilter handles.
  m_countryFrame->installEventFilter(this);
  lists->addWidget(m_countryFrame, 0, 0);
  m_country = new QComboBox(this);
  m_country->setObjectName(QStringLiteral("countryBox"));
  lists->addWidget(m_country, 0, 1);
  lists->addWidget(new QLabel(QStringLiteral("Choreographer / Teacher"), this), 1, 0);
  m_choreographer = new QComboBox(this);
  lists->addWidget(m_choreographer, 1, 1);
  layout->addLayout(lists);

  auto* weeks = new QGridLayout;
  const char* labels[2] = {"Played < ", "Taught <"};
  // Two lines of two boxes. The box at (line, k) goes to grid column 1 + 2k, with ">" between the
  // pair, and into m_weeks at 2 * line + k. That gives the order played within, played before,
  // taught within, taught before, which syncFromFilter and filterChanged rely on. textEdited fires
  // only on typing, not on setText, so syncing the boxes doesn't run the filters.
  for (int line = 0; line < 2; ++line) {
    weeks->addWidget(new QLabel(QString::fromLatin1(labels[line]), this), line, 0);
    for (int k = 0; k < 2; ++k) {
      auto* box = new QLineEdit(this);
      box->setMaximumWidth(36);
      weeks->addWidget(box, line, 1 + 2 * k);
      m_weeks[static_cast<std::size_t>(2 * line + k)] = box;
      connect(box, &QLineEdit::textEdited, this, &SelectorFiltersWidget::filterChanged);
    }
    weeks->addWidget(new QLabel(QStringLiteral(">"), this), line, 2);
    weeks->addWidget(new QLabel(QStringLiteral("weeks ago"), this), line, 4);
  }
  layout->addLayout(weeks);

  auto* period = new QGroupBox(QStringLiteral("Time Period"), this);
  auto* periodGrid = new QGridLayout(period);
  m_yearRange = new QCheckBox(QStringLiteral("use specified range"), period);
  m_yearFrom = new QSlider(Qt::Horizontal, period);
  m_yearTo = new QSlider(Qt::Horizontal, period);
  m_yearFromLabel = new QLabel(period);
  m_yearToLabel = new QLabel(period);
  periodGrid->addWidget(m_yearRange, 0, 0, 1, 3);
  periodGrid->addWidget(new QLabel(QStringLiteral("From"), period), 1, 0);
  periodGrid->addWidget(m_yearFrom, 1, 1);
  periodGrid->addWidget(m_yearFromLabel, 1, 2);
  periodGrid->addWidget(new QLabel(QStringLiteral("To"), period), 2, 0);
  periodGrid->addWidget(m_yearTo, 2, 1);
  periodGrid->addWidget(m_yearToLabel, 2, 2);
  layout->addWidget(period);

  m_preferred = new QCheckBox(QStringLiteral("Show preferred"), this);
  m_substrings = new QCheckBox(QStringLiteral("Search using substrings"), this);
  layout->addWidget(m_preferred);
  layout->addWidget(m_substrings);

  auto* bottom = new QGridLayout;
  m_found = new QLabel(this);
  m_found->setObjectName(QStringLiteral("foundCount"));
  bottom->addWidget(new QLabel(QStringLiteral("Found:"), this), 0, 0);
  bottom->addWidget(m_found, 0, 1);
  auto* clear = new QPushButton(QStringLiteral("&Clr Selections  < ctrl >+c"), this);
  auto* superClear = new QPushButton(QStringLiteral("&Super Clear  < ctrl >+s"), this);
  m_tabularButton = new QPushButton(QStringLiteral("Tabular View"), this);
  bottom->addWidget(clear, 1, 0, 1, 2);
  bottom->addWidget(superClear, 2, 0, 1, 2);
  bottom->addWidget(m_tabularButton, 3, 0, 1, 2);
  layout->addLayout(bottom);
  layout->addStretch(1);

  Selector& selector = session.selector();
  // idClicked fires only on a user click, not on setChecked, so syncFromFilter's checks never
  // re-enter filterChanged through these groups.
  for (QButtonGroup* g : {m_types, m_styles, m_complexity, m_energy})
    connect(g, &QButtonGroup::idClicked, this, &SelectorFiltersWidget::filterChanged);
  // Both combos are watched for letter keys, handled in eventFilter.
  m_country->installEventFilter(this);
  m_choreographer->installEventFilter(this);
  // activated fires only on a user choice. setCurrentIndex, whether from letter stepping or from
  // syncFromFilter, does not emit it.
  connect(m_country, &QComboBox::activated, this, &SelectorFiltersWidget::filterChanged);
  connect(m_choreographer, &QComboBox::activated, this, &SelectorFiltersWidget::filterChanged);
  // Turning the range off first puts the sliders back to the full span, so the filter receives
  // that span along with yearRangeOn false.
  connect(m_yearRange, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) {
      m_yearFrom->setValue(m_yearFrom->minimum());
      m_yearTo->setValue(m_yearTo->maximum());
    }
    m_yearFrom->setEnabled(on);
    m_yearTo->setEnabled(on);
    filterChanged();
  });
  for (QSlider* s : {m_yearFrom, m_yearTo})
    connect(s, &QSlider::valueChanged, this, &SelectorFiltersWidget::filterChanged);
  connect(m_preferred, &QCheckBox::toggled, this, &SelectorFiltersWidget::filterChanged);
  // After the filter is written, the search text is emptied and then set back. The empty step
  // makes the second call a real change even though the text is the same, so the Selector sees the
  // text set anew under the new substring setting.
  connect(m_substrings, &QCheckBox::toggled, this, [this, &selector] {
    filterChanged();
    const QString text = selector.searchText();
    selector.setSearchText(QString());
    selector.setSearchText(text);
  });
  connect(clear, &QPushButton::clicked, &selector, &Selector::clearMajorSelections);
  connect(superClear, &QPushButton::clicked, &selector, &Selector::superClear);
  // Every foundChanged redraws the controls and the found label from the filter.
  connect(&selector, &Selector::foundChanged, this, &SelectorFiltersWidget::syncFromFilter);
  // applyCaptions ends by calling syncFromFilter, so the controls show the current filter as soon
  // as the widget is built.
  applyCaptions();
}

// Id 0 gives "All Types". An id with no button in the group gives null.
QAbstractButton* SelectorFiltersWidget::typeButton(int type) const { return m_types->button(type); }

void SelectorFiltersWidget::applyCaptions() {
  const Settings& s = m_session.settings();
  const DatabaseId db = m_session.currentDatabase();
  // The guard is needed because setRange can clamp a slider's value and emit valueChanged, which
  // would otherwise reach filterChanged mid-update.
  m_syncing = true;
  for (int t = 1; t <= 8; ++t) {
    QAbstractButton* b = m_types->button(t);
    const QString caption = s.typeCaption(db, t);
    b->setText(caption);
    // A type whose caption is empty hides its button. The style and repertoire loops below do the
    // same.
    b->setVisible(!caption.isEmpty());
    const int c = s.typeColor(db, t);
    // The background is the stored type colour, and the text is black or white as blackTextOn
    // chooses for that colour. The checked type gets a black border and bold text.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; } QPushButton:checked "
                                    "{ border: 2px solid black; font-weight: bold; }")
                         .arg(storedColor(c).name(),
                              dance_colors::blackTextOn(c) ? QStringLiteral("black")
                                                           : QStringLiteral("white")));
  }
  for (int st = 1; st <= 8; ++st) {
    const QString caption = s.styleCaption(db, st);
    m_styles->button(st)->setText(caption);
    m_styles->button(st)->setVisible(!caption.isEmpty());
  }
  for (int i = 0; i < 8; ++i) {
    const QString caption = s.repertoireCaption(db, i);
    m_repertoire[static_cast<std::size_t>(i)]->setText(caption);
    m_repertoire[static_cast<std::size_t>(i)]->setVisible(!caption.isEmpty());
  }
  for (QSlider* slider : {m_yearFrom, m_yearTo}) slider->setRange(s.yearMin(db), s.yearMax(db));
  m_syncing = false;
  // syncFromFilter raises and lowers the guard itself, then sets the controls from the filter
  // within the new ranges.
  syncFromFilter();
}

void SelectorFiltersWidget::syncFromFilter() {
  const Selector& selector = m_session.selector();
  const SelectorFilter& f = selector.filter();
  m_syncing = true;
  // A choice with no matching button leaves that group as it was.
  if (QAbstractButton* b = m_types->button(f.typeChoice)) b->setChecked(true);
  if (QAbstractButton* b = m_styles->button(f.styleChoice == -1 ? kAllStylesId : f.styleChoice))
    b->setChecked(true);
  if (QAbstractButton* b = m_complexity->button(f.complexityChoice)) b->setChecked(true);
  if (QAbstractButton* b = m_energy->button(f.energyChoice)) b->setChecked(true);
  // Box i is checked when bit i is set. For example, bits 9 (binary 1001) check boxes 0 and 3.
  for (int i = 0; i < 8; ++i)
    m_repertoire[static_cast<std::size_t>(i)]->setChecked(f.repertoireBits & (1 << i));
  // The whole list is compared: a region saved anew keeps the count.
  const QStringList countries = selector.countryEntries();
  // The combo is refilled only when the list differs, not on every found count. clear() drops the
  // current item, which setCurrentText then restores from the filter.
  if (countries != m_countryItems) {
    m_countryItems = countries;
    m_country->clear();
    m_country->addItems(countries);
  }
  // On a non-editable combo, this picks the item with that text. If there is no such item, the
  // current item stays as it is.
  m_country->setCurrentText(f.countryText);
  const QStringList choreographers = selector.choreographerEntries();
  if (choreographers != m_choreographerItems) {
    m_choreographerItems = choreographers;
    m_choreographer->clear();
    m_choreographer->addItems(choreographers);
  }
  m_choreographer->setCurrentText(f.choreographerText);
  const QString weeks[4] = {f.playedWithin, f.playedBefore, f.taughtWithin, f.taughtBefore};
  // Only a differing text is written, because setText would move the cursor to the end of a box
  // the user is typing in.
  for (int i = 0; i < 4; ++i)
    if (m_weeks[static_cast<std::size_t>(i)]->text() != weeks[i])
      m_weeks[static_cast<std::size_t>(i)]->setText(weeks[i]);
  m_yearRange->setChecked(f.yearRangeOn);
  m_yearFrom->setEnabled(f.yearRangeOn);
  m_yearTo->setEnabled(f.yearRangeOn);
  m_yearFrom->setValue(f.yearFrom);
  m_yearTo->setValue(f.yearTo);
  // The labels read back the slider, not the filter, because setValue clamps to the year span. A
  // stored 1900 with a span starting at 1950 therefore shows 1950.
  m_yearFromLabel->setText(QString::number(m_yearFrom->value()));
  m_yearToLabel->setText(QString::number(m_yearTo->value()));
  m_preferred->setChecked(f.preferredOnly);
  m_substrings->setChecked(f.substringSearch);
  m_found->setText(QString::number(selector.foundCount()));
  m_syncing = false;
}

// A double-click on the Country label toggles the second monitor's column and is swallowed.
// Single-letter key presses on the two combos step the current entry. Everything else goes to the
// base handler.
bool SelectorFiltersWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_countryFrame && event->type() == QEvent::MouseButtonDblClick) {
    m_session.secondMonitor().toggleColumn();
    return true;
  }
  auto* box = qobject_cast<QComboBox*>(watched);
  if (event->type() != QEvent::KeyPress || (box != m_country && box != m_choreographer))
    return QWidget::eventFilter(watched, event);
  // Letters step through the entries without filtering; choosing one does.
  const QString typed = static_cast<QKeyEvent*>(event)->text();
  // Only a single letter is handled here. Arrows, digits, Enter and keys without text reach the
  // combo as usual.
  if (typed.size() != 1 || !typed.at(0).isLetter()) return QWidget::eventFilter(watched, event);
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  // Selector::letterStep picks the new index from the entries, the current index and the letter.
  // Returning true stops the combo's own keyboard search from moving it a second time.
  box->setCurrentIndex(Selector::letterStep(entries, box->currentIndex(), typed.at(0)));
  return true;
}

// Copies every control into the Selector's filter in one pass, then runs applyFilters once, so
// each run sees the whole column and not only the control that changed.
void SelectorFiltersWidget::filterChanged() {
  if (m_syncing) return;
  SelectorFilter& f = m_session.selector().filter();
  // checkedId is -1 when no button in the group is checked. max turns that into 0, the "All" id of
  // each of these groups.
  f.typeChoice = std::max(0, m_types->checkedId());
  // For example, style 3 checked stores 3, while "All Styles" (0) or nothing checked (-1) stores
  // -1.
  f.styleChoice = m_styles->checkedId() > kAllStylesId ? m_styles->checkedId() : -1;
  f.complexityChoice = std::max(0, m_complexity->checkedId());
  f.energyChoice = std::max(0, m_energy->checkedId());
  // The bits are rebuilt from zero so that an unchecked box clears its bit.
  f.repertoireBits = 0;
  for (int i = 0; i < 8; ++i)
    if (m_repertoire[static_cast<std::size_t>(i)]->isChecked()) f.repertoireBits |= static_cast<std::uint8_t>(1 << i);
  // An empty combo text, such as when the list is empty, is stored as the filter's all-countries
  // value. The choreographer combo does the same below.
  f.countryText = m_country->currentText().isEmpty() ? SelectorFilter::kAllCountries : m_country->currentText();
  f.choreographerText = m_choreographer->currentText().isEmpty() ? SelectorFilter::kAllChoreographers
                                                                 : m_choreographer->currentText();
  f.playedWithin = m_weeks[0]->text();
  f.playedBefore = m_weeks[1]->text();
  f.taughtWithin = m_weeks[2]->text();
  f.taughtBefore = m_weeks[3]->text();
  f.yearRangeOn = m_yearRange->isChecked();
  f.yearFrom = m_yearFrom->value();
  f.yearTo = m_yearTo->value();
  f.preferredOnly = m_preferred->isChecked();
  // Substring mode goes through the Selector's setter rather than a filter field, and is set
  // before applyFilters so the run uses it.
  m_session.selector().setSubstringSearch(m_substrings->isChecked());
  m_session.selector().applyFilters();
}

}  // namespace kestra
