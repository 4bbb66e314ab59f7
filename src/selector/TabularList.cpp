/*
 * Keeps the tabular view's row order, a list of database indices in m_order, and the index of the
 * top row in m_first. Each order is checked against the table's revision, and sync rebuilds it in
 * table order once the table has changed. Header clicks regroup or re-sort that order. search
 * either puts matches first or scrolls to a name. Row edits change the record, then emit
 * recordEdited and changed. Every edit method first calls sync and does nothing if the table
 * changed, because its row then referred to an order that is gone.
 */
#include "selector/TabularList.h"

#include <algorithm>

#include "app/Session.h"
#include "programming/DanceColors.h"

namespace kestra {

TabularList::TabularList(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

void TabularList::setLabelCount(const QString& suffix, int count) {
  m_label = QString::number(count) + suffix;
}

void TabularList::open() {
  const int n = m_session.database().count();
  m_order.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) m_order[static_cast<std::size_t>(i)] = i;
  m_first = 0;
  m_revision = m_session.database().revision();
  setLabelCount(QStringLiteral(" Dances"), n);
  Q_EMIT changed();
}

// Returns true only when it had to rebuild. Callers holding a row number treat that as a stale
// click.
bool TabularList::sync() {
  if (m_revision == m_session.database().revision()) return false;
  open();
  return true;
}

void TabularList::setFirstRow(int row) {
  sync();
  m_first = std::clamp(row, 0, scrollMaximum());
  Q_EMIT changed();
}

int TabularList::danceAtRow(int row) const {
  // The order can hold indices of a smaller table until sync runs, so an index past the current
  // count also yields -1.
  const int k = m_first + row;
  if (row < 0 || row >= kRows || k >= static_cast<int>(m_order.size())) return -1;
  const int i = m_order[static_cast<std::size_t>(k)];
  return i < m_session.database().count() ? i : -1;
}

QString TabularList::energyText(int energy) {
  static const char* names[] = {"", "Slow", "Medium", "Fast", "Med-Slow", "Med-Fast"};
  return energy >= 0 && energy <= 5 ? QString::fromLatin1(names[energy]) : QString();
}

QString TabularList::complexityText(int complexity) {
  static const char* names[] = {"", "Easy", "Medium", "Difficult"};
  return complexity >= 0 && complexity <= 3 ? QString::fromLatin1(names[complexity]) : QString();
}

QString TabularList::cellText(int row, int column) const {
  const int i = danceAtRow(row);
  return i < 0 ? QString() : cellTextOf(i, column);
}

QString TabularList::cellTextOf(int i, int column) const {
  if (i < 0 || i >= m_session.database().count()) return {};
  const DanceRecord& d = m_session.database().at(i);
  const Settings& s = m_session.settings();
  const DatabaseId db = m_session.currentDatabase();
  switch (column) {
    case Name: return d.displayName;
    case Type: return s.typeCaption(db, d.danceType);
    case Energy: return energyText(d.energy);
    case Complexity: return complexityText(d.complexity);
    case Style: return s.styleCaption(db, d.style);
    case Choreographer: return d.choreographer;
    case Year: return d.yearReleased > 0 ? QString::number(d.yearReleased) : QString();
    case Country: return d.country;
    case Comment: return d.comment;
    // Any other column is a repertoire bit: column Repertoire0 + 2 shows "X" when bit 2 of the
    // mask is set.
    default:
      return (d.repertoireMask >> (column - Repertoire0)) & 1 ? QStringLiteral("X") : QString();
  }
}

void TabularList::regroupBy(int column, int modulus) {
  const DanceDatabase& db = m_session.database();
  const auto value = [&](int i) {
    const DanceRecord& d = db.at(i);
    switch (column) {
      case Type: return static_cast<int>(d.danceType);
      case Energy: return static_cast<int>(d.energy);
      case Complexity: return static_cast<int>(d.complexity);
      default: return static_cast<int>(d.style);
    }
  };
  const int top = danceAtRow(0);
  // The value at the top row decides the grouping; with no top row it counts as 0.
  const int c = top >= 0 ? value(top) : 0;
  // Each click brings the next value to the top: (c+1) mod M, (c+2) mod M ...
  const auto rank = [&](int i) {
    const int v = value(i);
    if (v < 0 || v >= modulus) return modulus + 1;
    // With M = 6 and top value c = 2, value 3 ranks 0, 4 ranks 1, 0 ranks 3 and 2 ranks 5, so each
    // click moves the next value up. Values outside 0..M-1 rank M + 1 and go last; the stable sort
    // keeps the earlier order within each group.
    return ((v - c - 1) % modulus + modulus) % modulus;
  };
  std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return rank(a) < rank(b); });
}

void TabularList::regroupByList(bool country) {
  const DanceDatabase& db = m_session.database();
  const ChoiceList& list =
      country ? m_session.choiceLists().countries : m_session.choiceLists().choreographers;
  QStringList entries = list.items();
  entries.sort(Qt::CaseInsensitive);
  QHash<QString, int> rankOf;
  for (const QString& e : entries) {
    const QString key = e.toCaseFolded();
    // Ranks follow the case-insensitive sort, one per case-folded entry; a repeat keeps its first
    // rank.
    if (!rankOf.contains(key)) rankOf.insert(key, static_cast<int>(rankOf.size()));
  }
  const int unknown = static_cast<int>(rankOf.size());
  const auto rank = [&](int i) {
    const QString& text = country ? db.at(i).country : db.at(i).choreographer;
    if (text.isEmpty()) return unknown + 1;  // no choreographer (country): last
    // A text that is not in the list ranks after every listed entry but before the empty ones.
    return rankOf.value(text.toCaseFolded(), unknown);
  };
  std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return rank(a) < rank(b); });
}

void TabularList::headerClicked(int column) {
  sync();
  // While editing, or with an empty order, header clicks are ignored.
  if (m_editing || m_order.empty()) return;
  const DanceDatabase& db = m_session.database();
  const int n = static_cast<int>(m_order.size());
  switch (column) {
    case Name:
      // Toggles between table order and its reverse, deciding by whether index 0 is first; a
      // regrouped order that happens to start with 0 is reversed.
      if (m_order.front() == 0) {
        for (int i = 0; i < n; ++i) m_order[static_cast<std::size_t>(i)] = n - 1 - i;
      } else {
        for (int i = 0; i < n; ++i) m_order[static_cast<std::size_t>(i)] = i;
      }
      break;
    case Type:
    case Style:
      regroupBy(column, 9);
      setLabelCount(QStringLiteral(" Dances"), n);
      break;
    case Energy:
      regroupBy(column, 6);
      break;
    case Complexity:
      regroupBy(column, 4);
      break;
    case Choreographer:
      regroupByList(false);
      break;
    case Country:
      regroupByList(true);
      break;
    case Year: {
      // Compares the first and last years: if they rise, the sort becomes descending, otherwise
      // ascending.
      const bool rising = db.at(m_order.front()).yearReleased < db.at(m_order.back()).yearReleased;
      std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return rising ? db.at(a).yearReleased > db.at(b).yearReleased
                      : db.at(a).yearReleased < db.at(b).yearReleased;
      });
      break;
    }
    case Comment:
      // Comment clicks return before the top row is reset and before any signal.
      return;
    default: {
      // A repertoire: first the dances in none, then repertoire i, i+1 ... i-1.
      const int first = column - Repertoire0;
      const auto rank = [&](int i) {
        const int mask = db.at(i).repertoireMask;
        if (mask == 0) return 0;
        for (int k = 0; k < 8; ++k)
          if (mask & (1 << ((first + k) % 8))) return k + 1;
        return 9;
      };
      std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return rank(a) < rank(b); });
      setLabelCount(QStringLiteral(" Dances"), n);
      break;
    }
  }
  m_first = 0;
  Q_EMIT changed();
}

void TabularList::search(const QString& text) {
  m_revision = m_session.database().revision();  // the list is made again here
  const DanceDatabase& db = m_session.database();
  const int n = db.count();
  // Needs more than three characters, so "*AB" positions by name instead of filtering.
  if (text.size() > 3 && (text.startsWith(QLatin1Char('*')) || text.startsWith(QLatin1Char('?')))) {
    const QString p = text.mid(1).toUpper();
    const bool byName = text.startsWith(QLatin1Char('*'));
    std::vector<int> hits, rest;
    for (int i = 0; i < n; ++i) {
      const QString& field = byName ? db.at(i).displayName : db.at(i).comment;
      (field.toUpper().contains(p) ? hits : rest).push_back(i);
    }
    setLabelCount(QStringLiteral(" Matching"), static_cast<int>(hits.size()));
    m_order = std::move(hits);
    // Matches come first and the rest follow, both in table order; the label counts only the
    // matches.
    m_order.insert(m_order.end(), rest.begin(), rest.end());
    m_first = 0;
  } else {
    m_order.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) m_order[static_cast<std::size_t>(i)] = i;
    const QString t = text.toUpper();
    int first = 0;
    while (first < n && db.at(first).displayName.toUpper() <= t) ++first;
    m_first = std::min(first, scrollMaximum());
  }
  Q_EMIT changed();
}

void TabularList::setEditing(bool editing) {
  m_editing = editing;
  Q_EMIT changed();
}

void TabularList::nameClicked(int row) {
  if (sync()) return;  // the row shown was of a table that is gone
  const int i = danceAtRow(row);
  if (i < 0) return;
  DanceDatabase& db = m_session.database();
  if (m_editing) {
    // In editing mode a name click toggles the preferred flag between 0 and 1 instead of queueing
    // the dance.
    db[i].preferred = db[i].preferred ? 0 : 1;
    Q_EMIT recordEdited(i);
    Q_EMIT changed();
    return;
  }
  // Dances with no colour of their own are dropped as white, onto the program queue's last row.
  const int color = dance_colors::colorOf(db.at(i), m_session.settings(), db.id()).value_or(dance_colors::kWhite);
  m_session.drops().dropOnProgram(ProgramQueue::kLastRow,
                                  {DragPayload::Source::Tabular, row, db.at(i).displayName, color, false});
}

void TabularList::setNumber(int row, int column, int value) {
  if (sync()) return;  // the row shown was of a table that is gone
  const int i = danceAtRow(row);
  if (i < 0) return;
  DanceRecord& d = m_session.database()[i];
  switch (column) {
    case Type: d.danceType = static_cast<std::uint8_t>(value); break;
    case Energy: d.energy = static_cast<std::uint8_t>(value); break;
    case Complexity: d.complexity = static_cast<std::uint8_t>(value); break;
    case Style: d.style = static_cast<std::uint8_t>(value); break;
    case Year: d.yearReleased = static_cast<std::int16_t>(value); break;
    // Other columns are ignored and no signal is sent.
    default: return;
  }
  Q_EMIT recordEdited(i);
  Q_EMIT changed();
}

void TabularList::setText(int row, int column, const QString& text) {
  if (sync()) return;  // the row shown was of a table that is gone
  const int i = danceAtRow(row);
  if (i < 0) return;
  DanceRecord& d = m_session.database()[i];
  switch (column) {
    case Choreographer: d.choreographer = text; break;
    case Country: d.country = text; break;
    case Comment: d.comment = text; break;
    default: return;
  }
  Q_EMIT recordEdited(i);
  Q_EMIT changed();
}

void TabularList::flipRepertoire(int row, int bit) {
  if (sync()) return;  // the row shown was of a table that is gone
  const int i = danceAtRow(row);
  if (i < 0 || bit < 0 || bit > 7) return;
  // Only bits 0 to 7 are accepted; the chosen bit is flipped in place.
  m_session.database()[i].repertoireMask ^= static_cast<std::uint8_t>(1u << bit);
  Q_EMIT recordEdited(i);
  Q_EMIT changed();
}

}  // namespace kestra
