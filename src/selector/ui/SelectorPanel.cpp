/*
 * Builds the Selector's panel: the search box above a two-page stack. Page 0 is the normal view,
 * with the filter column, histograms and favourites penguin on the left, the rows on the right and
 * the hover strip below. Page 1 is the tabular view. The view buttons only set the Selector's
 * tabular flag, and the stack follows the Selector's viewChanged signal, so the Selector's state
 * decides the page. The favourites bubble and remove list are placed by hand over the layout;
 * placeFavorites moves them on every resize and every favourites change.
 */
#include "selector/ui/SelectorPanel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/Session.h"
#include "selector/ui/FavoritesWidgets.h"
#include "selector/ui/HistogramsWidget.h"
#include "selector/ui/HoverStrip.h"
#include "selector/ui/SearchBox.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "selector/ui/TabularViewWidget.h"

namespace kestra {

SelectorPanel::SelectorPanel(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("SelectorPanel"));
  Selector& selector = session.selector();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_search = new SearchBox(selector, this);
  layout->addWidget(m_search);

  m_stack = new QStackedWidget(this);
  auto* normal = new QWidget(m_stack);
  auto* normalLayout = new QVBoxLayout(normal);
  normalLayout->setContentsMargins(0, 0, 0, 0);
  auto* columns = new QHBoxLayout;
  normalLayout->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  m_filters = new SelectorFiltersWidget(session, normal);
  m_histograms = new HistogramsWidget(session, normal);
  left->addWidget(m_filters, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_histograms, 1);
  m_penguin = new FavoritesPenguin(session.favorites(), normal);
  bottom->addWidget(m_penguin, 0, Qt::AlignBottom);
  left->addLayout(bottom);
  columns->addLayout(left);
  m_rows = new SelectorRowsWidget(session, normal);
  columns->addWidget(m_rows, 1);
  m_hover = new HoverStrip(session, this);
  normalLayout->addWidget(m_hover);
  m_tabular = new TabularViewWidget(session, m_stack);
  // The table takes the room the normal view has; its wide columns scroll
  // instead of pushing the Program and Holder aside.
  m_tabular->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  m_stack->addWidget(normal);
  m_stack->addWidget(m_tabular);
  layout->addWidget(m_stack, 1);
  // The bubble and the remove list stand over the rows, beside the penguin.
  m_bubble = new FavoritesBubble(session.favorites(), this);
  m_removeFavorites = new RemoveFavoritesFrame(session.favorites(), this);
  acceptFavoriteDrops(m_filters->repertoireFrame(), session.favorites());
  connect(&session.favorites(), &Favorites::changed, this, &SelectorPanel::placeFavorites);
  // A row without a dance gives index -1, which clears the hover text.
  connect(m_rows, &SelectorRowsWidget::pointerOverRow, this, [this](int row) {
    const int i = m_session.selector().danceAtRow(row);
    m_hover->showHoverInfo(i >= 0 ? m_session.database().at(i).displayName : QString());
  });

  connect(m_filters->tabularButton(), &QPushButton::clicked, &selector,
          [&selector] { selector.setTabularView(true); });
  connect(m_tabular->normalViewButton(), &QPushButton::clicked, &selector,
          [&selector] { selector.setTabularView(false); });
  connect(&selector, &Selector::viewChanged, m_stack,
          [this](bool tabular) { m_stack->setCurrentIndex(tabular ? 1 : 0); });
  // The search box is disabled while the table's editor is open.
  connect(m_tabular, &TabularViewWidget::editorOpenChanged, m_search,
          [this](bool open) { m_search->setEnabled(!open); });
  connect(m_rows, &SelectorRowsWidget::danceClicked, this, &SelectorPanel::danceClicked);
}

// This depends on the tabular page having been added to the stack second.
bool SelectorPanel::tabularShown() const { return m_stack->currentIndex() == 1; }

void SelectorPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFavorites();
}

// The anchor is 4 pixels right of the penguin's right edge, level with its top, in panel
// coordinates. inside clamps x so a widget of width w stays within [0, width - w], or at 0 if it
// is wider than the panel. For example, with a panel 800 wide, a bubble 200 wide and an anchor at
// x 700, x becomes 600.
void SelectorPanel::placeFavorites() {
  // Beside the penguin, kept inside the panel (the bubble then stands over
  // the rows' empty end).
  const QPoint penguin = m_penguin->mapTo(this, QPoint(m_penguin->width() + 4, 0));
  const auto inside = [this](int x, int w) { return std::max(0, std::min(x, width() - w)); };
  const int x = inside(penguin.x(), m_bubble->width());
  // Where there is no room beside it, the bubble stands above the penguin.
  const int bottom = x < penguin.x() ? penguin.y() - 2 : penguin.y() + m_penguin->height();
  m_bubble->move(x, std::max(0, bottom - m_bubble->height()));
  m_bubble->raise();
  // The remove list's bottom lines up with the penguin's bottom. It is raised only while shown;
  // the bubble is raised every time.
  m_removeFavorites->move(inside(penguin.x(), m_removeFavorites->width()),
                          std::max(0, penguin.y() - m_removeFavorites->height() + m_penguin->height()));
  if (m_removeFavorites->isVisible()) m_removeFavorites->raise();
}

}  // namespace kestra
