/*
 * Keeps names in arrival order, once each ignoring case.
 */
#include "selector/ChoiceList.h"

namespace kestra {

bool ChoiceList::add(const QString& name) {
  // An exact repeat returns before any folding happens. A new spelling is recorded in m_seen even
  // when its folded form repeats.
  if (name.isEmpty() || m_seen.contains(name)) return false;
  m_seen.insert(name);
  const QString folded = name.toCaseFolded();
  if (m_folded.contains(folded)) return false;
  m_folded.insert(folded);
  m_items.append(name);
  return true;
}

void ChoiceList::clear() {
  m_items.clear();
  m_folded.clear();
  m_seen.clear();
}

}  // namespace kestra
