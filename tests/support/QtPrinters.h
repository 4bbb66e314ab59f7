/*
 * Gives GoogleTest PrintTo overloads for Qt values, so failed assertions show strings quoted,
 * lists in braces, and rects and points as numbers.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Unprintable bytes appear as %XX escapes; space, comma, hash and quote are kept literal.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '"' << QString::fromLatin1(b.toPercentEncoding(" ,#\"")).toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < l.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(l[i], os);
  }
  *os << '}';
}
#include <QRect>
// Prints x,y then width x height, for example "10,20 300x200".
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ',' << p.y(); }
