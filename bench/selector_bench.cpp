// Time per call of the Selector's filters plus a three-letter substring
// search over a generated database of 32667 dances.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "GeneratedDatabase.h"
#include "QuietHost.h"
#include "Timing.h"
#include "app/Session.h"
#include "core/TextFile.h"

using namespace kestra;

using bench::medianMs;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::GeneratedSession generated;
  Session& session = generated.session;
  Selector& selector = session.selector();
  std::printf("database of %d dances\n", session.database().count());

  // With typeChoice 1 the filter keeps one type only; setting it back to 0 below lets every dance
  // pass, so the two timings bracket a narrow and a full result. Each figure is the median of 51
  // calls.
  selector.filter().typeChoice = 1;
  const double filters = medianMs(51, [&] { selector.applyFilters(); });
  selector.filter().typeChoice = 0;
  const double filtersAll = medianMs(51, [&] { selector.applyFilters(); });
  int found = 0;
  // Each call reapplies the filters first, so every search starts from the full filtered list.
  // Clearing the text at the end leaves the next call starting empty, and found keeps the count
  // from the last call.
  const double search = medianMs(51, [&] {
    selector.applyFilters();
    selector.setSearchText(QStringLiteral("*ora"));
    found = selector.foundCount();
    selector.setSearchText(QString());
  });
  // The typed "Tz" is cleared in each call, so all 51 calls position from an empty search.
  const double typed = medianMs(51, [&] {
    selector.setSearchText(QStringLiteral("Tz"));
    selector.setSearchText(QString());
  });
  std::printf("applyFilters (one type)          : %6.2f ms\n", filters);
  std::printf("applyFilters (everything passes) : %6.2f ms\n", filtersAll);
  std::printf("applyFilters + \"*ora\" search     : %6.2f ms  (%d found)\n", search, found);
  std::printf("prefix positioning \"Tz\"          : %6.2f ms\n", typed);
  return 0;
}
