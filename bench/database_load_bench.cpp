// Times opening a realistic 32667-dance database (parse, repairs, sort,
// blank-name rebuild, save) against just reading the same file and
// splitting it into lines, in one run.
#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "db/DanceDatabase.h"
#include "db/DanceLine.h"
#include "db/DatabaseLoader.h"
#include "db/DatabaseSaver.h"
#include "db/ListOrder.h"
#include "programming/NoticeBoard.h"
#include "selector/ChoiceList.h"
#include "GeneratedDatabase.h"

using namespace kestra;

namespace {

class AnswerYes : public Dialogs {
 public:
  void inform(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, bool, const QString&) override { return true; }
  bool askOkCancel(const QString&, const QString&) override { return true; }
};

struct Timing {
  double first = 0;   // the first run in the process: its memory is fresh
  double median = 0;  // the steady state
};

// The times of `fn`; `setup` runs before each call, untimed.
template <typename Setup, typename Fn>
Timing timeRuns(int runs, Setup&& setup, Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    setup();
    const auto start = std::chrono::steady_clock::now();
    fn();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
  }
  const double first = times.front();
  std::sort(times.begin(), times.end());
  return {first, times[times.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QStringList lines = bench::makeDatabase(DanceDatabase::kMaxRecords);
  const QString file = dir.filePath(QStringLiteral("dance_data_int.txt"));
  const QString pristine = dir.filePath(QStringLiteral("pristine.txt"));
  textfile::writeLines(pristine, lines);

  // Both timings leave freeing what they built to the untimed setup of
  // the next run.
  const int runs = 7;
  std::optional<QStringList> read;
  const Timing readSplit = timeRuns(runs, [&] { read.reset(); }, [&] {
    read = textfile::readLines(pristine);
    if (!read || read->size() != lines.size()) std::abort();
  });

  AnswerYes dialogs;
  NoticeBoard notices;
  const ListOrder order = ListOrder::forSystem();
  DatabaseSaver saver(dir.path(), dialogs);
  DatabaseLoader loader(dir.path(), dialogs, notices, order, saver);
  // Each run opens the same file afresh into an empty table, as a start of
  // the program does.
  std::optional<DanceDatabase> db;
  std::optional<ChoiceLists> lists;
  const auto fresh = [&] {
    QFile::remove(file);
    QFile::copy(pristine, file);
    db.emplace();
    lists.emplace();
  };
  const Timing loadSave = timeRuns(runs, fresh, [&] { loader.load(*db, *lists, {}); });
  const int loaded = db->count();

  std::printf("database of %d dances (%lld bytes)\n", loaded,
              static_cast<long long>(QFileInfo(pristine).size()));
  std::printf("read and split lines : %8.1f ms\n", readSplit.median);
  std::printf("load and save        : %8.1f ms  (%.1fx read and split)\n", loadSave.median,
              loadSave.median / readSplit.median);
  std::printf("first runs           : %8.1f ms read and split, %.1f ms load and save\n",
              readSplit.first, loadSave.first);
  return 0;
}
