#include "selector/ui/SelectorPanel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/Session.h"
#include "selector/ui/HistogramsWidget.h"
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
  auto* columns = new QHBoxLayout(normal);
  columns->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  m_filters = new SelectorFiltersWidget(session, normal);
  m_histograms = new HistogramsWidget(session, normal);
  left->addWidget(m_filters, 1);
  left->addWidget(m_histograms);
  columns->addLayout(left);
  m_rows = new SelectorRowsWidget(session, normal);
  columns->addWidget(m_rows, 1);
  m_tabular = new TabularViewWidget(session, m_stack);
  // The table takes the room the normal view has; its wide columns scroll
  // instead of pushing the Program and Holder aside.
  m_tabular->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  m_stack->addWidget(normal);
  m_stack->addWidget(m_tabular);
  layout->addWidget(m_stack, 1);

  connect(m_filters->tabularButton(), &QPushButton::clicked, &selector,
          [&selector] { selector.setTabularView(true); });
  connect(m_tabular->normalViewButton(), &QPushButton::clicked, &selector,
          [&selector] { selector.setTabularView(false); });
  connect(&selector, &Selector::viewChanged, m_stack,
          [this](bool tabular) { m_stack->setCurrentIndex(tabular ? 1 : 0); });
  connect(m_tabular, &TabularViewWidget::editorOpenChanged, m_search,
          [this](bool open) { m_search->setEnabled(!open); });
  connect(m_rows, &SelectorRowsWidget::danceClicked, this, &SelectorPanel::danceClicked);
}

bool SelectorPanel::tabularShown() const { return m_stack->currentIndex() == 1; }

}  // namespace kestra
