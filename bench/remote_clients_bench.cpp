// The phone pages' live updates on the real program (silent output, server
// on 127.0.0.1): 50 display sockets and one paired remote. How long a
// remote Next or Previous takes to reach the last of the 50 displays, and
// the program's CPU while a dance plays, first unwatched, then watched by
// the 50.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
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

// A phone showing the display page: what it shows, and when the field a
// round watches first showed something new.
struct Display {
  QWebSocket socket;
  QHash<QString, QString> shown;
  int states = 0;
  int messages = 0;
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

  // The message field the current round waits for.
  QString watched = QStringLiteral("bigText");
  std::vector<std::unique_ptr<Display>> displays;
  for (int i = 0; i < kDisplays; ++i) {
    auto d = std::make_unique<Display>();
    Display* raw = d.get();
    QObject::connect(&d->socket, &QWebSocket::textMessageReceived,
                     [raw, &watched](const QString& message) {
                       const QJsonObject m = parse(message);
                       ++raw->messages;
                       if (m.value(QStringLiteral("type")).toString() == QLatin1String("state"))
                         ++raw->states;
                       if (!m.contains(watched)) return;
                       const QString value = m.value(watched).toString();
                       // Not the empty moment between two dances.
                       if (!raw->changed && !value.isEmpty() && value != raw->shown[watched]) {
                         raw->changed = true;
                         raw->changedAt = Clock::now();
                       }
                       raw->shown[watched] = value;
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

  const auto received = [&] {
    long long n = 0;
    for (const auto& d : displays) n += d->messages;
    return n;
  };
  const long long before = received();
  const double watchedCpu = cpuPercent(pid, kCpuSeconds);
  const double perSecond = static_cast<double>(received() - before) / kDisplays / kCpuSeconds;

  // `rounds` commands, each `commands[round % 2]`: when each reached the
  // first and the last display, in ms after it was sent.
  int missed = 0;
  const auto measure = [&](const QString& field, const QStringList& commands, int rounds,
                           std::vector<double>& lastMs, std::vector<double>& firstMs) {
    watched = field;
    for (int round = 0; round < rounds; ++round) {
      for (auto& d : displays) d->changed = false;
      const auto t0 = Clock::now();
      remote.sendTextMessage(
          QJsonDocument(QJsonObject{{"type", "command"}, {"code", commands[round % 2]}})
              .toJson(QJsonDocument::Compact));
      const bool all = runUntil(
          [&] {
            for (const auto& d : displays)
              if (!d->changed) return false;
            return true;
          },
          5000);
      if (all) {
        auto first = displays.front()->changedAt, last = t0;
        for (const auto& d : displays) {
          first = std::min(first, d->changedAt);
          last = std::max(last, d->changedAt);
        }
        firstMs.push_back(std::chrono::duration<double, std::milli>(first - t0).count());
        lastMs.push_back(std::chrono::duration<double, std::milli>(last - t0).count());
      } else {
        ++missed;
      }
      // Let the change settle before the next one.
      runUntil([] { return false; }, 300);
    }
  };
  // Next and Previous in turn: the dance shown changes each round. Then
  // Pause and Un-Pause: only the status changes.
  std::vector<double> latencies, firsts, pauseLatencies, pauseFirsts;
  measure(QStringLiteral("bigText"), {QStringLiteral("4"), QStringLiteral("3")}, kRounds, latencies,
          firsts);
  measure(QStringLiteral("status"), {QStringLiteral("8"), QStringLiteral("8")}, kRounds / 2,
          pauseLatencies, pauseFirsts);

  if (latencies.empty() || pauseLatencies.empty()) {
    std::printf("no round reached every display (%d missed)\n", missed);
    return 1;
  }
  std::printf(
      "remote Next/Previous -> last of %d displays: median %6.1f ms, worst %6.1f ms   "
      "(target < 100 ms)  %zu rounds, %d missed\n",
      kDisplays, bench::median(latencies), *std::max_element(latencies.begin(), latencies.end()),
      latencies.size(), missed);
  std::printf("  (the first display had it after a median %.1f ms)\n", bench::median(firsts));
  std::printf(
      "remote Pause/Un-Pause -> last of %d displays: median %6.1f ms, worst %6.1f ms   "
      "(first display %.1f ms)  %zu rounds\n",
      kDisplays, bench::median(pauseLatencies),
      *std::max_element(pauseLatencies.begin(), pauseLatencies.end()), bench::median(pauseFirsts),
      pauseLatencies.size());
  std::printf("player CPU, dance playing, no sockets        : %5.2f %% of a core\n", idleCpu);
  std::printf(
      "player CPU, dance playing, %d displays watch : %5.2f %% of a core   (target < 5 %%)  %.1f "
      "updates/s each\n",
      kDisplays, watchedCpu, perSecond);
  return 0;
}
