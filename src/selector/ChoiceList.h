#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace kestra {

// A list of names without case-insensitive repeats, in order of arrival:
// the Selector's country and choreographer lists.
class ChoiceList {
 public:
  // Adds a non-empty name not yet present (case-insensitive); true if added.
  bool add(const QString& name);
  bool contains(const QString& name) const { return m_folded.contains(name.toCaseFolded()); }
  void clear();
  const QStringList& items() const { return m_items; }

 private:
  QStringList m_items;
  QSet<QString> m_folded;
  // Every name offered so far as it came: most repeat exactly, and looking
  // them up costs less than folding them.
  QSet<QString> m_seen;
};

// The lists that loading a database fills.
struct ChoiceLists {
  ChoiceList countries;
  ChoiceList choreographers;
};

}  // namespace kestra
