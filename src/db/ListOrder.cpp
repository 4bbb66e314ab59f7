/*
 * Sets up the collator behind list order: it ignores case, keeps punctuation, and compares digits
 * one character at a time, so "10" sorts before "9".
 */
#include "db/ListOrder.h"

namespace kestra {

ListOrder::ListOrder(const QLocale& locale) : m_collator(locale) {
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
  m_collator.setNumericMode(false);
  m_collator.setIgnorePunctuation(false);
}

ListOrder ListOrder::forSystem() {
  QLocale locale = QLocale::system();
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  return ListOrder(locale);
}

}  // namespace kestra
