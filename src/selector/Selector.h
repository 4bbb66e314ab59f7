#pragma once

#include <functional>
#include <vector>

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include "selector/Histograms.h"
#include "selector/SelectorFilter.h"
#include "selector/TabularList.h"

namespace kestra {

class Session;
struct DanceRecord;

// The Selector: the filters over the database, the found list they leave,
// the search box's name and substring searches, the 23 rows shown from a
// scroll offset, click-to-queue and the histograms. The found list holds
// indices into the database, in its order.
class Selector : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRows = 23;

  explicit Selector(Session& session, QObject* parent = nullptr);

  SelectorFilter& filter() { return m_filter; }
  const SelectorFilter& filter() const { return m_filter; }
  // Rebuilds the found list from the filter (every filter change calls it);
  // in favorites mode from the current programmer's favorites.
  void applyFilters();
  // The favorites mode's found list: each name of the sorted list that is
  // a dance of the table and passes the filters ("Show preferred" aside),
  // in the list's order.
  void showFavorites(const QStringList& sortedNames);
  // "Search using substrings": the filter and the stored setting together.
  void setSubstringSearch(bool on);
  // While set (captions being loaded) filtering does nothing.
  void setSuspended(bool suspended) { m_suspended = suspended; }
  // After an edit of a record: the searchable forms are made again.
  void invalidateCaches() { m_cacheValid = false; }
  // One record changed alone (its fields, or its name by the rename that
  // moved the table's revision from `revisionBefore`): only its searchable
  // forms are made again, so that an edit costs no pass over the table.
  void recordChanged(int index, quint64 revisionBefore);
  // After such changes: the filters run again and an open tabular view
  // shows them; the keys stay where they are.
  void followRecordEdits();
  // After the table was loaded or replaced (Ctrl+D, a restore), or dances
  // were inserted, removed, sorted or renamed: everything kept from the old
  // table goes, the filters run again and an open tabular view shows the
  // new table. An add from another window keeps the keys where they are
  // (returnFocus false).
  void followDatabase(bool returnFocus = true);
  // True while the found list still matches the table's order and names;
  // after an insert, remove, sort or rename it holds indices of the old
  // table until followDatabase rebuilds it, and rows show nothing.
  bool foundListCurrent() const;

  const QString& searchText() const { return m_searchText; }
  // The search box's text; a change runs the search.
  void setSearchText(const QString& text);
  bool tabularView() const { return m_tabular; }
  // "Tabular View" and "&Normal View"; going back runs the filters again.
  void setTabularView(bool tabular);
  TabularList& tabular() { return m_tabularList; }
  // The "Duplicate Warning" menu entry: the rows are redrawn at once.
  void setDuplicateWarning(bool on);

  const std::vector<int>& found() const { return m_found; }
  int foundCount() const { return static_cast<int>(m_found.size()); }

  // The rows: row i shows found entry offset + 1 + i.
  int offset() const { return m_offset; }
  void setOffset(int offset);
  bool scrollBarShown() const { return foundCount() > kRows; }
  int scrollMaximum() const { return std::max(-1, foundCount() - 2); }
  // The database index a row shows, or -1.
  int danceAtRow(int row) const;
  // Whether a row is drawn struck through ("Duplicate Warning").
  bool rowStruck(int row) const;
  void pageUp();
  void pageDown();
  // A mouse-wheel notch over the rows (+1 down, -1 up).
  void wheel(int upDown);

  void clearMajorSelections();
  void superClear();

  // What the Update window puts back when it closes: the filters, the
  // search text and the scroll position.
  struct SavedState {
    SelectorFilter filter;
    QString searchText;
    int offset = -1;
  };
  SavedState savedState() const { return {m_filter, m_searchText, m_offset}; }
  void restoreState(const SavedState& state);

  // Histograms.
  Histograms& histograms() { return m_histograms; }
  void countPlayed(const QString& name);
  Histograms::Counts bars() const;

  // A left press on a row's action box: queue the dance (Shift: to play next).
  void actionBoxLeft(int row, bool shift);
  // A right press on a row's action box while nothing plays: a snippet of
  // the dance plays (and its length is kept); on release the player goes
  // back to what it had loaded, where it was.
  void snippetStart(int row);
  void snippetEnd();
  // Enter in the search box; any other key forgets the dances Enter queued.
  void enterPressed(bool shift);
  void otherKeyTyped() { m_enterQueued.clear(); }

  // The list boxes' entries.
  QStringList countryEntries() const;
  QStringList choreographerEntries() const;
  // A letter typed in one of those list boxes: the first entry starting
  // with that letter or a later one; the same letter again steps through
  // the entries with that letter, wrapping round. Returns the new index.
  static int letterStep(const QStringList& entries, int current, QChar letter);

  // The search's binary search over the found list: the first found entry
  // (0-based) whose folded prefix does not sort before `text`.
  int prefixPosition(const QString& text);

  void setToday(std::function<QDate()> today) { m_today = std::move(today); }

 Q_SIGNALS:
  void foundChanged();
  void viewChanged(bool tabular);
  void rowsChanged();
  void searchTextChanged(const QString& text);
  void focusSearchRequested();
  void histogramsChanged();

 private:
  enum class Mode { Name, Comment, NameOrComment, Wildcard };
  void ensureCaches();
  // The searchable forms of record i.
  void makeForms(std::size_t i, const DanceRecord& r);
  void substringSearch(Mode mode, const QString& pattern, const QString& head = QString());
  void positionAt(const QString& text);
  void tabularEnter(const QString& text, const QString& withoutLead);
  void showFromTop();
  void searchChanged();
  // The week boxes as day numbers.
  struct WeekRange {
    double playedFrom, playedTo, taughtFrom, taughtTo;
  };
  WeekRange weekRange() const;
  bool passes(int index, const WeekRange& weeks, bool applyPreferred = true) const;
  // The found list is in place: the rows show it from the top.
  void foundListBuilt();
  QDate today() const { return m_today ? m_today() : QDate::currentDate(); }

  Session& m_session;
  SelectorFilter m_filter;
  std::vector<int> m_found;
  quint64 m_foundRevision = 0;
  int m_offset = -1;
  QString m_searchText;
  bool m_tabular = false;
  bool m_suspended = false;
  bool m_narrowed = false;
  bool m_keepFocus = false;
  QStringList m_enterQueued;
  bool m_snippetPlaying = false;
  QString m_snippetReturnPath;
  double m_snippetReturnFraction = 0;
  Histograms m_histograms;
  TabularList m_tabularList;
  std::function<QDate()> m_today;

  // Searchable forms, one per record.
  bool m_cacheValid = false;
  quint64 m_cacheRevision = 0;
  std::vector<QString> m_foldedNames, m_upperNames, m_upperComments;
  std::vector<QString> m_lowerCountries, m_lowerChoreographers;
};

}  // namespace kestra
