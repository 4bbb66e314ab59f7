#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>
#include <vector>

#include "db/DanceRecord.h"
#include "db/DatabaseId.h"

namespace kestra {

class ListOrder;

// The table of the open database, kept sorted by displayName in list order.
// Records 0..count-1 are the dances; the one at index count reads as an
// empty record, so a failed lookup yields an empty "not found" record.
class DanceDatabase {
 public:
  static constexpr int kMaxRecords = 32667;
  // Spare slots added after each load, so that adds always have room.
  static constexpr int kSpareSlots = 100;
  // Before any database is loaded the table has three empty slots.
  static constexpr int kUnloadedCapacity = 3;

  DatabaseId id() const { return m_id; }
  void setId(DatabaseId id) { m_id = id; }
  QString fileName() const { return database_id::fileName(m_id); }

  int count() const { return static_cast<int>(m_records.size()); }
  // The release years the dances give, ascending, each once (the choices
  // of the dance forms' year box).
  QStringList yearsReleased() const;
  bool isEmpty() const { return m_records.empty(); }

  // Index count (and beyond) gives the empty record.
  const DanceRecord& at(int index) const;
  DanceRecord& operator[](int index) { return m_records.at(static_cast<std::size_t>(index)); }
  const DanceRecord& operator[](int index) const { return at(index); }

  std::vector<DanceRecord>& records() { return m_records; }
  const std::vector<DanceRecord>& records() const { return m_records; }

  // Capacity in slots: count plus the spare room a load leaves.
  int capacity() const { return m_capacity; }
  void setCapacity(int slotCount) { m_capacity = slotCount; }
  // True until a database has been loaded into the table.
  bool isUnloaded() const { return m_capacity <= kUnloadedCapacity && m_records.empty(); }

  void clear(int capacity);
  void append(DanceRecord record);
  // The whole table at once (a load or a restore).
  void replaceRecords(std::vector<DanceRecord> records);
  // The records from `index` on move up by one; `index` may be count.
  void insert(int index, DanceRecord record);
  // The records after `index` move down by one.
  void remove(int index);
  void rename(int index, const QString& name);
  // Where a new name belongs in list order: after every name that does not
  // sort after it (binary search; the table is kept in that order).
  int insertionPoint(const QString& name, const ListOrder& order) const;

  // Counts the changes that move records or change their names: load,
  // replace, insert, remove, sort, rename. Whatever keeps indices or names
  // of the table (found list, search forms, tabular order) compares it.
  quint64 revision() const { return m_revision; }
  // After a sort or rename done through records().
  void bumpRevision() { ++m_revision; }

  // First index, from 0 through count, whose displayName equals `name`
  // exactly; with `prefixMatch` a record also matches when its upper-cased
  // first name.size() characters equal `name` (given upper-cased). Returns
  // a value >= count when nothing matches. Names are looked up in a hash,
  // prefixes in the upper-cased names in sorted order; both are made again
  // when the revision has moved.
  int findDance(const QString& name, bool prefixMatch = false) const;
  bool contains(const QString& name) const { return findDance(name) < count(); }

 private:
  void ensureNameHash() const;
  void ensureUpperNames() const;
  // After a change that the name hash has followed itself.
  void bumpKeepingHash();

  DatabaseId m_id = DatabaseId::International;
  std::vector<DanceRecord> m_records;
  int m_capacity = kUnloadedCapacity;
  quint64 m_revision = 0;

  // Name lookup: the first index of each display name.
  mutable QHash<QString, int> m_byName;
  mutable quint64 m_byNameRevision = ~quint64{0};
  // Upper-cased names with their indices, in binary order (prefix lookup).
  mutable std::vector<std::pair<QString, int>> m_upperNames;
  mutable quint64 m_upperNamesRevision = ~quint64{0};
};

}  // namespace kestra
