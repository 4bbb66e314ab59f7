#include "db/DuplicateTag.h"

namespace kestra {

namespace {

// The tag of a name and where its "#" stands; tag 0 when there is none.
int tagOf(QStringView name, qsizetype& hash) {
  hash = name.lastIndexOf(QLatin1Char('#'));
  if (hash <= 0 || hash != name.size() - 3) return 0;
  const QChar d1 = name[hash + 1], d2 = name[hash + 2];
  const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  if (!isDigit(d1) || !isDigit(d2)) return 0;
  return (d1.unicode() - '0') * 10 + (d2.unicode() - '0');
}

}  // namespace

SplitName splitDuplicateTag(const QString& name) {
  qsizetype hash = 0;
  const int tag = tagOf(name, hash);
  if (tag == 0) return {name, 0};
  return {name.left(hash), tag};
}

qsizetype duplicateTagBaseLength(QStringView name) {
  qsizetype hash = 0;
  return tagOf(name, hash) == 0 ? name.size() : hash;
}

QString withDuplicateTag(const QString& base, int tag) {
  if (tag < 0 || tag > 99)
    return base + QLatin1Char('#') + QStringLiteral("%1").arg(tag, 2, 10, QLatin1Char('0'));
  // Built by hand: a load renumbers every run of equal names with it.
  QString name;
  name.reserve(base.size() + 3);
  name += base;
  name += QLatin1Char('#');
  name += QLatin1Char(static_cast<char>('0' + tag / 10));
  name += QLatin1Char(static_cast<char>('0' + tag % 10));
  return name;
}

}  // namespace kestra
