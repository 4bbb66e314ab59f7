// The history on a generated database of 32667 dances and ten years of
// made-up daily logs (3650 files of 40 dances): opening Past Programs,
// showing a 400-line log, the frequency count over five years (1826 files)
// and the Magic Programmer's Run on a 3000-entry pool with its ticks.
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "QuietHost.h"
#include "Timing.h"
#include "app/Session.h"
#include "core/Cp1252.h"
#include "core/TextFile.h"
#include "history/History.h"
#include "history/MadeUpLogs.h"
#include "history/PastLogFiles.h"

using namespace kestra;

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

void setBoxes(FrequencyCount::DateBoxes& boxes, const QString& yymmdd) {
  for (int i = 0; i < 6; ++i) boxes[static_cast<std::size_t>(i)] = yymmdd.mid(i, 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::GeneratedSession generated;
  Session& session = generated.session;
  DanceDatabase& db = session.database();
  History& history = session.history();
  // Tuesday 30 December 2025, 7:30 PM.
  const QDateTime now(QDate(2025, 12, 30), QTime(19, 30));
  history.setClock([now] { return now; });
  session.sequencer().setClock([now] { return now; });
  std::printf("database of %d dances\n", db.count());

  // The club's names: every tenth dance, so that 3000 and more are known.
  QStringList names;
  for (int i = 0; i < db.count(); i += 10)
    if (!db.at(i).displayName.isEmpty()) names << db.at(i).displayName;

  const QString folder = history.ensureLogFolder(session.currentDatabase());
  past_logs::MadeUpEvenings plan;
  plan.from = now.date().addDays(-3649);
  plan.to = now.date();
  plan.weekdays = {1, 2, 3, 4, 5, 6, 7};
  plan.minDances = plan.maxDances = 40;
  plan.programmers = {QStringLiteral("Ann"), QStringLiteral("Ben")};
  auto start = Clock::now();
  const int logs = past_logs::writeMadeUpLogs(folder, session.currentDatabase(), names, plan);
  std::printf("%d logs written in %.0f ms\n", logs, msSince(start));

  // Past Programs: the placeholders, both lists, today's weekday's newest
  // log selected and shown.
  PastPrograms& past = history.pastPrograms();
  std::vector<double> opening;
  for (int run = 0; run < 11; ++run) {
    past.close();
    start = Clock::now();
    past.open();
    opening.push_back(msSince(start));
  }
  std::printf(
      "open Past Programs, %lld logs  : %7.1f ms   (target < 300 ms)  shown %s, %lld lines\n",
      static_cast<long long>(past.byDate().size()), median(opening), qPrintable(past.viewedFile()),
      static_cast<long long>(past.content().size()));

  // A 400-line log, a tenth of its dances played this evening.
  QStringList lines{QStringLiteral("Program start time: 7:30:00 PM"),
                    QStringLiteral("Program database: international"),
                    QStringLiteral("Programmer: Ann")};
  for (int k = 0; lines.size() < 397; ++k) {
    const QString& name = names[(k * 7) % names.size()];
    lines << name;
    if (k % 10 == 0) db[db.findDance(name)].crossedOut = true;
  }
  lines << QString() << QStringLiteral("Program finish time: 10:05") << QString();
  textfile::writeLines(QDir(folder).filePath(QStringLiteral("Long evening.txt")), lines);
  std::vector<double> viewing;
  for (int run = 0; run < 21; ++run) {
    start = Clock::now();
    past.view(QStringLiteral("Long evening.txt"));
    viewing.push_back(msSince(start));
  }
  std::printf("view a 400-line log           : %7.2f ms   (target < 30 ms)  %lld lines shown\n",
              median(viewing), static_cast<long long>(past.content().size()));
  past.close();

  // The frequency count over the last five years.
  FrequencyCount& count = history.frequencyCount();
  count.open();
  setBoxes(count.fromBoxes(), QStringLiteral("201231"));
  setBoxes(count.toBoxes(), QStringLiteral("251230"));
  std::vector<double> counting;
  for (int run = 0; run < 7; ++run) {
    start = Clock::now();
    count.go();
    counting.push_back(msSince(start));
  }
  std::printf(
      "frequency count, five years   : %7.1f ms   (target < 300 ms)  %d files, %d dances\n",
      median(counting), count.filesEvaluated(), count.totalDances());

  // The Magic Programmer on a count of 3000 entries, every one in the pool.
  QStringList counted;
  for (int k = 0; k < 3000; ++k)
    counted << QStringLiteral("%1    %2").arg(3001 - k).arg(cp1252::toUpper(names[k]));
  textfile::writeLines(session.dataPath(FrequencyCount::kFileName), counted << QString());
  MagicProgrammer& magic = history.magicProgrammer();
  std::vector<double> running;
  for (int run = 0; run < 11; ++run) {
    magic.close();
    magic.open();
    magic.setObscurity(1);
    start = Clock::now();
    magic.runPressed();
    running.push_back(msSince(start));
  }
  std::printf(
      "Magic Programmer Run, pool %zu : %7.1f ms   (target < 200 ms)  %s\n", magic.pool().size(),
      median(running), magic.state() == MagicProgrammer::State::Running ? "running" : "NOT running");

  // Ticks that look for a dance: the queue is emptied whenever it holds
  // nine, so that no tick returns early. A tick that adds a dance writes
  // the queue's state file (synced to the disk, for a crash), as every
  // change of the queue does; the same ticks are timed without that write.
  ProgramQueue& queue = session.queue();
  const auto tickRun = [&](const char* what) {
    std::vector<double> adding, idle;
    for (int k = 0; k < 2000; ++k) {
      if (!queue.row(8).isEmpty()) queue.clear();
      const auto before = magic.added().size();
      start = Clock::now();
      magic.magicTick();
      (magic.added().size() > before ? adding : idle).push_back(msSince(start));
    }
    std::vector<double> all = adding;
    all.insert(all.end(), idle.begin(), idle.end());
    std::printf(
        "Magic Programmer tick, %-6s : %7.3f ms   (target < 2 ms)  adding %.3f ms (%zu), not "
        "adding %.3f ms (%zu), worst %.3f ms\n",
        what, median(all), adding.empty() ? 0.0 : median(adding), adding.size(),
        idle.empty() ? 0.0 : median(idle), idle.size(), *std::max_element(all.begin(), all.end()));
  };
  tickRun("synced");
  magic.close();
  magic.open();
  magic.setObscurity(1);
  magic.runPressed();
  QObject::disconnect(&queue, &ProgramQueue::saveStateRequested, nullptr, nullptr);
  tickRun("no file");
  return 0;
}
