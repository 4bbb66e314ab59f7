// Playlists, AutoPlay and the export on a generated database of 32667
// dances: adding one dance to a 300-entry playlist with its total time,
// AutoPlay of 300 entries appended to a queue, and the export of every
// dance in the normal and the tabular layout.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "QuietHost.h"
#include "Timing.h"
#include "app/Session.h"
#include "core/TextFile.h"
#include "selector/ExportList.h"

using namespace kestra;

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::GeneratedSession generated;
  Session& session = generated.session;
  const QTemporaryDir& dir = generated.dir;
  DanceDatabase& db = session.database();
  std::printf("database of %d dances\n", db.count());

  // 300 dances from all over the table, and the names added to them.
  std::mt19937 rng(16);
  const auto anyDance = [&] {
    const DanceRecord& d = db.at(static_cast<int>(rng() % static_cast<unsigned>(db.count())));
    return QueueEntry{d.displayName.isEmpty() ? QStringLiteral("STOP") : d.displayName, 255, false,
                      false};
  };
  QList<QueueEntry> three;
  for (int i = 0; i < 300; ++i) three << anyDance();

  PlaylistEditor& editor = session.playlistEditor();
  editor.open();
  std::vector<double> warm, cold;
  QString total;
  for (int run = 0; run < 41; ++run) {
    session.playlist().setEntries(three);
    editor.totalTimeText();  // the playlist as it stood, its names known
    const QueueEntry added = anyDance();
    auto start = Clock::now();
    editor.addFromSelector(added.text, added.color, false);
    total = editor.totalTimeText();
    warm.push_back(msSince(start));

    // The same after the table changed: every name is looked up again.
    session.playlist().setEntries(three);
    db.bumpRevision();
    start = Clock::now();
    editor.addFromSelector(added.text, added.color, false);
    editor.totalTimeText();
    cold.push_back(msSince(start));
  }
  std::printf(
      "add a dance to 300 + total time  : %7.3f ms   (target < 5 ms; after a table change %.3f ms) "
      " total %s\n",
      median(warm), median(cold), qPrintable(total));

  // AutoPlay: 300 entries (a tenth of them repeated) after a queue of 20.
  QList<QueueEntry> playlist = three;
  for (int i = 0; i < 30; ++i) playlist[i * 10] = playlist[i * 10 + 1];
  QList<QueueEntry> start20 = three.mid(100, 20);
  ProgramQueue& queue = session.queue();
  int writes = 0;
  QObject::connect(&queue, &ProgramQueue::saveStateRequested, [&] { ++writes; });
  std::vector<double> autoPlay;
  std::vector<double> autoPlayCold;
  int lastWrites = 0;
  for (int run = 0; run < 42; ++run) {
    queue.fill(start20, ProgramQueue::Fill::Replace);
    session.playlist().setEntries(playlist);
    // Every other run as after opening the database: no name known yet.
    if (run % 2) db.bumpRevision();
    writes = 0;
    const auto start = Clock::now();
    session.autoPlay().run(session.playlist(), AutoPlay::Mode::Append);
    (run % 2 ? autoPlayCold : autoPlay).push_back(msSince(start));
    lastWrites = writes;
  }
  std::printf(
      "AutoPlay 300 entries, append     : %7.3f ms   (target < 50 ms; after a table change %.3f "
      "ms)  %d state-file write(s), queue %d\n",
      median(autoPlay), median(autoPlayCold), lastWrites, queue.count());

  // The export of every dance.
  Selector& selector = session.selector();
  selector.applyFilters();
  ExportList exporter(session);
  std::vector<double> normal, tabular;
  for (int run = 0; run < 11; ++run) {
    const auto start = Clock::now();
    exporter.write(dir.path(), QStringLiteral("normal"), false, false);
    normal.push_back(msSince(start));
  }
  selector.setTabularView(true);
  for (int run = 0; run < 11; ++run) {
    const auto start = Clock::now();
    exporter.write(dir.path(), QStringLiteral("tabular"), false, false);
    tabular.push_back(msSince(start));
  }
  const auto lines = [&](const char* name) {
    return textfile::readLines(dir.filePath(QString::fromLatin1(name)))->size();
  };
  std::printf("export, normal layout            : %7.1f ms   (target < 500 ms)  %lld lines\n",
              median(normal), static_cast<long long>(lines("normal.txt")));
  std::printf("export, tabular layout           : %7.1f ms   (target < 500 ms)  %lld lines\n",
              median(tabular), static_cast<long long>(lines("tabular.txt")));
  return 0;
}
