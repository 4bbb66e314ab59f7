/*
 * Builds the controls that edit one dance and keeps a working DanceRecord in step with them. The
 * constructor lays out the name, date, speed, volume, radio groups, repertoire boxes and editable
 * lists, and connects each control's user-change signal to readDate or readControls, which copy
 * the controls into m_record. setRecord goes the other way: it sets m_showing and blocks signals
 * from every child widget and every button group while it fills the controls, so the record being
 * shown is never overwritten by what is read back. setCaptions and setRecord rely on the button
 * ids the constructor assigns.
 */
#include "maintenance/ui/DanceFieldsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "db/Settings.h"
#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {

// Replaces a list's items but keeps its current text; the blocker stops clear() and addItems()
// from firing currentTextChanged into readControls, which would otherwise write an empty or
// different country, choreographer or year into the record.
void setAll(QComboBox* box, const QStringList& items) {
  const QSignalBlocker block(box);
  const QString text = box->currentText();
  box->clear();
  box->addItems(items);
  box->setCurrentText(text);
}

}  // namespace

DanceFieldsForm::DanceFieldsForm(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("Display Name:"), this));
  m_name = new QLineEdit(this);
  m_name->setObjectName(QStringLiteral("displayName"));
  QFont big = m_name->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  m_name->setFont(big);
  nameRow->addWidget(m_name, 1);
  layout->addLayout(nameRow);
  // Only typing counts: the program's own changes come under a blocker.
  connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_record.displayName = text;
    Q_EMIT displayNameEdited();
  });

  auto* dates = new QGridLayout;
  dates->addWidget(new QLabel(QStringLiteral("Last Taught:"), this), 0, 0);
  dates->addWidget(new QLabel(QStringLiteral("Month           Day            Year"), this), 0, 1, 1, 3);
  m_month = new QComboBox(this);
  m_day = new QComboBox(this);
  m_year = new QComboBox(this);
  m_year->setEditable(true);
  // List index i holds value i+1; setRecord and readDate rely on index = value - 1. The day list
  // always runs to 31, whatever the month, so readDate must cope with combinations that are no
  // date.
  for (int m = 1; m <= 12; ++m) m_month->addItem(QString::number(m));
  for (int d = 1; d <= 31; ++d) m_day->addItem(QString::number(d));
  // Only two years are listed; other years are typed, and setRecord's setCurrentText puts any year
  // into the editable text.
  m_year->addItems({QStringLiteral("1900"), QString::number(QDate::currentDate().year())});
  auto* dateBoxes = new QHBoxLayout;
  dateBoxes->addWidget(m_month);
  dateBoxes->addWidget(m_day);
  dateBoxes->addWidget(m_year);
  dateBoxes->addStretch(1);
  dates->addLayout(dateBoxes, 1, 1, 1, 3);
  dates->addWidget(new QLabel(QStringLiteral("Speed % Adjustment"), this), 2, 0);
  m_speed = new QLineEdit(QStringLiteral("0"), this);
  m_speed->setObjectName(QStringLiteral("speed"));
  dates->addWidget(m_speed, 2, 1);
  dates->addWidget(new QLabel(QStringLiteral("Volume Adjustment"), this), 3, 0);
  m_volume = new QLineEdit(QStringLiteral("-1200"), this);
  // Same bounds as the clamp in readControls, so typed text and the stored value agree.
  m_volume->setValidator(new QIntValidator(-4000, 0, m_volume));
  dates->addWidget(m_volume, 3, 1);
  dates->addWidget(new QLabel(QStringLiteral("Duration"), this), 2, 2);
  m_duration = new QLabel(QStringLiteral("0:00"), this);
  m_duration->setObjectName(QStringLiteral("duration"));
  dates->addWidget(m_duration, 2, 3);
  layout->addLayout(dates);
  // Month and day are fixed lists, so an index change is enough; the year is editable, so its text
  // is watched and every keystroke re-reads the date.
  for (QComboBox* box : {m_month, m_day})
    connect(box, &QComboBox::currentIndexChanged, this, &DanceFieldsForm::readDate);
  connect(m_year, &QComboBox::currentTextChanged, this, &DanceFieldsForm::readDate);
  // Speed and volume are read only on Enter or loss of focus, so half-typed numbers are not
  // stored.
  connect(m_speed, &QLineEdit::editingFinished, this, &DanceFieldsForm::readControls);
  connect(m_volume, &QLineEdit::editingFinished, this, &DanceFieldsForm::readControls);

  auto* groups = new QGridLayout;
  QStringList eight;
  for (int i = 1; i <= 8; ++i) eight << QString::number(i);
  // groupBox gives ids from firstId upwards; with 8 captions in 2 columns the rows come to 4, so
  // buttons 1 to 4 fill column 0 and 5 to 8 column 1.
  groups->addWidget(m_categoryGroups[0] = groupBox(QStringLiteral("Type"), m_types, eight, 1, 2), 0, 0, 2, 1);
  groups->addWidget(m_categoryGroups[1] = groupBox(QStringLiteral("Style"), m_styles, eight + QStringList{QStringLiteral("None")}, 1, 2), 0, 1, 2, 1);
  // The ninth Style button, "None", would have id 9; it is moved to 0 so that a record with no
  // style checks it.
  m_styles->setId(m_styles->buttons().last(), 0);
  groups->addWidget(m_categoryGroups[2] = groupBox(QStringLiteral("Complexity"), m_complexity,
                                                  {QStringLiteral("Easy"), QStringLiteral("Medium"),
                                                   QStringLiteral("Difficult")},
                                                  1, 1),
                    0, 2);
  groups->addWidget(m_categoryGroups[3] = groupBox(QStringLiteral("Energy"), m_energy,
                                                  {QStringLiteral("      Slow"), QString(),
                                                   QStringLiteral("      Medium"), QString(),
                                                   QStringLiteral("      Fast")},
                                                  1, 1),
                    1, 2);
  // Slow 1, between 4, Medium 2, between 5, Fast 3.
  const QList<QAbstractButton*> energy = m_energy->buttons();
  const int energyIds[5] = {1, 4, 2, 5, 3};
  // Relies on buttons() listing them in the order groupBox added them, top to bottom.
  for (int i = 0; i < 5; ++i) m_energy->setId(energy[i], energyIds[i]);
  // Not kept in m_categoryGroups, so setCategoryGroupsVisible leaves it and the repertoire box
  // showing.
  groups->addWidget(groupBox(QStringLiteral("Mark as Preferred"), m_preferred,
                             {QStringLiteral("Yes Make Bold"), QStringLiteral("No Don't Bold")}, 0, 1),
                    2, 2);
  // groupBox numbered Yes 0 and No 1; swapping makes Yes match a record's preferred value of 1.
  m_preferred->setId(m_preferred->buttons()[0], 1);
  m_preferred->setId(m_preferred->buttons()[1], 0);

  auto* repertoire = new QGroupBox(QStringLiteral("Repertoire"), this);
  auto* repLayout = new QGridLayout(repertoire);
  for (int i = 0; i < 8; ++i) {
    auto* box = new QCheckBox(repertoire);
    box->setObjectName(QStringLiteral("repertoire%1").arg(i));
    // Two per row: box i goes to row i/2, column i%2, so boxes 0 and 1 share the top row; box i is
    // bit i of the mask.
    repLayout->addWidget(box, i / 2, i % 2);
    m_repertoire[static_cast<std::size_t>(i)] = box;
    connect(box, &QCheckBox::toggled, this, &DanceFieldsForm::readControls);
  }
  groups->addWidget(repertoire, 2, 0, 1, 2);
  layout->addLayout(groups);

  auto* texts = new QGridLayout;
  // Editable lists with NoInsert: typed text is not added as an item, and each text change,
  // keystrokes included, calls readControls.
  const auto combo = [this](const QString& name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    connect(box, &QComboBox::currentTextChanged, this, &DanceFieldsForm::readControls);
    return box;
  };
  texts->addWidget(new QLabel(QStringLiteral("Country  "), this), 0, 0);
  texts->addWidget(m_country = combo(QStringLiteral("country")), 0, 1);
  texts->addWidget(new QLabel(QStringLiteral("Choreographer / Teacher"), this), 1, 0);
  texts->addWidget(m_choreographer = combo(QStringLiteral("choreographer")), 1, 1);
  texts->addWidget(new QLabel(QStringLiteral("Year released"), this), 2, 0);
  texts->addWidget(m_released = combo(QStringLiteral("yearReleased")), 2, 1);
  // Same bounds as the clamp on yearReleased in readControls.
  m_released->setValidator(new QIntValidator(0, 16000, m_released));
  texts->addWidget(new QLabel(QStringLiteral("Comment:"), this), 3, 0);
  m_comment = new QLineEdit(this);
  m_comment->setObjectName(QStringLiteral("comment"));
  connect(m_comment, &QLineEdit::textEdited, this, &DanceFieldsForm::readControls);
  texts->addWidget(m_comment, 3, 1);
  layout->addLayout(texts);

  // idClicked fires only for clicks, not for setChecked, so setRecord's check lambda never
  // triggers a read.
  for (QButtonGroup* g : {m_types, m_styles, m_complexity, m_energy, m_preferred})
    connect(g, &QButtonGroup::idClicked, this, &DanceFieldsForm::readControls);
}

// Lays captions out column by column: rows = captions rounded up over columns, so 9 captions in 2
// columns make 5 rows and captions 5 to 8 sit in column 1. The group is parented to the box and
// written through the reference, so the caller's member is set before it is used.
QWidget* DanceFieldsForm::groupBox(const QString& title, QButtonGroup*& group,
                                   const QStringList& captions, int firstId, int columns) {
  auto* box = new QGroupBox(title, this);
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(1);
  group = new QButtonGroup(box);
  const int rows = static_cast<int>((captions.size() + columns - 1) / columns);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    group->addButton(b, firstId + i);
    grid->addWidget(b, i % rows, i / rows);
  }
  return box;
}

// Expects type and style buttons with ids 1 to 8 (Style "None", id 0, keeps its text); repertoire
// boxes are indexed 0 to 7, hence t - 1. Each type button gets a style sheet built from that
// type's colour.
void DanceFieldsForm::setCaptions(const Settings& settings, DatabaseId db) {
  for (int t = 1; t <= 8; ++t) {
    QAbstractButton* b = m_types->button(t);
    b->setText(settings.typeCaption(db, t));
    b->setStyleSheet(readableOnStyle(settings.typeColor(db, t)));
    m_styles->button(t)->setText(settings.styleCaption(db, t));
    m_repertoire[static_cast<std::size_t>(t - 1)]->setText(settings.repertoireCaption(db, t - 1));
  }
}

void DanceFieldsForm::setChoices(const QStringList& countries, const QStringList& choreographers,
                                 const QStringList& years) {
  setAll(m_country, countries);
  setAll(m_choreographer, choreographers);
  setAll(m_released, years);
}

// m_showing makes readDate and readControls return at once; the blockers additionally silence
// every child widget and the five button groups, which are not widgets and so not found by
// findChildren. The blockers are released when the vector is destroyed at the end of the function.
void DanceFieldsForm::setRecord(const DanceRecord& r) {
  m_showing = true;
  m_record = r;
  const QList<QWidget*> all = findChildren<QWidget*>();
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QObject* o : all) blockers.push_back(std::make_unique<QSignalBlocker>(o));
  for (QButtonGroup* g : {m_types, m_styles, m_complexity, m_energy, m_preferred})
    blockers.push_back(std::make_unique<QSignalBlocker>(g));
  m_name->setText(r.displayName);
  m_name->setToolTip(r.fileName);
  // A record without a valid date shows month 1, day 1, year 1900, all of which the lists hold.
  const QDate taught = r.lastTaught.day.isValid() ? r.lastTaught.day : QDate(1900, 1, 1);
  m_month->setCurrentIndex(taught.month() - 1);
  m_day->setCurrentIndex(taught.day() - 1);
  m_year->setCurrentText(QString::number(taught.year()));
  // Stored as a factor, shown as a percent: 1.05 shows "5", 0.9 shows "-10"; 'g' with 4 keeps at
  // most 4 significant digits.
  m_speed->setText(QString::number((r.speedFactor - 1) * 100, 'g', 4));
  m_volume->setText(QString::number(r.volume));
  // An exclusive group will not let its checked button be unchecked, so exclusivity is dropped
  // while all are cleared. An id with no button (0 for type, complexity or energy) leaves the
  // group with nothing checked.
  const auto check = [](QButtonGroup* g, int id) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
    if (QAbstractButton* b = g->button(id)) b->setChecked(true);
  };
  check(m_types, r.danceType);
  check(m_styles, r.style);
  check(m_complexity, r.complexity);
  check(m_energy, r.energy);
  // Any value other than 1 checks "No".
  check(m_preferred, r.preferred == 1 ? 1 : 0);
  for (int i = 0; i < 8; ++i)
    m_repertoire[static_cast<std::size_t>(i)]->setChecked(r.repertoireMask & (1 << i));
  m_country->setCurrentText(r.country);
  m_choreographer->setCurrentText(r.choreographer);
  // A year of 0 shows as an empty box.
  m_released->setCurrentText(r.yearReleased ? QString::number(r.yearReleased) : QString());
  m_comment->setText(r.comment);
  m_showing = false;
}

// The blockers keep readDate from running; the record's date is set directly instead.
void DanceFieldsForm::showTaught(const QDate& date) {
  const QSignalBlocker m(m_month), d(m_day), y(m_year);
  m_month->setCurrentIndex(date.month() - 1);
  m_day->setCurrentIndex(date.day() - 1);
  m_year->setCurrentText(QString::number(date.year()));
  m_record.lastTaught = DateStamp(date);
}

// Reads the boxes as they stand: boxes 0 and 3 checked give 1 + 8 = 9.
std::uint8_t DanceFieldsForm::repertoireMask() const {
  std::uint8_t mask = 0;
  for (int i = 0; i < 8; ++i)
    if (m_repertoire[static_cast<std::size_t>(i)]->isChecked()) mask |= static_cast<std::uint8_t>(1 << i);
  return mask;
}

void DanceFieldsForm::setDurationText(const QString& text) { m_duration->setText(text); }

// Sets box and record together without a displayNameEdited signal.
void DanceFieldsForm::setDisplayName(const QString& name) {
  const QSignalBlocker block(m_name);
  m_name->setText(name);
  m_record.displayName = name;
}

void DanceFieldsForm::setCategoryGroupsVisible(bool visible) {
  for (QWidget* w : m_categoryGroups) w->setVisible(visible);
}

void DanceFieldsForm::readDate() {
  if (m_showing) return;
  // A year text that is not a number gives 0, which makes no valid date; month 2 with day 31 is
  // likewise no date.
  const QDate d(m_year->currentText().toInt(), m_month->currentIndex() + 1, m_day->currentIndex() + 1);
  // A combination that is no date means today.
  m_record.lastTaught = DateStamp(d.isValid() ? d : QDate::currentDate());
}

// Re-reads every field, not only the one that changed, so the record always matches all the
// controls.
void DanceFieldsForm::readControls() {
  if (m_showing) return;
  DanceRecord& r = m_record;
  bool ok = false;
  const double percent = m_speed->text().toDouble(&ok);
  // Speed text is a percent clamped to -19.8..20: "25" gives 1.20, text that is not a number gives
  // 0 and so 1.0.
  r.speedFactor = 1 + std::clamp(ok ? percent : 0.0, -19.8, 20.0) / 100;
  r.volume = static_cast<std::int16_t>(std::clamp(m_volume->text().toInt(), -4000, 0));
  // checkedId() is -1 when nothing is checked; max turns that into 0.
  r.danceType = static_cast<std::uint8_t>(std::max(0, m_types->checkedId()));
  r.style = static_cast<std::uint8_t>(std::max(0, m_styles->checkedId()));
  r.complexity = static_cast<std::uint8_t>(std::max(0, m_complexity->checkedId()));
  r.energy = static_cast<std::uint8_t>(std::max(0, m_energy->checkedId()));
  r.preferred = m_preferred->checkedId() == 1 ? 1 : 0;
  std::uint8_t mask = 0;
  for (int i = 0; i < 8; ++i)
    if (m_repertoire[static_cast<std::size_t>(i)]->isChecked()) mask |= static_cast<std::uint8_t>(1 << i);
  r.repertoireMask = mask;
  r.country = m_country->currentText();
  r.choreographer = m_choreographer->currentText();
  // An empty or non-numeric year gives 0, the value setRecord shows as an empty box.
  r.yearReleased = static_cast<std::int16_t>(std::clamp(m_released->currentText().toInt(), 0, 16000));
  r.comment = m_comment->text();
}

}  // namespace kestra
