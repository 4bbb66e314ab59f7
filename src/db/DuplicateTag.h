#pragma once

#include <QString>

namespace kestra {

// Display names are unique; a repeated name carries "#" and two digits,
// 01..99. Anything else after the last "#" is part of the name.
struct SplitName {
  QString base;
  int tag = 0;  // 1..99, or 0 when the name carries no tag
};

SplitName splitDuplicateTag(const QString& name);
// The length of the base part alone, without making a copy of it.
qsizetype duplicateTagBaseLength(QStringView name);

// base + "#" + the tag in two digits.
QString withDuplicateTag(const QString& base, int tag);

}  // namespace kestra
