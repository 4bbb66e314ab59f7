#pragma once

#include <QWidget>

class QStackedWidget;

namespace kestra {

class HistogramsWidget;
class SearchBox;
class SelectorFiltersWidget;
class SelectorRowsWidget;
class Session;
class TabularViewWidget;

// The Selector's part of the main window: the search box over either the
// normal view (filter column, histograms and the 23 rows) or the tabular
// view.
class SelectorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SelectorPanel(Session& session, QWidget* parent = nullptr);

  SearchBox* searchBox() const { return m_search; }
  SelectorFiltersWidget* filters() const { return m_filters; }
  SelectorRowsWidget* rows() const { return m_rows; }
  HistogramsWidget* histograms() const { return m_histograms; }
  TabularViewWidget* tabularView() const { return m_tabular; }
  bool tabularShown() const;

 Q_SIGNALS:
  // A name in the rows was clicked: the dance's Update window opens.
  void danceClicked(int databaseIndex);

 private:
  Session& m_session;
  SearchBox* m_search;
  QStackedWidget* m_stack;
  SelectorFiltersWidget* m_filters;
  HistogramsWidget* m_histograms;
  SelectorRowsWidget* m_rows;
  TabularViewWidget* m_tabular;
};

}  // namespace kestra
