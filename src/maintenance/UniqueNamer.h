#pragma once

#include <QSet>
#include <QString>
#include <functional>

namespace kestra {

class DanceDatabase;

// Makes display names unique with duplicate tags: a name already taken
// becomes base#01, then base#02, ... up to #99. Names are compared exactly.
// Works from a set of the names taken, so it neither needs the table
// sorted nor walks it per name; on a sorted table it gives the names a walk
// in table order gives.
class UniqueNamer {
 public:
  // Every name of the table is taken, except that of record `skipIndex`
  // (the record being renamed), if any.
  explicit UniqueNamer(const DanceDatabase& db, int skipIndex = -1);
  UniqueNamer() = default;

  struct Result {
    QString name;      // the unique name (empty when refused)
    bool refused = false;
    int tag = 0;       // when refused: the tag met (99)
    QString base;      // when refused: the name without its tag
  };
  // The first free name for `candidate`; it is not taken by this call.
  Result make(const QString& candidate) const;
  // The same rule over any set of taken names (the table's own lookup).
  static Result make(const QString& candidate, const std::function<bool(const QString&)>& taken);
  // Marks a name as taken (a record added in the same run).
  void take(const QString& name) { m_taken.insert(name); }
  void release(const QString& name) { m_taken.remove(name); }
  bool isTaken(const QString& name) const { return m_taken.contains(name); }

  // The refusal messages: adding a folder or a dropped list ("We will not be
  // adding another.") and adding one dance or saving an edited name.
  enum class Caller { FolderRun, OneDance };
  static QString refusalMessage(const Result& refusal, Caller caller);

 private:
  QSet<QString> m_taken;
};

}  // namespace kestra
