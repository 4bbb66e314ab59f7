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
#include "app/Session.h"
#include "core/TextFile.h"

using namespace kestra;

namespace {

template <typename Fn>
double medianMs(int runs, Fn&& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  textfile::writeLines(dir.filePath("dance_data_int.txt"), bench::makeDatabase(DanceDatabase::kMaxRecords));
  bench::Quiet quiet;
  Session session(dir.path(), quiet, quiet);
  session.selection().setView(&quiet);
  session.startUp(quiet);
  session.settings().databaseNicknames = {QStringLiteral("Folk"), QString()};
  session.selection().chooseProgrammer(QStringLiteral("Ann"));
  Selector& selector = session.selector();
  std::printf("database of %d dances\n", session.database().count());

  selector.filter().typeChoice = 1;
  const double filters = medianMs(51, [&] { selector.applyFilters(); });
  selector.filter().typeChoice = 0;
  const double filtersAll = medianMs(51, [&] { selector.applyFilters(); });
  int found = 0;
  const double search = medianMs(51, [&] {
    selector.applyFilters();
    selector.setSearchText(QStringLiteral("*ora"));
    found = selector.foundCount();
    selector.setSearchText(QString());
  });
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
