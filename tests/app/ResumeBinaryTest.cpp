#include <gtest/gtest.h>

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
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A small collection: four dances of 1.5 s, a pause of 1 s, one database.
void makeCollection(const TempDir& dir) {
  FakeDialogs dialogs;
  Settings s = Settings::fresh();
  s.databaseNicknames = {"Folk", ""};
  s.programmerNames[0] = "Ann";
  s.pauseBetweenDances = {"1", "1"};
  SettingsStore(dir.path(), dialogs).writeAll(s);
  QDir(dir.path()).mkdir("music");
  DanceDatabase db;
  for (int i = 1; i <= 4; ++i) {
    const QString name = QString("Dance %1").arg(i);
    writeWav(dir.file("music/" + name + ".wav"), tone(330 + 110 * i, 1.5));
    DanceRecord r = dance(name, name + ".wav", dir.file("music"));
    r.durationSeconds = 1.5;
    db.append(r);
  }
  DatabaseSaver(dir.path(), dialogs).save(db);
}

struct Player {
  explicit Player(const TempDir& dir, const QStringList& script = {}) {
    statusPath = dir.file("status.txt");
    QFile::remove(statusPath);
    QStringList args = {"--data-dir", dir.path(), "--audio-output", "null", "--status-file", statusPath};
    if (!script.isEmpty()) {
      textfile::writeLines(dir.file("script.txt"), script);
      args << "--automation" << dir.file("script.txt");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(KESTRA_PLAYER_BINARY, args);
  }
  ~Player() {
    process.kill();
    process.waitForFinished(5000);
  }
  // The status line starting with `key`, once it satisfies `ok`.
  bool waitFor(const QString& key, const std::function<bool(const QString&)>& ok, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (const auto lines = textfile::readLines(statusPath)) {
        for (const QString& line : *lines)
          if (line.startsWith(key + ": ") && ok(line.mid(key.size() + 2))) {
            last = *lines;
            return true;
          }
      }
      QThread::msleep(50);
    }
    return false;
  }
  QString value(const QString& key) const {
    for (const QString& line : last)
      if (line.startsWith(key + ": ")) return line.mid(key.size() + 2);
    return {};
  }

  QProcess process;
  QString statusPath;
  QStringList last;
};

}  // namespace

TEST(ResumeBinary, AKilledSessionComesBackAsItWas) {
  TempDir dir;
  makeCollection(dir);
  {
    Player first(dir, {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3",
                       "queue Dance 4", "play"});
    // The third dance has started when it is crossed out.
    ASSERT_TRUE(first.waitFor("crossed", [](const QString& v) { return v.contains("Dance 3"); }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("queue"), "Dance 4");
    first.process.kill();  // SIGKILL: no shutdown at all
    first.process.waitForFinished(5000);
  }
  ASSERT_TRUE(dir.exists("temp.txt"));

  Player second(dir);
  ASSERT_TRUE(second.waitFor("queue", [](const QString& v) { return v == "Dance 4"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("programmer"), "Ann");
  EXPECT_EQ(second.value("crossed"), "Dance 1 | Dance 2 | Dance 3");
  EXPECT_EQ(second.value("played"), "Programmer: Ann | Dance 1 | Dance 2 | Dance 3");
}
