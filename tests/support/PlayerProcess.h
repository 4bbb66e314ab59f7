#pragma once

#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "core/TextFile.h"
#include "db/DanceDatabase.h"
#include "db/DatabaseSaver.h"
#include "db/SettingsStore.h"
#include "support/AudioFixtures.h"
#include "support/DanceLines.h"
#include "support/FakeDialogs.h"
#include "support/SettingsFixtures.h"
#include "support/TempDir.h"

namespace kestra::test {

// A small collection: four dances of 1.5 s (or as long as asked), a pause of
// 1 s, one database.
inline void makeCollection(const TempDir& dir, double seconds = 1.5) {
  FakeDialogs dialogs;
  Settings s = Settings::fresh();
  s.databaseNicknames = {"Folk", ""};
  useTypeCaption(s);
  s.programmerNames[0] = "Ann";
  s.pauseBetweenDances = {"1", "1"};
  SettingsStore(dir.path(), dialogs).writeAll(s);
  QDir(dir.path()).mkdir("music");
  DanceDatabase db;
  for (int i = 1; i <= 4; ++i) {
    const QString name = QString("Dance %1").arg(i);
    // Long dances at a low rate keep the files small.
    writeWav(dir.file("music/" + name + ".wav"),
             tone(330 + 110 * i, seconds, 0.5, seconds > 10 ? 8000 : 44100));
    DanceRecord r = dance(name, name + ".wav", dir.file("music"));
    r.durationSeconds = seconds;
    db.append(r);
  }
  DatabaseSaver(dir.path(), dialogs).save(db);
}

// The real program on a data directory, offscreen and silent, driven by a
// script and watched through its status file.
struct PlayerProcess {
  explicit PlayerProcess(const TempDir& dir, const QStringList& script = {},
                         const QStringList& extraArgs = {}) {
    statusPath = dir.file("status.txt");
    QFile::remove(statusPath);
    QStringList args = {"--data-dir", dir.path(),      "--audio-output",
                        "null",       "--status-file", statusPath};
    if (!script.isEmpty()) {
      textfile::writeLines(dir.file("script.txt"), script);
      args << "--automation" << dir.file("script.txt");
    }
    args << extraArgs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(KESTRA_PLAYER_BINARY, args);
  }
  ~PlayerProcess() {
    process.kill();
    process.waitForFinished(5000);
  }
  // The status line starting with `key`, once it satisfies `ok`.
  bool waitFor(const QString& key, const std::function<bool(const QString&)>& ok, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (const auto lines = textfile::readLines(statusPath)) {
        // Kept also when the wait fails: the report shows what was there.
        last = *lines;
        for (const QString& line : *lines)
          if (line.startsWith(key + ": ") && ok(line.mid(key.size() + 2))) {
            last = *lines;
            return true;
          }
      }
      QThread::msleep(50);
    }
    if (const auto lines = textfile::readLines(statusPath)) last = *lines;
    return false;
  }
  bool waitForValue(const QString& key, const QString& value, int ms = 30000) {
    return waitFor(
        key, [&](const QString& v) { return v == value; }, ms);
  }
  QString value(const QString& key) const {
    for (const QString& line : last)
      if (line.startsWith(key + ": ")) return line.mid(key.size() + 2);
    return {};
  }
  // SIGKILL: no shutdown at all.
  void kill() {
    process.kill();
    process.waitForFinished(5000);
  }
  // The status last read and what the program said on its error output.
  std::string lastStatus() {
    return (last.join("\n") + "\n" + QString::fromLocal8Bit(process.readAllStandardError()))
        .toStdString();
  }

  QProcess process;
  QString statusPath;
  QStringList last;
};

}  // namespace kestra::test
