#include "maintenance/UniqueNamer.h"

#include "db/DanceDatabase.h"
#include "db/DuplicateTag.h"

namespace kestra {

UniqueNamer::UniqueNamer(const DanceDatabase& db, int skipIndex) {
  m_taken.reserve(db.count() + 64);
  for (int i = 0; i < db.count(); ++i)
    if (i != skipIndex) m_taken.insert(db.records()[static_cast<std::size_t>(i)].displayName);
}

UniqueNamer::Result UniqueNamer::make(const QString& candidate) const {
  return make(candidate, [this](const QString& name) { return m_taken.contains(name); });
}

UniqueNamer::Result UniqueNamer::make(const QString& candidate,
                                      const std::function<bool(const QString&)>& taken) {
  QString name = candidate;
  while (taken(name)) {
    const SplitName split = splitDuplicateTag(name);
    if (split.tag + 1 > 99) return {QString(), true, split.tag, split.base};
    name = withDuplicateTag(split.base, split.tag + 1);
  }
  return {name, false, 0, QString()};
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
