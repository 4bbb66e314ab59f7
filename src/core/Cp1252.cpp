/*
 * Converts between Windows-1252 bytes and Unicode text. Bytes below 0x80 and from 0xA0 to 0xFF map
 * to the code point of the same value, and 0x80..0x9F go through the kHigh table, which encodeChar
 * searches in reverse. decode, representable, toUpper and encodeInto all apply this same rule, so
 * any character that representable accepts is one that encode keeps.
 */
#include "core/Cp1252.h"

#include <array>

namespace kestra::cp1252 {
namespace {

// 0x80..0x9F; the five undefined bytes map to the C1 control of the same
// value, as Windows does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A linear search of the 32 entries; a character that is not found, a lone surrogate included,
// becomes '?'.
char encodeChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

QString decode(const QByteArray& bytes) {
  QString out;
  // Exactly one character per byte, so the string is sized once and filled in place.
  out.resize(bytes.size());
  QChar* dst = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
  }
  return out;
}

bool representable(QStringView text) {
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) continue;
    if (encodeChar(c) == '?') return false;
  }
  return true;
}

QString toUpper(QStringView text) {
  QString out(text.size(), Qt::Uninitialized);
  QChar* dst = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() < 0x80) {
      // ASCII letters move down by 32 ('a' 0x61 to 'A' 0x41), with no locale rules.
      dst[i] = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
      continue;
    }
    // The one-letter mapping; a surrogate keeps its place unchanged.
    const QChar upper = c.isSurrogate() ? c : c.toUpper();
    const char16_t u = upper.unicode();
    // For example 'ÿ' (U+00FF) becomes U+0178, which kHigh holds at 0x9F, so the capital is kept;
    // a capital with no byte leaves the original letter.
    const bool inPage = u < 0x80 || (u >= 0xA0 && u <= 0xFF) || encodeChar(u) != '?';
    dst[i] = inPage ? upper : c;
  }
  return out;
}

QByteArray encode(const QString& text) {
  // One byte per UTF-16 unit is the most encodeInto can write; the truncate trims the shortfall,
  // since each surrogate pair gives only one byte.
  QByteArray out(text.size(), Qt::Uninitialized);
  out.truncate(encodeInto(out.data(), text));
  return out;
}

qsizetype encodeInto(char* dst, QStringView text) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      dst[n++] = static_cast<char>(c);
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;  // one character outside the code page, one "?"
      dst[n++] = '?';
    } else {
      // A lone surrogate also lands here, and encodeChar turns it into '?'.
      dst[n++] = encodeChar(c);
    }
  }
  return n;
}

}  // namespace kestra::cp1252
