#pragma once

#include <QString>

namespace kestra {

// The old runtime's Val() for the boxes people type numbers into: the
// number the text starts with (sign, digits, one point), 0 when none.
double leadingNumber(const QString& text);

}  // namespace kestra
