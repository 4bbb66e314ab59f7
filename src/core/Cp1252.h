#pragma once

#include <QByteArray>
#include <QString>

namespace kestra {

// Every data file is Windows-1252 on disk; in memory we hold Unicode.
// Characters outside Windows-1252 are written as "?", which is what the
// original program saw for them and what the name rules report.
namespace cp1252 {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// Encodes into `out`, which has room for text.size() bytes; returns how
// many were written (a pair of surrogates makes one "?").
qsizetype encodeInto(char* out, QStringView text);
// True when every character of `text` has a byte of its own in the code
// page, i.e. encode() would keep it as it is.
bool representable(QStringView text);
// Upper case letter by letter, staying within the code page: a letter
// whose capital the code page lacks (or that has none of one letter, as
// "\u00df" would become "SS") stays as it is, so the length never changes.
QString toUpper(QStringView text);

}  // namespace cp1252
}  // namespace kestra
