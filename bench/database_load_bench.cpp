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

using namespace kestra;

namespace {

class AnswerYes : public Dialogs {
 public:
  void inform(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, bool, const QString&) override { return true; }
  bool askOkCancel(const QString&, const QString&) override { return true; }
};

QStringList makeDatabase(int count) {
  std::mt19937 rng(32667);
  const QStringList syllables = {"ho", "ra", "ko", "lo", "tza", "dik", "ma", "yim", "sy", "rtos",
                                 "de", "bka", "al", "u", "ne", "lul", "\u00e1", "ci", "ule", "an"};
  std::uniform_int_distribution<int> syl(0, static_cast<int>(syllables.size()) - 1);
  QStringList names;
  while (names.size() < count) {
    QString n;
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
    r.displayName = rng() % 300 == 0 ? QString() : names[i];  // some blank names
    lines << dance_line::format(r);
  }
  return lines;
}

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
  const QStringList lines = makeDatabase(DanceDatabase::kMaxRecords);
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
