/*
 * Builds a reproducible list of formatted dance lines for the benchmarks. Names are strung from a
 * fixed syllable list, sometimes given a number and sometimes repeated, then sorted in English
 * list order and lightly shuffled. Each name is then turned into a DanceRecord with pseudo-random
 * fields and written out by dance_line::format.
 */
#pragma once

// A realistic generated database for the benchmarks: 32667 dances with runs
// of repeated names, a little disorder and some blank names.
#include <algorithm>
#include <random>

#include <QStringList>

#include "db/DanceLine.h"
#include "db/ListOrder.h"

namespace kestra::bench {

inline QStringList makeDatabase(int count) {
  // The fixed seed makes every call with the same count return the same lines, so runs compare
  // like with like.
  std::mt19937 rng(32667);
  const QStringList syllables = {"ho", "ra", "ko", "lo", "tza", "dik", "ma", "yim", "sy", "rtos",
                                 "de", "bka", "al", "u", "ne", "lul", "\u00e1", "ci", "ule", "an"};
  std::uniform_int_distribution<int> syl(0, static_cast<int>(syllables.size()) - 1);
  QStringList names;
  while (names.size() < count) {
    QString n;
    // Two to four syllables: rng() % 3 gives 0, 1 or 2, added to 2.
    const int parts = 2 + static_cast<int>(rng() % 3);
    for (int p = 0; p < parts; ++p) n += syllables[syl(rng)];
    n[0] = n[0].toUpper();
    if (rng() % 3 == 0) n += QStringLiteral(" %1").arg(rng() % 1000);
    // Several hundred runs of the same name (different recordings).
    const int copies = rng() % 60 == 0 ? 2 + static_cast<int>(rng() % 6) : 1;
    for (int c = 0; c < copies && names.size() < count; ++c) names << n;
  }
  const ListOrder order(QLocale(QLocale::English, QLocale::UnitedStates));
  std::stable_sort(names.begin(), names.end(),
                   [&](const QString& a, const QString& b) { return order.lessThan(a, b); });
  // Forty swaps of random indices (an index may meet itself) leave the sorted list nearly, not
  // wholly, in order.
  for (int k = 0; k < 40; ++k) std::swap(names[rng() % count], names[rng() % count]);

  QStringList lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) {
    DanceRecord r;
    r.fileName = names[i] + QStringLiteral(".mp3");
    r.folder = QStringLiteral("/home/ann/Music/folk/%1").arg(i % 300);
    r.speedFactor = 1.0 + (rng() % 11) / 100.0;
    r.volume = -1200;
    r.durationSeconds = 120 + (rng() % 20000) / 100.0;
    r.country = QStringLiteral("Country %1").arg(rng() % 80);
    r.complexity = 1 + rng() % 3;
    r.danceType = 1 + rng() % 8;
    r.energy = 1 + rng() % 5;
    r.lastPlayed = DateStamp(QDate(2020, 1, 1).addDays(rng() % 2000));
    r.choreographer = QStringLiteral("Teacher %1").arg(rng() % 200);
    r.yearReleased = 1950 + rng() % 75;
    r.lastTaught = DateStamp::never();
    r.comment = rng() % 4 == 0 ? QStringLiteral("Lines, then circle") : QString();
    // The file name keeps the name even when the display name is blank.
    r.displayName = rng() % 300 == 0 ? QString() : names[i];  // some blank names
    lines << dance_line::format(r);
  }
  return lines;
}


}  // namespace kestra::bench
