/*
 * Runs the real player on a private bus started by dbus-run-session, where a shell script starts
 * the binary with the data directory and a command script, then drives it with playerctl and
 * dbus-send calls and prints one labelled line per step. The test compares those standard output
 * lines, in order, with the expected sequence.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

// The real program on a private session bus, driven as a desktop's media
// keys drive it: through playerctl and plain D-Bus calls.
TEST(MprisBinary, PlayerctlDrivesTheSequence) {
  // The test is skipped when any of the four tools is not found on the path.
  for (const char* tool : {"dbus-run-session", "dbus-send", "dbus-monitor", "playerctl"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  makeCollection(dir);
  textfile::writeLines(dir.file("script.txt"),
                       {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3", "queue Dance 4"});
  QProcess p;
  p.start("dbus-run-session", {"--", "sh", MPRIS_PLAYERCTL_SCRIPT, KESTRA_PLAYER_BINARY, dir.path(),
                               dir.file("script.txt")});
  // A hang in the script fails here rather than blocking for ever.
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  // Standard error is shown only in the failure message.
  const QString report = out + QString::fromLocal8Bit(p.readAllStandardError());
  // SkipEmptyParts drops the empty part after the final newline.
  EXPECT_EQ(out.split('\n', Qt::SkipEmptyParts),
            QStringList({"identity: variant Kestra Player", "first: Stopped", "play: Playing",
                         "pause: Paused", "title: Dance 1", "album: Folk", "next title: Dance 2",
                         "dbus status: variant Paused", "stop: Stopped", "announced: Playing",
                         "announced: Paused", "announced: Stopped", "announced: Dance 2"}))
      << report.toStdString();
}
