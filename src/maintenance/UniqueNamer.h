#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace kestra {

class DanceDatabase;

// Makes display names unique with duplicate tags: a name already taken
// becomes base#01, then base#02, ... up to #99. Names are compared exactly.
// Looks names up in the table's name hash (and in the names taken for
// records not yet in the table), so it neither needs the table sorted nor
// walks it per name; on a sorted table it gives the names a walk in table
// order gives.
class UniqueNamer {
 public:
  // Every name of the table is taken, except that of record `skipIndex`
  // (the record being renamed), if any. The table must outlive the namer.
  explicit UniqueNamer(const DanceDatabase& db, int skipIndex = -1)
      : m_db(&db), m_skipIndex(skipIndex) {}
  UniqueNamer() = default;

  struct Result {
    QString name;      // the unique name (empty when refused)
    bool refused = false;
    int tag = 0;       // when refused: the tag met (99)
    QString base;      // when refused: the name without its tag
  };
  // The first free name for `candidate`; it is not taken by this call.
  // Names only ever become taken while a namer lives (a run adds, it never
  // removes), which lets it remember how far each base is taken.
  Result make(const QString& candidate) const;
  // The same rule over any set of taken names.
  static Result make(const QString& candidate, const std::function<bool(const QString&)>& taken);
  // Marks a name as taken (a record that is not in the table yet).
  void take(const QString& name) { m_taken.insert(name); }
  bool isTaken(const QString& name) const;

  // The refusal messages: adding a folder or a dropped list ("We will not be
  // adding another.") and adding one dance or saving an edited name.
  enum class Caller { FolderRun, OneDance };
  static QString refusalMessage(const Result& refusal, Caller caller);

 private:
  const DanceDatabase* m_db = nullptr;
  int m_skipIndex = -1;
  QSet<QString> m_taken;
  // Per base: base, base#01 .. base#k are all known to be taken.
  mutable QHash<QString, int> m_takenUpTo;
};

}  // namespace kestra
