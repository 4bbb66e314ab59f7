#pragma once

#include <vector>

#include <QObject>
#include <QString>

namespace kestra {

class Session;

// The tabular view's list: the whole database in an order of its own,
// re-sorted by the column headers and edited in place, cell by cell, with
// every edit written to the database record.
class TabularList : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRows = 24;
  enum Column {
    Name, Type, Energy, Complexity, Style, Choreographer, Year, Country, Comment,
    Repertoire0  // ... Repertoire0 + 7
  };
  static constexpr int kColumns = Repertoire0 + 8;

  explicit TabularList(Session& session, QObject* parent = nullptr);

  // Opening the view: the database in its own order.
  void open();
  // A table loaded or replaced since the list was made: the list is made
  // again from it. True when it was.
  bool sync();
  const std::vector<int>& order() const { return m_order; }
  int firstRow() const { return m_first; }
  void setFirstRow(int row);
  int scrollMaximum() const { return std::max(0, static_cast<int>(m_order.size()) - kRows); }
  // The database index shown in a visible row, or -1.
  int danceAtRow(int row) const;
  const QString& label() const { return m_label; }

  // A header click while locked.
  void headerClicked(int column);
  // The search box in the tabular view.
  void search(const QString& text);

  bool editing() const { return m_editing; }
  void setEditing(bool editing);
  // A name click: locked, the dance is queued; editing, its bold flips.
  void nameClicked(int row);

  // Edits of the dance in a visible row.
  void setNumber(int row, int column, int value);  // Type, Energy, Complexity, Style, Year
  void setText(int row, int column, const QString& text);  // Choreographer, Country, Comment
  void flipRepertoire(int row, int bit);

  QString cellText(int row, int column) const;
  // The same for a dance of the database by its index.
  QString cellTextOf(int index, int column) const;
  static QString energyText(int energy);
  static QString complexityText(int complexity);

 Q_SIGNALS:
  void changed();
  // A record changed: the Selector's searchable forms follow.
  void recordEdited(int index);

 private:
  void regroupBy(int column, int modulus);
  void regroupByList(bool country);
  void setLabelCount(const QString& suffix, int count);

  Session& m_session;
  std::vector<int> m_order;
  int m_first = 0;
  bool m_editing = false;
  QString m_label;
  quint64 m_revision = 0;
};

}  // namespace kestra
