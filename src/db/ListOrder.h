#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

namespace kestra {

// The order of a sorted list: case-insensitive and locale-aware, the order
// in which the database is kept and shown.
class ListOrder {
 public:
  explicit ListOrder(const QLocale& locale);
  // The user's locale; a bare "C" locale gets English rules so that accented
  // names sort beside their plain letters.
  static ListOrder forSystem();

  int compare(const QString& a, const QString& b) const { return m_collator.compare(a, b); }
  bool lessThan(const QString& a, const QString& b) const { return compare(a, b) < 0; }
  QCollatorSortKey sortKey(const QString& s) const { return m_collator.sortKey(s); }

 private:
  QCollator m_collator;
};

}  // namespace kestra
