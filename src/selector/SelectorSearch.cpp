// The search box: name prefix positioning and the substring searches.
#include <cmath>

#include "app/Session.h"
#include "maintenance/AccentFold.h"
#include "selector/Selector.h"

namespace kestra {

namespace {

// Strips every apostrophe and hyphen, so the prefix comparison sees only the remaining characters
// of a name.
QString withoutApostrophesAndHyphens(QString s) {
  s.remove(QLatin1Char('\''));
  s.remove(QLatin1Char('-'));
  return s;
}

}  // namespace

void Selector::searchChanged() {
  const QString t = m_searchText;
  if (t.startsWith(QLatin1Char('='))) return;  // a display message waiting for Enter
  if (m_tabular) {
    m_tabularList.search(t);
    return;
  }
  if (t.isEmpty()) {
    m_narrowed = false;
    applyFilters();
    return;
  }
  // "*?" or "?*" searches names and comments together; the two markers alone do nothing.
  if (t.startsWith(QLatin1String("*?")) || t.startsWith(QLatin1String("?*"))) {
    if (t.size() > 2) substringSearch(Mode::NameOrComment, t.mid(2));
    return;
  }
  const qsizetype star = t.indexOf(QLatin1Char('*'));
  // A star after at least one character is a wildcard. With "TW*ST", folded names must start with
  // "TW" and contain "ST" at or after position 2. A leading star is handled below instead.
  if (star > 0) {
    substringSearch(Mode::Wildcard, t.mid(star + 1), t.left(star));
    m_narrowed = true;
    return;
  }
  // Once a wildcard has narrowed the found list, plain text must first get back the full filtered
  // list before it searches again.
  if (m_narrowed) {
    m_narrowed = false;
    const QString keep = m_searchText;
    m_searchText.clear();  // the filter alone, without re-running this search
    applyFilters();
    m_searchText = keep;
  }
  const bool starred = t.startsWith(QLatin1Char('*')), questioned = t.startsWith(QLatin1Char('?'));
  // A leading star searches names only while the substring setting is off; with it on, a leading
  // star does nothing. A lone "*" or "?" also does nothing.
  if (t.size() > 1 && starred && !m_filter.substringSearch) {
    substringSearch(Mode::Name, t.mid(1));
  } else if (t.size() > 1 && questioned) {
    substringSearch(Mode::Comment, t.mid(1));
  } else if (!starred && !questioned) {
    if (m_filter.substringSearch)
      substringSearch(Mode::Name, t);
    else
      positionAt(t);
  }
}

void Selector::substringSearch(Mode mode, const QString& pattern, const QString& head) {
  ensureCaches();
  const QString p = pattern.toUpper();
  const QString h = head.toUpper();
  const DanceDatabase& db = m_session.database();
  std::vector<int> matches;
  for (int i = 0; i < db.count(); ++i) {
    // Only records the filters left flagged are searched, so a search narrows the filtered set
    // rather than the whole table.
    if (!db.at(i).matchesSelector) continue;
    const std::size_t k = static_cast<std::size_t>(i);
    bool hit = false;
    switch (mode) {
      case Mode::Name:
        hit = m_foldedNames[k].contains(p);
        break;
      case Mode::Comment:
        hit = m_upperComments[k].contains(p);
        break;
      case Mode::NameOrComment:
        hit = m_upperComments[k].contains(p) || m_upperNames[k].contains(p);
        break;
      case Mode::Wildcard:
        hit = m_foldedNames[k].startsWith(h) && m_foldedNames[k].indexOf(p, h.size()) >= 0;
        break;
    }
    if (hit) matches.push_back(i);
  }
  m_found = std::move(matches);
  // Stamps the table's revision, so foundListCurrent can later tell whether these indices still
  // belong to this table.
  m_foundRevision = db.revision();
  showFromTop();
  if (m_filter.weekBoxesEmpty() && !m_keepFocus) Q_EMIT focusSearchRequested();
}

int Selector::prefixPosition(const QString& text) {
  ensureCaches();
  const QString t = text.toUpper();
  const int n = foundCount();
  const DanceDatabase& db = m_session.database();
  // The found entries are counted from 1 here, as the search has always
  // counted them; a position past the end sorts after anything.
  const auto before = [&](int p) {
    if (p > n) return false;
    const QString& name = db.at(m_found[static_cast<std::size_t>(p - 1)]).displayName;
    return foldAccents(withoutApostrophesAndHyphens(name).left(t.size())) < t;
  };
  // The steps halve from 16384 to 1, so positions up to 32767 can be reached. With the found names
  // A, B and C and the text "B", the probes fall through 16384, 8192 ... 2 to 1. A sorts before B,
  // so the final increment gives 2, returned as 1.
  double step = 16384;
  long long p = 0;
  bool lastPositive = false;
  while (std::abs(step) > 0.99) {
    p = std::llround(p + step);
    step = std::abs(step);
    const bool sortsBefore = p >= 1 && before(static_cast<int>(p));
    step = sortsBefore ? step / 2 : -step / 2;
    lastPositive = step > 0;
  }
  if (lastPositive) ++p;
  return static_cast<int>(p) - 1;
}

void Selector::positionAt(const QString& text) {
  QString t = text;
  if (t.contains(QLatin1Char('\'')) || t.contains(QLatin1Char('-'))) {
    const QString upper = t.toUpper();
    const DanceDatabase& db = m_session.database();
    for (int k = 0; k < foundCount(); ++k) {
      if (db.at(m_found[static_cast<std::size_t>(k)]).displayName.toUpper().startsWith(upper)) {
        // k - 1 because row 0 shows found entry offset + 1.
        setOffset(k - 1);
        return;
      }
    }
    // When no name starts with the text as typed, the binary search runs on it without apostrophes
    // and hyphens.
    t = withoutApostrophesAndHyphens(t);
  }
  if (scrollBarShown() && (t.isEmpty() || t.toUpper() == QLatin1String("A"))) {
    setOffset(-1);
    return;
  }
  // With 24 or fewer found entries the prefix search does not scroll.
  if (foundCount() <= 24) return;
  setOffset(prefixPosition(t) - 1);
}

}  // namespace kestra
