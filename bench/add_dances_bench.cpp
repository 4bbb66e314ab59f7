// Adding dances: naming 5,000 new dances against 32,667 names; adding a
// tree of 5,000 short files in 500 folders to a database of 27,667 dances
// (everything but the length probes, then with them), adding the same tree
// again; and the cost of one length probe beside ffprobe's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "AddRunStubs.h"
#include "GeneratedDatabase.h"
#include "QuietHost.h"
#include "SineMp3.h"
#include "app/Session.h"
#include "core/TextFile.h"
#include "db/DanceLine.h"
#include "maintenance/FolderAddRun.h"
#include "maintenance/UniqueNamer.h"
#include "playback/LengthProbe.h"
#include "playback/ProbeBatch.h"
#include "playback/engine/SourceFactory.h"
#include "playback/engine/SourceLengthProbe.h"

using namespace kestra;

namespace {

using bench::Busy;
using bench::InstantProbe;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How many times the database file was replaced (its inode changes).
QString fileStamp(const QString& path) {
  // The size and the last-modified time in milliseconds, joined as a string; a save that changes
  // either gives a different stamp, which addTree compares before and after a run.
  QFile f(path);
  return QString::number(f.size()) + QLatin1Char('/') +
         QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // Leaves 5000 places below the record limit for the 5000 files of the tree.
  const int base = DanceDatabase::kMaxRecords - 5000;
  const QStringList original = bench::makeDatabase(base);
  textfile::writeLines(dir.filePath("dance_data_int.txt"), original);
  bench::Quiet quiet;
  // Any question asked during the add runs is answered Yes.
  quiet.answerYes = true;
  Session session(dir.path(), quiet, quiet);
  session.selection().setView(&quiet);
  session.startUp(quiet);
  session.settings().databaseNicknames = {QStringLiteral("Folk"), QString()};
  session.selection().chooseProgrammer(QStringLiteral("Ann"));
  // A copy of the table as opened, which reset puts back before the runs with real probes.
  const std::vector<DanceRecord> loaded = session.database().records();
  std::printf("cores: %u\n", std::thread::hardware_concurrency());

  // 1. Naming: 5,000 candidates over 250 base names (20 each, some of them
  // names the table already has) against a full table of 32,667 names.
  {
    // A table apart from the session, filled by parsing each generated line, for the naming test
    // alone.
    DanceDatabase full;
    for (const QString& line : bench::makeDatabase(DanceDatabase::kMaxRecords)) {
      DanceRecord r;
      dance_line::parse(line, r);
      full.append(r);
    }
    QStringList candidates;
    // The first 50 of every 250 indices reuse a name already in the table (at i * 7 wrapped to the
    // count); the other 200 give "New dance 50" to "New dance 249". For example i = 300 gives 300
    // % 250 = 50, so "New dance 50"; each base name comes 20 times.
    for (int i = 0; i < 5000; ++i)
      candidates << (i % 250 < 50 ? full.at(i * 7 % full.count()).displayName
                                  : QStringLiteral("New dance %1").arg(i % 250));
    // The name hash is made when a database is opened (every lookup uses it).
    auto start = std::chrono::steady_clock::now();
    // This first lookup is timed apart, so the nine runs below time naming alone.
    full.findDance(QString());
    const double hashMs = secondsSince(start) * 1000;
    std::vector<double> runs;
    int refused = 0;
    for (int rep = 0; rep < 9; ++rep) {
      start = std::chrono::steady_clock::now();
      // A fresh namer each repetition, so names taken in one run do not carry into the next.
      UniqueNamer namer(full);
      refused = 0;
      for (const QString& c : candidates) {
        const UniqueNamer::Result r = namer.make(c);
        if (r.refused) {
          ++refused;
          continue;
        }
        // Taking the accepted name makes the next candidate with the same base name get a
        // different one.
        namer.take(r.name);
      }
      runs.push_back(secondsSince(start) * 1000);
    }
    // With nine runs the median is runs[4].
    std::sort(runs.begin(), runs.end());
    std::printf("naming 5000 new dances against %d names: %7.2f ms (median of 9; target < 50 ms; %d refused)\n",
                full.count(), runs[runs.size() / 2], refused);
    std::printf("  (the table's name hash, made once at opening: %.2f ms)\n", hashMs);
  }

  // The tree: 500 folders of 10 one-second MP3 files, all copies of one.
  const QString tree = dir.filePath("tree");
  QDir().mkpath(tree);
  // One second of tone, two channels, 44100 Hz, 128k: the bytes copied into all 5000 files.
  const QByteArray bytes = bench::sineMp3(QDir(dir.path()), 1, 2, 44100, QStringLiteral("128k"));
  std::vector<QString> files;
  for (int d = 0; d < 500; ++d) {
    // d / 20 groups the 500 sets into 25 groups of 20, so the run walks two levels of subfolders.
    const QString folder = QStringLiteral("%1/group %2/set %3").arg(tree).arg(d / 20).arg(d);
    QDir().mkpath(folder);
    for (int k = 0; k < 10; ++k) {
      const QString path = QStringLiteral("%1/Tune %2-%3.mp3").arg(folder).arg(d).arg(k);
      QFile f(path);
      f.open(QIODevice::WriteOnly);
      f.write(bytes);
      files.push_back(path);
    }
  }
  DanceRecord templ;
  templ.country = QStringLiteral("Bulgaria");
  // The chained assignment sets all three fields to 1.
  templ.danceType = templ.complexity = templ.energy = 1;
  templ.lastTaught = DateStamp::never();
  FolderAddRun::Options options;
  options.folder = tree;
  options.subfolders = true;
  options.templ = templ;
  Busy host;
  const QString dbFile = dir.filePath("dance_data_int.txt");

  audio::SourceFactory sources;
  audio::SourceLengthProbe realProbe(sources);
  InstantProbe instant;
  // Sets the session's probe before each run and reports the time, the outcome counts and whether
  // the database file changed; "once" only means the stamp differs, not a count of saves.
  const auto addTree = [&](LengthProbe& probe, const char* what) {
    session.setLengthProbe(&probe);
    const QString before = fileStamp(dbFile);
    const auto start = std::chrono::steady_clock::now();
    const FolderAddRun::Outcome out = FolderAddRun(session, host).run(options);
    const double s = secondsSince(start);
    std::printf("%-58s %6.2f s  (%d added, %d identical, saved %s)\n", what, s, out.added,
                out.identical, fileStamp(dbFile) != before ? "once" : "no");
    return s;
  };
  // Restores the table as opened so the runs with real probes add the whole tree again instead of
  // finding it there; the selector is then brought in step with the table.
  const auto reset = [&] {
    session.database().replaceRecords(loaded);
    session.selector().followDatabase();
  };

  std::printf("tree of %zu files in 500 folders, database of %d dances:\n", files.size(), base);
  addTree(instant, "  add, everything but probing (target < 3 s)");
  // The second run finds every file already in the table, so it times the skipping.
  addTree(instant, "  add again, all skipped, lengths given");
  reset();
  addTree(realProbe, "  add with probing on every core");
  addTree(realProbe, "  add again, all skipped, with probing (target < 5 s)");

  // The cost of one probe: in-process (one core, and all cores), ffprobe.
  {
    const int n = 500;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) realProbe.lengthSeconds(files[static_cast<std::size_t>(i)]);
    // Total seconds over 500 probes, times 1000, gives milliseconds a file.
    const double one = secondsSince(start) / n * 1000;
    start = std::chrono::steady_clock::now();
    {
      // The batch is destroyed at the end of this block, inside the timed span.
      ProbeBatch batch(realProbe, files);
      // Each result is waited for in turn, calling waitFor with 50 until it returns true.
      for (int i = 0; i < batch.size(); ++i)
        while (!batch.waitFor(i, 50)) {
        }
    }
    // Divided by all 5000 files, not by the 500 of the single-core loop.
    const double pool = secondsSince(start) / static_cast<double>(files.size()) * 1000;
    const int m = 50;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < m; ++i) {
      QProcess p;
      // Output is discarded, so only the process's run is timed.
      p.setStandardOutputFile(QProcess::nullDevice());
      p.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                          files[static_cast<std::size_t>(i)]});
      p.waitForFinished();
    }
    const double ffprobe = secondsSince(start) / m * 1000;
    std::printf("length probe of a one-second MP3:\n");
    std::printf("  in-process, one core    : %6.2f ms a file (exact to the frame)\n", one);
    std::printf("  in-process, every core  : %6.2f ms a file (%zu files)\n", pool, files.size());
    std::printf("  ffprobe, one per file   : %6.2f ms a file (header estimate)\n", ffprobe);
  }
  return 0;
}
