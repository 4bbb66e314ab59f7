#pragma once

#include <QString>

namespace kestra {

// The code a phone must send before its buttons reach the player. It is
// random, lives only in memory (a new one at every start and from the
// menu), and is compared in constant time so that its characters cannot
// be found one by one from how long a refusal takes.
class PairingCode {
 public:
  // No 0/O or 1/I/L: the code is read off a screen and may be typed.
  static inline const QString kAlphabet = QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ");
  static constexpr int kLength = 8;

  PairingCode();  // starts with a fresh random code

  const QString& code() const { return m_code; }
  // "ABCD 2345": easier to read across a room.
  QString grouped() const;
  void renew();

  // The code as typed: case, blanks and dashes do not matter.
  static QString normalized(const QString& typed);
  bool matches(const QString& typed) const;

  static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

 private:
  QString m_code;
};

}  // namespace kestra
