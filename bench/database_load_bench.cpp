// Times opening a realistic 32667-dance database (parse, repairs, sort,
// blank-name rebuild, save) against just reading the same file and
// splitting it into lines, in one run.
#include <algorithm>
#include <chrono>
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

template <typename Fn>
double medianMs(int runs, Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QStringList lines = bench::makeDatabase(DanceDatabase::kMaxRecords);
  const QString file = dir.filePath(QStringLiteral("dance_data_int.txt"));
  const QString pristine = dir.filePath(QStringLiteral("pristine.txt"));
  textfile::writeLines(pristine, lines);

  const int runs = 7;
  const double readSplit = medianMs(runs, [&] {
    const auto read = textfile::readLines(pristine);
    if (!read || read->size() != lines.size()) std::abort();
  });

  AnswerYes dialogs;
  NoticeBoard notices;
  const ListOrder order = ListOrder::forSystem();
  DatabaseSaver saver(dir.path(), dialogs);
  DatabaseLoader loader(dir.path(), dialogs, notices, order, saver);
  int loaded = 0;
  const double loadSave = medianMs(runs, [&] {
    QFile::remove(file);
    QFile::copy(pristine, file);
    DanceDatabase db;
    ChoiceLists lists;
    loader.load(db, lists, {});
    loaded = db.count();
  });

  std::printf("database of %d dances (%lld bytes)\n", loaded,
              static_cast<long long>(QFileInfo(pristine).size()));
  std::printf("read and split lines : %8.1f ms\n", readSplit);
  std::printf("load and save        : %8.1f ms  (%.1fx read and split)\n", loadSave,
              loadSave / readSplit);
  return 0;
}
