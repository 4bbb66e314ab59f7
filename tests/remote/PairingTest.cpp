/*
 * Checks the pairing code and the per-address attempt limiter that guard the phone remote. The
 * PairingCode tests cover codes drawn from its alphabet, grouping for display, renewal, tolerant
 * matching of what a person types, and exact byte comparison. The AttemptLimiter tests pass
 * explicit millisecond timestamps instead of reading a clock, so the edges of the blocking window
 * are tested exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "remote/AttemptLimiter.h"
#include "remote/PairingCode.h"

using namespace kestra;

TEST(PairingCode, RandomReadableAndRenewable) {
  PairingCode code;
  EXPECT_EQ(code.code().size(), PairingCode::kLength);
  for (const QChar c : code.code()) EXPECT_TRUE(PairingCode::kAlphabet.contains(c)) << int(c.unicode());
  // grouped() is expected to split after four characters with one space, so ABCD2345 becomes "ABCD
  // 2345".
  EXPECT_EQ(code.grouped(), code.code().left(4) + " " + code.code().mid(4));
  // The set starts with the first code, so 21 codes are collected; requiring at least 20 distinct
  // ones lets a single repeat through.
  std::set<QString> seen{code.code()};
  for (int i = 0; i < 20; ++i) {
    code.renew();
    seen.insert(code.code());
  }
  EXPECT_GE(seen.size(), 20u);  // 31^8 codes: a repeat here would mean no randomness
}

TEST(PairingCode, MatchesTheCodeAsTyped) {
  PairingCode code;
  const QString c = code.code();
  struct Case {
    QString typed;
    bool ok;
  };
  // Accepted forms differ only in case, surrounding whitespace, or one space or hyphen between the
  // halves. Rejected forms are one character short, one extra, blank, a changed first character,
  // and a very long string.
  const Case cases[] = {
      {c, true},
      {c.toLower(), true},
      {c.left(4) + " " + c.mid(4), true},
      {" " + c.left(4) + "-" + c.mid(4) + "\n", true},
      {c.left(7), false},
      {c + "2", false},
      {"", false},
      {"   ", false},
      {QString(c).replace(0, 1, c[0] == 'A' ? "B" : "A"), false},
      {QString(10000, 'A'), false},
  };
  // Only the first 20 characters go into a failure message, which keeps the 10000-character case
  // readable.
  for (const Case& k : cases) EXPECT_EQ(code.matches(k.typed), k.ok) << k.typed.left(20).toStdString();
}

TEST(PairingCode, ConstantTimeEquals) {
  EXPECT_TRUE(PairingCode::constantTimeEquals("ABCD", "ABCD"));
  EXPECT_TRUE(PairingCode::constantTimeEquals("", ""));
  EXPECT_FALSE(PairingCode::constantTimeEquals("ABCD", "ABCE"));
  EXPECT_FALSE(PairingCode::constantTimeEquals("ABCD", "ABC"));
  // The trailing zero byte makes the lengths differ, so an equal prefix is not enough for a match.
  EXPECT_FALSE(PairingCode::constantTimeEquals("ABC", QByteArray("ABC\0", 4)));
  EXPECT_FALSE(PairingCode::constantTimeEquals("", "A"));
}

TEST(AttemptLimiter, FiveWrongCodesBlockAnAddressForAMinute) {
  AttemptLimiter limiter;
  // Failures come one second apart from 0 ms, so the address stays unblocked until the last one is
  // recorded, and is blocked at 5000 ms.
  for (int i = 0; i < AttemptLimiter::kPerAddress; ++i) {
    EXPECT_FALSE(limiter.blocked("10.0.0.5", 1000 * i));
    limiter.recordFailure("10.0.0.5", 1000 * i);
  }
  EXPECT_TRUE(limiter.blocked("10.0.0.5", 5000));
  EXPECT_FALSE(limiter.blocked("10.0.0.6", 5000));  // another phone is not held up
  // The first failure leaves the window a minute after it came.
  EXPECT_TRUE(limiter.blocked("10.0.0.5", AttemptLimiter::kWindowMs - 1));
  EXPECT_FALSE(limiter.blocked("10.0.0.5", AttemptLimiter::kWindowMs));
}

TEST(AttemptLimiter, AGoodCodeClearsItsAddress) {
  AttemptLimiter limiter;
  // Here there is one failure fewer than the limit, then a success. If the success did not clear
  // the count, the failure at 10 would reach the limit and the check at 11 would see a block.
  for (int i = 0; i < AttemptLimiter::kPerAddress - 1; ++i) limiter.recordFailure("10.0.0.5", i);
  limiter.recordSuccess("10.0.0.5");
  limiter.recordFailure("10.0.0.5", 10);
  EXPECT_FALSE(limiter.blocked("10.0.0.5", 11));
}

TEST(AttemptLimiter, OthersAreNotLockedOutAndIPv6CountsByNetwork) {
  AttemptLimiter limiter;
  // Many addresses guessing do not block the programmer's phone.
  for (int i = 0; i < 200; ++i) limiter.recordFailure(QString("10.0.1.%1").arg(i), i);
  EXPECT_FALSE(limiter.blocked("10.0.2.1", 300));

  // One device cycling through the addresses of its /64 is one guesser.
  const QString a = AttemptLimiter::keyFor(QHostAddress("2001:db8:1:2:aaaa::1"));
  EXPECT_EQ(a, AttemptLimiter::keyFor(QHostAddress("2001:db8:1:2:ffff:1:2:3")));
  EXPECT_NE(a, AttemptLimiter::keyFor(QHostAddress("2001:db8:1:3::1")));
  // IPv4, plain or mapped into IPv6, counts by its own address.
  EXPECT_EQ(AttemptLimiter::keyFor(QHostAddress("::ffff:192.168.1.20")), "192.168.1.20");
  EXPECT_EQ(AttemptLimiter::keyFor(QHostAddress("192.168.1.20")), "192.168.1.20");
  EXPECT_NE(AttemptLimiter::keyFor(QHostAddress("192.168.1.21")), "192.168.1.20");
}
