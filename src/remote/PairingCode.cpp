/*
 * Holds a random eight-character code and checks typed input against it. normalized strips blanks
 * and dashes and uppercases the text, matches limits the length, and then compares bytes with
 * constantTimeEquals.
 */
#include "remote/PairingCode.h"

#include <QRandomGenerator>

namespace kestra {

namespace {
// Longer input is not a code; it is refused without looking further.
constexpr int kMaxTyped = 64;
}  // namespace

PairingCode::PairingCode() { renew(); }

void PairingCode::renew() {
  QString code;
  QRandomGenerator* random = QRandomGenerator::system();
  for (int i = 0; i < kLength; ++i)
    code += kAlphabet.at(static_cast<int>(random->bounded(static_cast<quint32>(kAlphabet.size()))));
  m_code = code;
}

// Splits after the fourth character. For example, "ABCD2345" becomes "ABCD 2345".
QString PairingCode::grouped() const { return m_code.left(4) + QLatin1Char(' ') + m_code.mid(4); }

QString PairingCode::normalized(const QString& typed) {
  QString out;
  // Only the first 128 characters are read, so the work stays bounded. The output can therefore
  // exceed kMaxTyped, which matches then refuses. For example, " abcd-2345 " becomes "ABCD2345".
  for (const QChar c : typed.left(kMaxTyped * 2)) {
    if (c.isSpace() || c == QLatin1Char('-')) continue;
    out += c.toUpper();
  }
  return out;
}

bool PairingCode::constantTimeEquals(const QByteArray& a, const QByteArray& b) {
  // Every byte of the longer one is looked at, whatever differs first.
  const qsizetype n = std::max(a.size(), b.size());
  // A length mismatch alone makes the result false. Without it, zero padding would make "AB" equal
  // to "AB" followed by a zero byte.
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (qsizetype i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
    const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

bool PairingCode::matches(const QString& typed) const {
  const QString n = normalized(typed);
  // Empty or overlong input is refused before any comparison is made.
  if (n.isEmpty() || n.size() > kMaxTyped) return false;
  return constantTimeEquals(n.toUtf8(), m_code.toUtf8());
}

}  // namespace kestra
