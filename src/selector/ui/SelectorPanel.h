#pragma once

#include <QWidget>

class QStackedWidget;

namespace kestra {

class FavoritesBubble;
class FavoritesPenguin;
class HistogramsWidget;
class HoverStrip;
class RemoveFavoritesFrame;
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
  HoverStrip* hoverStrip() const { return m_hover; }
  FavoritesPenguin* penguin() const { return m_penguin; }
  FavoritesBubble* bubble() const { return m_bubble; }
  RemoveFavoritesFrame* removeFavorites() const { return m_removeFavorites; }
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
  HoverStrip* m_hover;
  FavoritesPenguin* m_penguin;
  FavoritesBubble* m_bubble;
  RemoveFavoritesFrame* m_removeFavorites;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeFavorites();
};

}  // namespace kestra
