/*
 * Edits a fixed table of kRows rows, each holding a region name and its country list, over a
 * CountryHierarchy model held by value. Geometry is written in twips and converted by px. Typing
 * into a box writes straight into the model. The event filter selects a row on focus or click and
 * moves the country drop-down beside it. Picking a country appends it to the selected row through
 * addCountry. Save writes the model; closing the window discards unsaved edits.
 */
#include "maintenance/ui/CountryHierarchyWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/Session.h"
#include "core/Dialogs.h"

namespace kestra {
namespace {

// Window positions are kept in twips, 15 to a pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kLeft = 120;
constexpr int kRegionWidth = 1500;
// The countries column starts after the region column and a 60-twip gap: 120 + 1500 + 60 = 1680
// twips, or 112 pixels.
constexpr int kCountriesLeft = kLeft + kRegionWidth + 60;
constexpr int kCountriesWidth = 7815;
// The drop-down column: 1680 + 7815 + 120 = 9615 twips, or 641 pixels.
constexpr int kListLeft = kCountriesLeft + kCountriesWidth + 120;
constexpr int kListWidth = 2800;
constexpr int kRowTop = 240;
constexpr int kRowStep = 360;
constexpr int kRowHeight = 330;

QLabel* plainLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void paintBox(QLineEdit* box, const QColor& color) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, color);
  box->setPalette(pal);
}

}  // namespace

CountryHierarchyWindow::CountryHierarchyWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_hierarchy(session) {
  setObjectName(QStringLiteral("CountryHierarchyWindow"));
  setWindowTitle(QStringLiteral("Define Country Hierarchy"));
  plainLabel(this, QStringLiteral("Region"))->move(px(kLeft), 0);
  plainLabel(this, QStringLiteral("List of countries in region"))->move(px(kCountriesLeft), 0);
  for (int i = 0; i < CountryHierarchy::kRows; ++i) {
    // Row i sits at 240 + 360 * i twips; row 2 is at 960 twips, or 64 pixels.
    const int top = px(kRowTop + kRowStep * i);
    auto* region = new QLineEdit(this);
    region->setObjectName(QStringLiteral("region%1").arg(i));
    region->setGeometry(px(kLeft), top, px(kRegionWidth), px(kRowHeight));
    auto* countries = new QLineEdit(this);
    countries->setObjectName(QStringLiteral("countries%1").arg(i));
    countries->setGeometry(px(kCountriesLeft), top, px(kCountriesWidth), px(kRowHeight));
    region->installEventFilter(this);
    countries->installEventFilter(this);
    m_regions[static_cast<std::size_t>(i)] = region;
    m_countries[static_cast<std::size_t>(i)] = countries;
    connect(region, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      // Counting the parentheses before the edit warns only when typing adds one. Typing "Asia ("
      // warns once; going on to "Asia (E" keeps the same count and stays silent.
      const int before = m_hierarchy.row(i).region.count(QLatin1Char('('));
      m_hierarchy.setRegion(i, text);
      // Warned while typing; the save refuses such a name.
      if (text.count(QLatin1Char('(')) > before)
        m_session.dialogs().inform(CountryHierarchy::parenthesisWarning());
    });
    connect(countries, &QLineEdit::textEdited, this,
            [this, i](const QString& text) { m_hierarchy.setCountries(i, text); });
  }
  m_countryLabel = plainLabel(this, QStringLiteral("Add countries to list"));
  m_countryList = new QComboBox(this);
  m_countryList->setObjectName(QStringLiteral("countryList"));
  m_countryList->setGeometry(px(kListLeft), px(kRowTop), px(kListWidth), px(kRowHeight));
  connect(m_countryList, &QComboBox::activated, this,
          [this](int index) { chooseCountry(m_countryList->itemText(index)); });

  // The save button and the help text start 120 twips below the last row.
  const int below = px(kRowTop + kRowStep * CountryHierarchy::kRows + 120);
  m_save = new QPushButton(QStringLiteral("&Save Hierarchy"), this);
  m_save->setObjectName(QStringLiteral("saveHierarchy"));
  m_save->setGeometry(px(kListLeft), below, px(kListWidth), px(480));
  m_save->setAutoFillBackground(true);
  QPalette pal = m_save->palette();
  pal.setColor(QPalette::Button, QColor(255, 255, 192));
  m_save->setPalette(pal);
  connect(m_save, &QPushButton::clicked, this, [this] { m_hierarchy.save(); });

  const QStringList help = {
      QStringLiteral("To add a region, type in the region name in the first column. "),
      QStringLiteral("To add countries to a region, first click on the region name.  The selected "
                     "region line will turn white and a dropdown box will appear on the right.   "
                     "Use the drop down box to add countries to the list of countries. "),
      QStringLiteral("To delete countries from a region, simply backspace over the country you "
                     "want to remove. "),
      QStringLiteral("Regions will appear at the top of the country selector on the main screen.")};
  int top = below;
  // The help spans the region and countries columns: 1680 + 7815 - 120 = 9375 twips, or 625
  // pixels.
  const int width = px(kCountriesLeft + kCountriesWidth - kLeft);
  for (const QString& text : help) {
    QLabel* label = plainLabel(this, text);
    label->setWordWrap(true);
    // As tall as its wrapped lines.
    const int height = std::max(px(360), label->heightForWidth(width));
    label->setGeometry(px(kLeft), top, width, height);
    top += height + px(60);
  }
  // The width reaches the drop-down column's right edge plus a margin; the height ends below the
  // last help label.
  setFixedSize(px(kListLeft + kListWidth + 240), top + px(240));
}

void CountryHierarchyWindow::openCountryHierarchy() {
  // Reloads the model, so edits left from an earlier, unsaved opening are replaced.
  m_hierarchy.fill();
  m_countryList->clear();
  m_countryList->addItems(m_hierarchy.countryChoices());
  showRows();
  selectRow(0);
  show();
  raise();
  activateWindow();
}

void CountryHierarchyWindow::showRows() {
  for (int i = 0; i < CountryHierarchy::kRows; ++i) {
    m_regions[static_cast<std::size_t>(i)]->setText(m_hierarchy.row(i).region);
    m_countries[static_cast<std::size_t>(i)]->setText(m_hierarchy.row(i).countries);
  }
}

void CountryHierarchyWindow::selectRow(int row) {
  m_hierarchy.selectRow(row);
  // The selected row turns white, and the others take the window colour.
  const QColor plain = palette().color(QPalette::Window);
  for (int i = 0; i < CountryHierarchy::kRows; ++i) {
    const QColor c = i == row ? QColor(Qt::white) : plain;
    paintBox(m_regions[static_cast<std::size_t>(i)], c);
    paintBox(m_countries[static_cast<std::size_t>(i)], c);
  }
  const int top = px(kRowTop + kRowStep * row);
  m_countryList->move(px(kListLeft), top);
  // The caption sits just above the drop-down; for row 0 it is clamped to the top edge.
  m_countryLabel->move(px(kListLeft), std::max(0, top - m_countryLabel->sizeHint().height()));
}

void CountryHierarchyWindow::chooseCountry(const QString& country) {
  // The row is read first, and its box is updated only when addCountry reports a change.
  const int row = m_hierarchy.selectedRow();
  if (m_hierarchy.addCountry(country))
    m_countries[static_cast<std::size_t>(row)]->setText(m_hierarchy.row(row).countries);
}

bool CountryHierarchyWindow::eventFilter(QObject* watched, QEvent* event) {
  // Both focus-in and mouse press select a row, so tabbing and clicking both work. The event is
  // still passed on, never consumed.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < CountryHierarchy::kRows; ++i)
      if (watched == m_regions[static_cast<std::size_t>(i)] ||
          watched == m_countries[static_cast<std::size_t>(i)]) {
        if (i != m_hierarchy.selectedRow()) selectRow(i);
        break;
      }
  }
  return QWidget::eventFilter(watched, event);
}

void CountryHierarchyWindow::closeEvent(QCloseEvent* event) {
  // Unsaved edits go with the window.
  event->accept();
  // The window owner is told through closed().
  Q_EMIT closed();
}

}  // namespace kestra
