#pragma once

#include <QString>

namespace kestra {

// The form names are compared in when the programmer types: accented
// letters of the fold table become plain ones, everything is upper-cased,
// and the result keeps the length of the input (Straße gives STRASS).
QString foldAccents(const QString& text);

}  // namespace kestra
