#include "db/NameRebuild.h"

#include <optional>
#include <random>

#include <QCollatorSortKey>
#include <QHash>
#include <QSet>

#include "db/DuplicateTag.h"
#include "db/ListOrder.h"
#include "db/RecordPipeline.h"

namespace kestra {
namespace {

// An implicit treap over record indices (a node is a record index) that
// answers "where is the first record whose name sorts after x".
class OrderTreap {
 public:
  OrderTreap(std::vector<std::optional<QCollatorSortKey>>& keys) : m_keys(keys) {
    const int n = static_cast<int>(keys.size());
    m_left.assign(n, -1);
    m_right.assign(n, -1);
    m_parent.assign(n, -1);
    m_size.assign(n, 1);
    m_max.resize(n);
    m_prio.resize(n);
    std::mt19937 rng(12345);
    for (int i = 0; i < n; ++i) m_prio[i] = rng();
    // Cartesian tree over the initial order in one pass.
    std::vector<int> stack;
    for (int i = 0; i < n; ++i) {
      int last = -1;
      while (!stack.empty() && m_prio[stack.back()] < m_prio[i]) {
        last = stack.back();
        stack.pop_back();
        pull(last);
      }
      m_left[i] = last;
      if (!stack.empty()) m_right[stack.back()] = i;
      stack.push_back(i);
    }
    while (!stack.empty()) {
      pull(stack.back());
      m_root = stack.back();
      stack.pop_back();
    }
    if (m_root >= 0) m_parent[m_root] = -1;
  }

  // Takes node v out and puts it back before the first node whose key is
  // strictly greater than v's (new) key.
  void moveToSortedPlace(int v) {
    const int rank = rankOf(v);
    auto [before, rest] = splitBySize(m_root, rank);
    auto [self, after] = splitBySize(rest, 1);
    (void)self;
    m_root = merge(before, after);
    m_left[v] = m_right[v] = -1;
    pull(v);
    auto [smaller, larger] = splitFirstGreater(m_root, v);
    m_root = merge(merge(smaller, v), larger);
    m_parent[m_root] = -1;
  }

  std::vector<int> inOrder() const {
    std::vector<int> out;
    out.reserve(m_left.size());
    std::vector<int> stack;
    int t = m_root;
    while (t >= 0 || !stack.empty()) {
      while (t >= 0) {
        stack.push_back(t);
        t = m_left[t];
      }
      t = stack.back();
      stack.pop_back();
      out.push_back(t);
      t = m_right[t];
    }
    return out;
  }

 private:
  bool greater(int a, int b) const { return m_keys[a]->compare(*m_keys[b]) > 0; }
  int size(int t) const { return t < 0 ? 0 : m_size[t]; }

  void pull(int t) {
    m_size[t] = 1 + size(m_left[t]) + size(m_right[t]);
    int best = t;
    for (int c : {m_left[t], m_right[t]}) {
      if (c < 0) continue;
      m_parent[c] = t;
      if (greater(m_max[c], best)) best = m_max[c];
    }
    m_max[t] = best;
  }

  int rankOf(int v) const {
    int r = size(m_left[v]);
    for (int node = v, p = m_parent[v]; p >= 0; node = p, p = m_parent[p])
      if (m_right[p] == node) r += size(m_left[p]) + 1;
    return r;
  }

  int merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (m_prio[a] > m_prio[b]) {
      m_right[a] = merge(m_right[a], b);
      pull(a);
      return a;
    }
    m_left[b] = merge(a, m_left[b]);
    pull(b);
    return b;
  }

  std::pair<int, int> splitBySize(int t, int k) {
    if (t < 0) return {-1, -1};
    if (size(m_left[t]) >= k) {
      auto [a, b] = splitBySize(m_left[t], k);
      m_left[t] = b;
      pull(t);
      if (a >= 0) m_parent[a] = -1;
      return {a, t};
    }
    auto [a, b] = splitBySize(m_right[t], k - size(m_left[t]) - 1);
    m_right[t] = a;
    pull(t);
    if (b >= 0) m_parent[b] = -1;
    return {t, b};
  }

  // Left part: every node before the first whose key is greater than v's.
  std::pair<int, int> splitFirstGreater(int t, int v) {
    if (t < 0) return {-1, -1};
    const int l = m_left[t];
    if ((l >= 0 && greater(m_max[l], v)) || greater(t, v)) {
      auto [a, b] = splitFirstGreater(l, v);
      m_left[t] = b;
      pull(t);
      if (a >= 0) m_parent[a] = -1;
      return {a, t};
    }
    auto [a, b] = splitFirstGreater(m_right[t], v);
    m_right[t] = a;
    pull(t);
    if (b >= 0) m_parent[b] = -1;
    return {t, b};
  }

  std::vector<std::optional<QCollatorSortKey>>& m_keys;
  std::vector<int> m_left, m_right, m_parent, m_size, m_max;
  std::vector<std::uint32_t> m_prio;
  int m_root = -1;
};

}  // namespace

bool isBlankName(const QString& name) {
  return QStringView(name).trimmed().isEmpty() || name == QLatin1String("#");
}

QString nameFromFileName(const QString& fileName) {
  QString name = RecordPipeline::removeTrailingBlanks(fileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  return name;
}

void rebuildMissingNames(std::vector<DanceRecord>& records, const ListOrder& order,
                         const std::function<void(const QString&)>& notify, SortKeys* keysOut) {
  const int n = static_cast<int>(records.size());
  std::vector<int> blanks;
  for (int i = 0; i < n; ++i)
    if (isBlankName(records[i].displayName)) blanks.push_back(i);
  if (blanks.empty()) return;
  // Every name tried for a blank record has the base of the name its file
  // gives (Kolo, Kolo#01, Kolo#02 ...), so only names with one of those
  // bases need counting.
  QSet<QString> bases;
  QSet<qsizetype> baseLengths;
  for (int b : blanks) {
    const QString base = splitDuplicateTag(nameFromFileName(records[b].fileName)).base;
    bases.insert(base);
    baseLengths.insert(base.size());
  }
  QHash<QString, int> present;
  for (int i = 0; i < n; ++i) {
    const QString& name = records[i].displayName;
    const qsizetype length = duplicateTagBaseLength(name);
    if (baseLengths.contains(length) &&
        bases.contains(length == name.size() ? name : name.left(length)))
      ++present[name];
  }

  // Every record starts with the key of its name as loaded; a renamed one
  // takes its new key when its turn to move comes.
  std::vector<std::optional<QCollatorSortKey>> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = order.sortKey(records[i].displayName);

  // Names first: they depend only on which names exist, in table order.
  std::vector<int> renamed;
  for (int b : blanks) {
    QString name = nameFromFileName(records[b].fileName);
    bool skipped = false;
    while (present.value(name) > 0) {
      const SplitName split = splitDuplicateTag(name);
      if (split.tag >= 99) {
        notify(QStringLiteral("You have %1 duplicate tags for %2.  This is a tiny bit "
                              "excessive.  Dance will be skipped.")
                   .arg(split.tag)
                   .arg(split.base));
        skipped = true;
        break;
      }
      name = withDuplicateTag(split.base, split.tag + 1);
    }
    if (skipped) continue;
    if (auto old = present.find(records[b].displayName); old != present.end()) --*old;
    ++present[name];
    records[b].displayName = name;
    renamed.push_back(b);
  }
  if (renamed.empty()) return;

  // Then the moves, in the same order, each before the first larger name.
  OrderTreap treap(keys);
  for (int b : renamed) {
    keys[b] = order.sortKey(records[b].displayName);
    treap.moveToSortedPlace(b);
  }
  std::vector<DanceRecord> reordered;
  reordered.reserve(records.size());
  const std::vector<int> final = treap.inOrder();
  for (int i : final) reordered.push_back(std::move(records[i]));
  records = std::move(reordered);
  if (keysOut) {
    keysOut->clear();
    keysOut->reserve(final.size());
    for (int i : final) keysOut->push_back(std::move(*keys[static_cast<std::size_t>(i)]));
  }
}

}  // namespace kestra
