/*
 * Starts the real executable offscreen and checks which window it reports, how it rewrites a
 * settings file and what reaches standard error. The last test calls LaunchOptions::parse
 * directly, with no process.
 */
#include <QProcess>

#include <gtest/gtest.h>

#include "app/LaunchOptions.h"
#include "support/TempDir.h"

using kestra::LaunchOptions;
using kestra::test::TempDir;

namespace {

// Runs the real executable offscreen on a data directory and returns what
// it printed; --report-windows makes it list its windows and quit.
QString runPlayer(const QString& dataDir, int* exitCode = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the windows be created without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(KESTRA_PLAYER_BINARY,
          {"--data-dir", dataDir, "--audio-output", "null", "--report-windows"});
  // On a timeout the output is the string "timed out", so the caller's comparison fails and shows
  // it, and exitCode is left as the caller set it.
  if (!p.waitForFinished(30000)) {
    p.kill();
    return "timed out";
  }
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

}  // namespace

TEST(PlayerBinary, AFreshDataDirectoryReachesTheStartupChooser) {
  TempDir dir;
  int code = -1;
  // The "new" subdirectory does not exist yet, so the player starts from a data directory it must
  // create.
  const QString out = runPlayer(dir.path() + "/new", &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "window: StartupChooser\n");
}

TEST(PlayerBinary, ASettingsFileWithBareLineFeedsIsRewrittenWithCrLf) {
  TempDir dir;
  // Every line ends in a bare line feed, and its content must come back byte for byte apart from
  // those ends.
  QByteArray lf =
      "header\n\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
      "\"Isr\",\"Int\"\n"
      "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
      "#TRUE#,#TRUE#\nINI-version-2\n/m1\n/m2\n\"5\",\"5\"\n/p2\n/p1\ne:\n";
  // Sixteen lines, T0 to T15, are appended in the middle of the file.
  for (int i = 0; i < 16; ++i) lf += "T" + QByteArray::number(i) + "\n";
  lf +=
      "1,1\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
      "\"Ann\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n"
      "10,10\n-1,0,1900,2026,1900,2026,6,1\n0,0,0,0,0,0,0,0\n"
      "\"\",\"15790320\",\"OFF\",#FALSE#,#TRUE#,#FALSE#,\"3\",0.5,#FALSE#\n"
      "\"0\",\"800\",#FALSE#,#FALSE#,#FALSE#,#FALSE#,\"Future_use\",\"Future_use\"\n";
  dir.write("kestra_player.ini", lf);
  EXPECT_EQ(runPlayer(dir.path()), "window: StartupChooser\n");
  QByteArray crlf = lf;
  // The expected file is the input with each line feed turned into CRLF.
  crlf.replace("\n", "\r\n");
  EXPECT_EQ(dir.read("kestra_player.ini"), crlf);
}

// No --audio-output is given here, so the player opens a real device: the ALSA default set up in
// the temporary home.
TEST(PlayerBinary, WithASoundDeviceTheSoundLibrariesKeepOffTheTerminal) {
  // ALSA's default device is its null device here: it opens on any machine.
  TempDir home;
  home.write(".asoundrc", "pcm.!default {\n  type null\n}\n");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // HOME points at the temporary directory, so ALSA reads the .asoundrc written there.
  env.insert("HOME", home.path());
  p.setProcessEnvironment(env);
  TempDir dir;
  p.start(KESTRA_PLAYER_BINARY, {"--data-dir", dir.path(), "--report-windows"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()), "window: StartupChooser\n");
  const QString err = QString::fromLocal8Bit(p.readAllStandardError());
  // Neither "ALSA lib" nor "jack", in any case, may appear on standard error.
  EXPECT_FALSE(err.contains("ALSA lib")) << err.toStdString();
  EXPECT_FALSE(err.contains("jack", Qt::CaseInsensitive)) << err.toStdString();
}

TEST(LaunchOptions, AnswersHelpVersionAndBadOptionsWithoutAWindow) {
  const auto version = LaunchOptions::parse({"kestra-player", "--version"});
  EXPECT_EQ(version.action, LaunchOptions::Action::Exit);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.output.startsWith("kestra-player "));
  const auto help = LaunchOptions::parse({"kestra-player", "--help"});
  EXPECT_TRUE(help.output.contains("--data-dir <DIR>"));
  // report-windows is accepted by the binary but is not listed in the help text.
  EXPECT_FALSE(help.output.contains("report-windows"));
  // An unknown audio output value and an unknown option both give exit code 1.
  EXPECT_EQ(LaunchOptions::parse({"kestra-player", "--audio-output", "loud"}).exitCode, 1);
  EXPECT_EQ(LaunchOptions::parse({"kestra-player", "--nope"}).exitCode, 1);
  const auto run =
      LaunchOptions::parse({"kestra-player", "--data-dir", "/x", "--audio-output", "null"});
  EXPECT_EQ(run.action, LaunchOptions::Action::Run);
  EXPECT_EQ(run.dataDir, "/x");
  EXPECT_EQ(run.audioOutput, "null");
}
