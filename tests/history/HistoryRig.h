#pragma once

#include <deque>
#include <functional>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "app/Session.h"
#include "core/TextFile.h"
#include "history/History.h"
#include "support/DanceLines.h"
#include "support/FakeChooserView.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/MusicDances.h"
#include "support/TempDir.h"

namespace kestra::test {

// Numbers for the Magic Programmer's draws, in order; 0.5 once they run out.
struct ScriptedRandom {
  std::deque<double> values;
  double operator()() {
    if (values.empty()) return 0.5;
    const double v = values.front();
    values.pop_front();
    return v;
  }
};

// A session whose dances have music (they play on the fake player), with
// the sequencer's and the history's clocks fixed.
struct HistoryRig {
  explicit HistoryRig(const QStringList& names = {"Alunelul", "Hora", "Zemer Atik"},
                      const QString& dataDir = QString())
      : HistoryRig(dataDir, [&](const TempDir& d) { return linesWithMusic(d, names); }) {}
  // Database 1 from the lines `make` writes (its music beside them).
  HistoryRig(const QString& dataDir, const std::function<QStringList(const TempDir&)>& make)
      : dir(dataDir) {
    dir.write("dance_data_int.txt", fileOf(make(dir)));
    session.selection().setView(&view);
    session.startUp(host);
    session.settings().databaseNicknames = {"Folk", ""};
    session.sequencer().setClock([this] { return clock; });
    session.history().setClock([this] { return clock; });
    session.selection().chooseProgrammer("Ann");
    dialogs.clear();
  }
  History& history() { return session.history(); }
  DanceRecord& record(const QString& name) {
    return session.database()[session.database().findDance(name)];
  }
  // The dance goes to the queue's end and starts at once, as Next does.
  void play(const QString& name) {
    session.queue().fill({QueueEntry{name, 0xFFFFFF}}, ProgramQueue::Fill::Append);
    session.sequencer().nextPressed();
  }
  QString logFolder() const { return QDir(dir.path()).filePath("played_today_int"); }
  QByteArray logBytes(const QString& file) const {
    QFile f(QDir(logFolder()).filePath(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A log file in the open database's folder, with its time.
  void writeLog(const QString& file, const QByteArray& bytes, const QDateTime& modified = {}) {
    QDir().mkpath(logFolder());
    QFile f(QDir(logFolder()).filePath(file));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.flush();
    if (modified.isValid()) f.setFileTime(modified, QFileDevice::FileModificationTime);
  }
  void shutdown() { session.shutdown(host); }

  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakeChooserView view;
  FakePlayer player;
  Session session{dir.path(), dialogs, audio, &player};
  // Tuesday 29 July 2025, 7:45:12 PM.
  QDateTime clock{QDate(2025, 7, 29), QTime(19, 45, 12)};
};

}  // namespace kestra::test
