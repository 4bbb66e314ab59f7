#include "maintenance/UniqueNamer.h"

#include "db/DanceDatabase.h"
#include "db/DuplicateTag.h"

namespace kestra {

bool UniqueNamer::isTaken(const QString& name) const {
  if (m_taken.contains(name)) return true;
  if (!m_db) return false;
  const int i = m_db->findDance(name);
  if (i >= m_db->count()) return false;
  if (i != m_skipIndex) return true;
  // The record being renamed holds the name; another one may hold it too.
  for (int k = i + 1; k < m_db->count(); ++k)
    if (m_db->at(k).displayName == name) return true;
  return false;
}

UniqueNamer::Result UniqueNamer::make(const QString& candidate) const {
  if (!isTaken(candidate)) return {candidate, false, 0, QString()};
  const SplitName split = splitDuplicateTag(candidate);
  // Tags known to be taken are not looked up again: many new dances of one
  // name cost one step each, not one per tag already given.
  const auto known = m_takenUpTo.constFind(split.base);
  const bool fromKnown = known != m_takenUpTo.cend() && split.tag <= known.value();
  const bool contiguous = split.tag == 0 || fromKnown;
  for (int tag = (fromKnown ? known.value() : split.tag) + 1; tag <= 99; ++tag) {
    QString name = withDuplicateTag(split.base, tag);
    if (isTaken(name)) continue;
    if (contiguous) m_takenUpTo.insert(split.base, tag - 1);
    return {std::move(name), false, 0, QString()};
  }
  if (contiguous) m_takenUpTo.insert(split.base, 99);
  return {QString(), true, 99, split.base};
}

UniqueNamer::Result UniqueNamer::make(const QString& candidate,
                                      const std::function<bool(const QString&)>& taken) {
  if (!taken(candidate)) return {candidate, false, 0, QString()};
  // base#n is taken: base#(n+1), base#(n+2), ... until one is free. The
  // base of base#k is base again, so the split is made once.
  const SplitName split = splitDuplicateTag(candidate);
  for (int tag = split.tag + 1; tag <= 99; ++tag) {
    QString name = withDuplicateTag(split.base, tag);
    if (!taken(name)) return {std::move(name), false, 0, QString()};
  }
  return {QString(), true, 99, split.base};
}

QString UniqueNamer::refusalMessage(const Result& refusal, Caller caller) {
  const QString head = QStringLiteral("You have ") + QString::number(refusal.tag) +
                       QStringLiteral(" duplicate tags for ") + refusal.base +
                       QStringLiteral(".  This is a tiny bit excessive.  ");
  return head + (caller == Caller::FolderRun
                     ? QStringLiteral("We will not be adding another.")
                     : QStringLiteral("Modify the display name to avoid the duplication."));
}

}  // namespace kestra
