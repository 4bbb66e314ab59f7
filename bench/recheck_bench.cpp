// Rechecking and the search for lost music: a recheck of 32,667 dances whose
// short music files all exist (warm cache), with the length probes and
// without; a recheck with every file missing (a drive not mounted), marks
// and report included; and a search for 5,000 dances whose top folder was
// renamed, in a tree of 5,000 files in 200 folders, the other 27,667 dances
// in place.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "GeneratedDatabase.h"
#include "Timing.h"
#include "QuietHost.h"
#include "SineMp3.h"
#include "app/Session.h"
#include "core/TextFile.h"
#include "db/DanceLine.h"
#include "db/DatabaseRecheck.h"
#include "db/LostMusicSearch.h"
#include "db/MovedMarker.h"
#include "playback/LengthProbe.h"
#include "playback/engine/SourceFactory.h"
#include "playback/engine/SourceLengthProbe.h"

using namespace kestra;

namespace {

class InstantProbe : public LengthProbe {
 public:
  double lengthSeconds(const QString&) const override { return 1.0; }
};

struct Walk : RecheckHost, LostMusicHost {
  void progress(int, int) override {}
  bool keepGoing(const LostMusicProgress&) override { return true; }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using bench::median;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const int n = DanceDatabase::kMaxRecords;
  std::printf("cores: %u\n", std::thread::hardware_concurrency());

  // The dances: the generated database's names and data, each with a file
  // of its own in one of 300 folders.
  const QString music = dir.filePath("music");
  std::vector<DanceRecord> records;
  records.reserve(static_cast<std::size_t>(n));
  {
    int i = 0;
    QSet<QString> names;  // unique, as a load leaves them
    for (const QString& line : bench::makeDatabase(n)) {
      DanceRecord r;
      dance_line::parse(line, r);
      if (r.displayName.isEmpty() || names.contains(r.displayName))
        r.displayName += QStringLiteral(" %1").arg(i);
      names.insert(r.displayName);
      r.folder = QStringLiteral("%1/set %2").arg(music).arg(i % 300);
      r.fileName = QStringLiteral("Tune %1.mp3").arg(i);
      records.push_back(std::move(r));
      ++i;
    }
  }
  // Every file a copy of one short MP3 (a quarter of a second).
  const QByteArray bytes = bench::sineMp3(QDir(dir.path()), 0.25, 1, 22050, QStringLiteral("32k"));
  for (int s = 0; s < 300; ++s) QDir().mkpath(QStringLiteral("%1/set %2").arg(music).arg(s));
  for (const DanceRecord& r : records) writeFile(r.fullPath(), bytes);

  bench::Quiet quiet;
  quiet.answerYes = true;  // go ahead; and mark the dances of a vanished drive
  Session session(dir.path(), quiet, quiet);
  session.selection().setView(&quiet);
  session.startUp(quiet);
  DanceDatabase& db = session.database();
  const auto reset = [&](const std::vector<DanceRecord>& table) {
    db.replaceRecords(table);
    session.sortTable();
  };
  Walk walk;
  audio::SourceFactory sources;
  audio::SourceLengthProbe realProbe(sources);
  InstantProbe instant;

  // 1. Every file there.
  {
    reset(records);
    std::printf("recheck of %d dances whose files all exist (%lld-byte MP3s, warm cache):\n", n,
                static_cast<long long>(bytes.size()));
    session.setLengthProbe(&instant);
    std::vector<double> runs;
    for (int k = 0; k < 3; ++k) {
      reset(records);
      const auto start = std::chrono::steady_clock::now();
      DatabaseRecheck(session, walk).run();
      runs.push_back(secondsSince(start));
    }
    const double walkOnly = median(runs);
    std::printf("  without length probes (existence, sort)   : %6.2f s  %6.3f ms a dance\n",
                walkOnly, walkOnly / n * 1000);
    session.setLengthProbe(&realProbe);
    reset(records);
    const auto start = std::chrono::steady_clock::now();
    const DatabaseRecheck::Outcome out = DatabaseRecheck(session, walk).run();
    const double s = secondsSince(start);
    std::printf(
        "  with length probes on every core          : %6.2f s  %6.3f ms a dance (%d problems)\n",
        s, s / n * 1000, out.problems);
  }

  // 2. The drive not mounted: every file missing, all marked and reported.
  {
    std::vector<DanceRecord> unmounted = records;
    for (DanceRecord& r : unmounted)
      r.folder.replace(music, QStringLiteral("/media/ann/NOT MOUNTED"));
    std::vector<double> runs;
    int marked = 0;
    for (int k = 0; k < 3; ++k) {
      reset(unmounted);
      QFile::remove(dir.filePath("db_probs.txt"));
      const auto start = std::chrono::steady_clock::now();
      marked = DatabaseRecheck(session, walk).run().marked;
      runs.push_back(secondsSince(start));
    }
    std::printf(
        "recheck with every file missing, %d marked and reported: %6.2f s (median of 3; target < 5 "
        "s)\n",
        marked, median(runs));
    std::printf("  (report of %lld bytes)\n",
                static_cast<long long>(QFileInfo(dir.filePath("db_probs.txt")).size()));
  }

  // 3. Lost music: 5,000 dances under a top folder that was renamed.
  {
    const int lost = 5000;
    const QString before = dir.filePath("lost old"), after = dir.filePath("lost new");
    std::vector<DanceRecord> table = records;
    for (int i = 0; i < lost; ++i) {
      DanceRecord& r = table[static_cast<std::size_t>(i * (n / lost))];
      const QString sub = QStringLiteral("/album %1/disc %2").arg(i % 200 / 10).arg(i % 200);
      r.folder = before + sub;
      r.fileName = QStringLiteral("Lost %1.mp3").arg(i);
      r.displayName += moved_marker::kMarker;
      QDir().mkpath(after + sub);
      writeFile(after + sub + QLatin1Char('/') + r.fileName, QByteArray());
    }
    std::vector<double> runs;
    LostMusicSearch::Outcome out;
    for (int k = 0; k < 3; ++k) {
      reset(table);
      const auto start = std::chrono::steady_clock::now();
      out = LostMusicSearch(session, walk).run(after);
      runs.push_back(secondsSince(start));
    }
    std::printf(
        "search for %d lost dances in a tree of %d files in 200 folders, %d in place: "
        "%6.2f s (median of 3; target < 3 s; %d found)\n",
        lost, lost, out.inPlace, median(runs), out.found);
  }
  return 0;
}
