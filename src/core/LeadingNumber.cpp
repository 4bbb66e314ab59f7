/*
 * Takes the longest prefix of the trimmed text made of an optional sign, digits and at most one
 * point, and converts it: "12.5kg" gives 12.5, ".5" gives 0.5, "abc" gives 0.
 */
#include "core/LeadingNumber.h"

namespace kestra {

double leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  qsizetype end = 0;
  if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
  bool point = false;
  while (end < t.size() && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
    point = point || t[end] == QLatin1Char('.');
    ++end;
  }
  QString n = t.left(end);
  if (n.startsWith(QLatin1Char('.'))) n.prepend(QLatin1Char('0'));
  bool ok = false;
  const double v = n.toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace kestra
