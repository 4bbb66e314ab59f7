// Time per filter click in favorites mode: 1000 favorites over a generated
// database of 32667 dances, beside the normal filter and beside looking
// each favorite up by a scan of the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "GeneratedDatabase.h"
#include "QuietHost.h"
#include "Timing.h"
#include "app/Session.h"
#include "core/TextFile.h"

using namespace kestra;

using bench::firstAndMedianMs;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::GeneratedSession generated;
  Session& session = generated.session;
  Selector& selector = session.selector();
  const DanceDatabase& db = session.database();

  // 1000 favorites spread over the table, in no order.
  QStringList favorites;
  for (int i = 0; favorites.size() < 1000; i += db.count() / 1000) favorites << db.at(i).displayName;
  std::shuffle(favorites.begin(), favorites.end(), std::mt19937(1000));
  QDir(generated.dir.path()).mkdir(QStringLiteral("favorites"));
  textfile::writeLines(generated.dir.filePath(QStringLiteral("favorites/Ann.txt")), favorites);
  std::printf("database of %d dances, %lld favorites\n", db.count(), static_cast<long long>(favorites.size()));

  session.favorites().penguinPressed(true);
  if (!selector.filter().favoritesOn) {
    std::printf("favorites mode did not come on\n");
    return 1;
  }
  int type = 0;
  const auto click = firstAndMedianMs(51, [&] {
    selector.filter().typeChoice = type;
    type = (type + 1) % 9;
    selector.applyFilters();
  });
  const int shown = selector.foundCount();
  selector.filter().favoritesOn = false;
  const auto normal = firstAndMedianMs(51, [&] {
    selector.filter().typeChoice = type;
    type = (type + 1) % 9;
    selector.applyFilters();
  });
  // What a lookup by scanning the table would cost for the same names.
  const auto scan = firstAndMedianMs(3, [&] {
    int hits = 0;
    for (const QString& name : favorites)
      for (const DanceRecord& r : db.records())
        if (r.displayName == name) {
          ++hits;
          break;
        }
    if (hits < 0) std::printf("?");
  });
  std::printf("favorites filter click (target < 5 ms) : %6.2f ms median, %6.2f ms first  (%d shown last)\n",
              click.second, click.first, shown);
  std::printf("normal filter click                    : %6.2f ms median\n", normal.second);
  std::printf("1000 names found by scanning the table : %6.2f ms (what the name hash saves)\n", scan.second);
  return 0;
}
