// The phone pages' live updates on the real program (silent output, server
// on 127.0.0.1): 50 display sockets and one paired remote. How long a
// remote Next or Previous takes to reach the last of the 50 displays, and
// the program's CPU while a dance plays, first unwatched, then watched by
// the 50.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include "Timing.h"
#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

using bench::Clock;

constexpr int kDisplays = 50;
constexpr int kRounds = 20;
constexpr int kCpuSeconds = 10;

// Runs the event loop until `done` holds (checked every 5 ms) or `ms` pass.
bool runUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || t.elapsed() >= ms) loop.quit();
  });
  poll.start(5);
  if (!done()) loop.exec();
  return done();
}

// The process's user and system CPU time in seconds, from /proc.
double cpuSeconds(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray stat = f.readAll();
  // The fields after the command name (which may hold blanks): state is
  // field 3, utime 14, stime 15.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return (fields[11].toDouble() + fields[12].toDouble()) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The program's CPU in % of one core over `seconds` of the event loop.
double cpuPercent(qint64 pid, int seconds) {
  const double before = cpuSeconds(pid);
  const auto start = Clock::now();
  runUntil([] { return false; }, seconds * 1000);
  const double wall = bench::msSince(start) / 1000.0;
  return 100.0 * (cpuSeconds(pid) - before) / wall;
}

// A phone showing the display page: what it shows and when that changed.
struct Display {
  QWebSocket socket;
  QString bigText;
  int states = 0;
  bool changed = false;
  Clock::time_point changedAt;
};

QJsonObject parse(const QString& message) {
  return QJsonDocument::fromJson(message.toUtf8()).object();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempDir dir;
  // Dances of five minutes: the one playing never ends during the run.
  makeCollection(dir, 300);
  PlayerProcess player(
      dir,
      {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3", "queue Dance 4", "play"},
      {"--remote-listen", "127.0.0.1:0"});
  if (!player.waitForValue("now playing", "Dance 1") ||
      !player.waitFor("remote",
                      [](const QString& v) { return v.startsWith("http://127.0.0.1:"); }) ||
      !player.waitFor("pairing", [](const QString& v) { return !v.isEmpty(); })) {
    std::printf("the program did not start its server:\n%s\n", player.lastStatus().c_str());
    return 1;
  }
  QString base = player.value("remote");
  base.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QString code = player.value("pairing");
  const qint64 pid = player.process.processId();
  std::printf("%d display sockets and one remote on %s, dances of 300 s\n", kDisplays,
              qPrintable(base));

  const double idleCpu = cpuPercent(pid, kCpuSeconds);

  std::vector<std::unique_ptr<Display>> displays;
  for (int i = 0; i < kDisplays; ++i) {
    auto d = std::make_unique<Display>();
    Display* raw = d.get();
    QObject::connect(&d->socket, &QWebSocket::textMessageReceived, [raw](const QString& message) {
      const QJsonObject m = parse(message);
      if (m.value(QStringLiteral("type")).toString() != QLatin1String("state")) return;
      const QString big = m.value(QStringLiteral("bigText")).toString();
      ++raw->states;
      // The first state that shows another dance (not the empty moment
      // between two).
      if (!raw->changed && !big.isEmpty() && big != raw->bigText) {
        raw->changed = true;
        raw->changedAt = Clock::now();
      }
      raw->bigText = big;
    });
    d->socket.open(QUrl(base + QStringLiteral("/ws/display")));
    displays.push_back(std::move(d));
  }
  const bool allConnected = runUntil(
      [&] {
        for (const auto& d : displays)
          if (d->states == 0) return false;
        return true;
      },
      30000);
  if (!allConnected) {
    std::printf("not every display socket got its first state\n");
    return 1;
  }

  QWebSocket remote;
  bool paired = false;
  QString refused;
  QObject::connect(&remote, &QWebSocket::connected, [&] {
    remote.sendTextMessage(QJsonDocument(QJsonObject{{"type", "pair"}, {"code", code}})
                               .toJson(QJsonDocument::Compact));
  });
  QObject::connect(&remote, &QWebSocket::textMessageReceived, [&](const QString& message) {
    const QJsonObject m = parse(message);
    if (m.value(QStringLiteral("type")).toString() == QLatin1String("paired")) paired = true;
    if (m.value(QStringLiteral("type")).toString() == QLatin1String("refused"))
      refused = m.value(QStringLiteral("text")).toString();
  });
  remote.open(QUrl(base + QStringLiteral("/ws/remote")));
  if (!runUntil([&] { return paired || !refused.isEmpty(); }, 30000) || !paired) {
    std::printf("the remote was not paired: %s\n", qPrintable(refused));
    return 1;
  }

  const double watchedCpu = cpuPercent(pid, kCpuSeconds);

  // Next and Previous in turn: the dance shown changes each round.
  std::vector<double> latencies;
  int missed = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (auto& d : displays) d->changed = false;
    const QString command = round % 2 == 0 ? QStringLiteral("4") : QStringLiteral("3");
    const auto t0 = Clock::now();
    remote.sendTextMessage(QJsonDocument(QJsonObject{{"type", "command"}, {"code", command}})
                               .toJson(QJsonDocument::Compact));
    const bool all = runUntil(
        [&] {
          for (const auto& d : displays)
            if (!d->changed) return false;
          return true;
        },
        5000);
    if (!all) {
      ++missed;
      continue;
    }
    auto last = t0;
    for (const auto& d : displays) last = std::max(last, d->changedAt);
    latencies.push_back(std::chrono::duration<double, std::milli>(last - t0).count());
    // Let the change settle before the next one.
    runUntil([] { return false; }, 300);
  }

  if (latencies.empty()) {
    std::printf("no round reached every display (%d missed)\n", missed);
    return 1;
  }
  std::printf(
      "remote Next/Previous -> last of %d displays: median %6.1f ms, worst %6.1f ms   "
      "(target < 100 ms)  %zu rounds, %d missed\n",
      kDisplays, bench::median(latencies), *std::max_element(latencies.begin(), latencies.end()),
      latencies.size(), missed);
  std::printf("player CPU, dance playing, no sockets        : %5.2f %% of a core\n", idleCpu);
  std::printf(
      "player CPU, dance playing, %d displays watch : %5.2f %% of a core   (target < 5 %%)\n",
      kDisplays, watchedCpu);
  return 0;
}
