// Dropping 2,000 music files from the file manager on the Program queue of
// a database of 27,667 dances: the check pass, the import run without its
// length probes (matching, insert, queueing, sort and save), the same run
// again with every file already there, and the run with real probes; and
// how many messages the programmer is shown.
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
#include "Timing.h"
#include "GeneratedDatabase.h"
#include "QuietHost.h"
#include "app/Session.h"
#include "core/TextFile.h"
#include "maintenance/FileDrop.h"
#include "maintenance/GroupAdd.h"
#include "playback/LengthProbe.h"
#include "playback/engine/SourceFactory.h"
#include "playback/engine/SourceLengthProbe.h"

using namespace kestra;

namespace {

using bench::Busy;
using bench::InstantProbe;

// Counts the messages; questions are answered Yes.
struct Counting : bench::Quiet {
  // Counts messages instead of dropping them, so a run can show how many the programmer would see.
  void inform(const QString&, const QString&, Icon) override { ++messages; }
  bool askYesNo(const QString&, bool, const QString&) override {
    ++questions;
    return true;
  }
  int messages = 0;
  int questions = 0;
};

// The windows of a drop, without windows: the import list is kept.
struct Windows : FileDropHost {
  bool takeAddingWindow() override { return true; }
  void showInstructionPage(const QString&) override { ++pages; }
  bool openFolder(const DroppedFolder&) override { return true; }
  void closeFolderWindow() override {}
  // Keeps the import list so the benchmark can hand those paths to GroupAdd.
  bool openImport(const std::vector<DroppedFile>& f) override {
    files = f;
    return true;
  }
  void noteForAddingWindow(const QString&) override {}
  std::vector<DroppedFile> files;
  int pages = 0;
};

using bench::msSince;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // Leaves 5000 places below the record limit, room for the 2000 dropped files.
  const int base = DanceDatabase::kMaxRecords - 5000;
  textfile::writeLines(dir.filePath("dance_data_int.txt"), bench::makeDatabase(base));
  Counting quiet;
  Session session(dir.path(), quiet, quiet);
  session.selection().setView(&quiet);
  session.startUp(quiet);
  session.settings().databaseNicknames = {QStringLiteral("Folk"), QString()};
  session.selection().chooseProgrammer(QStringLiteral("Ann"));
  // A copy of the table as opened, put back before the run with real probes.
  const std::vector<DanceRecord> loaded = session.database().records();
  std::printf("cores: %u\n", std::thread::hardware_concurrency());

  // 2,000 one-second MP3 files in one folder, dropped in reverse order.
  const QString folder = dir.filePath("dropped");
  QDir().mkpath(folder);
  const QString wav = dir.filePath("one.wav"), mp3 = dir.filePath("one.mp3");
  QProcess::execute("ffmpeg", {"-v", "quiet", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                               "-ac", "2", "-ar", "44100", wav});
  QProcess::execute("ffmpeg", {"-v", "quiet", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a", "128k", mp3});
  QFile source(mp3);
  source.open(QIODevice::ReadOnly);
  const QByteArray bytes = source.readAll();
  QStringList paths;
  // From 1999 down, so the paths come in reverse name order; the number is padded to four digits,
  // e.g. "Dropped tune 0042.mp3".
  for (int k = 1999; k >= 0; --k) {
    const QString path = QStringLiteral("%1/Dropped tune %2.mp3").arg(folder).arg(k, 4, 10, QLatin1Char('0'));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    paths << path;
  }

  Windows windows;
  FileDrop& drop = session.fileDrop();
  drop.setHost(&windows);
  audio::SourceFactory sources;
  audio::SourceLengthProbe realProbe(sources);
  InstantProbe instant;

  // Times the drop and its pending work as the check pass, then the import of only the files the
  // check passed on, as a separate timing.
  const auto dropAndImport = [&](LengthProbe& probe, const char* what, const char* target) {
    session.setLengthProbe(&probe);
    // Counts start at zero for each drop.
    quiet.messages = quiet.questions = 0;
    auto start = std::chrono::steady_clock::now();
    // Dropped on the Program panel at row 0.
    drop.drop(paths, {QueueTarget::Panel::Program, 0});
    drop.runPending();
    const double check = msSince(start);
    QStringList importPaths;
    for (const DroppedFile& f : windows.files) importPaths << f.path;
    GroupAdd add(session);
    add.setQueueTarget(drop.target());
    add.setImportFiles(importPaths);
    // The import defaults applied to an empty record serve as the template for every new dance.
    DanceRecord templ = GroupAdd::importDefaults(DanceRecord{});
    Busy busy;
    start = std::chrono::steady_clock::now();
    add.addNewDances(templ, 0, busy);
    const double run = msSince(start);
    drop.importClosed();
    const FolderAddRun::Outcome& out = add.lastOutcome();
    std::printf("%s\n", what);
    std::printf("  check pass of %lld dropped files       : %8.1f ms  (target < 500 ms)\n",
                static_cast<long long>(paths.size()), check);
    std::printf("  import run                             : %8.1f ms  (%s)\n", run, target);
    // The queue count is not cleared between the first two runs, so the second shows what both
    // queued; it is cleared before the third.
    std::printf("  %d added, %d identical, %d queued; messages %d, questions %d (target: no per-file dialog)\n",
                out.added, out.identical, session.queue().count(), quiet.messages, quiet.questions);
  };

  std::printf("2000 files dropped on Program row 0, database of %d dances:\n", base);
  dropAndImport(instant, "without probing (matching, insert, queueing, sort, save):", "target < 2000 ms");
  dropAndImport(instant, "the same drop again, every file already there:", "target < 2000 ms");
  // Table, selector and queue are put back so the run with real probes adds every file again.
  session.database().replaceRecords(loaded);
  session.selector().followDatabase();
  session.queue().clear();
  dropAndImport(realProbe, "with a real length probe of every file, on every core:", "probing included");
  return 0;
}
