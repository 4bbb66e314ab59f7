/*
 * Checks the Session shutdown sequence against fake dialogs, audio, player and shell host. Each
 * fixture writes every session file and starts the session, then clears the host's call log, so
 * only shutdown calls are seen. The tests cover the step order, the host calls made, the deletion
 * of session files unless asked to keep them, steps that run on past a failure, and the audio flag
 * that skips writing the settings file.
 */
#include <gtest/gtest.h>

#include "app/Session.h"
#include "core/TextFile.h"
#include "support/FakeDialogs.h"
#include "support/FakePlayer.h"
#include "support/FakeShellHost.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture {
  Fixture() {
    // Writes one line into each file, so that deletion can be checked by existence.
    for (const QString& name : Session::sessionFileNames()) dir.write(name, "x\r\n");
    session.startUp(host);
    host.calls.clear();
  }
  TempDir dir;
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakePlayer player;
  // Declared last because members are built in declaration order and the session takes the
  // directory, the fakes and the player declared above.
  Session session{dir.path(), dialogs, audio, &player};
};

}  // namespace

TEST(Shutdown, StepsRunInTheirOrder) {
  Fixture f;
  EXPECT_EQ(
      f.session.shutdownSequence(f.host).stepNames(),
      QStringList({"stop audio", "save database", "write past program log", "remove wheel support",
                   "delete session files", "close display", "save session settings", "finish"}));
  f.session.shutdown(f.host);
  // The busy cursor comes first; the normal cursor and the final title come at the end, after the
  // display closes.
  EXPECT_EQ(f.host.calls, QStringList({"busyCursor", "removeWheelSupport", "closeDisplay",
                                       "normalCursor", "setFinalTitle"}));
}

TEST(Shutdown, DeletesTheSessionFilesAndWritesTheSessionSettings) {
  Fixture f;
  f.session.settings().displayLeft = 1234;
  f.session.shutdown(f.host);
  for (const QString& name : Session::sessionFileNames())
    EXPECT_FALSE(f.dir.exists(name)) << name.toStdString();
  const auto lines = textfile::readLines(f.dir.file("kestra_player.ini"));
  ASSERT_TRUE(lines.has_value());
  // displayLeft is written at the start of the line at index 33 of the file.
  EXPECT_TRUE(lines->at(33).startsWith("1234,"));
}

TEST(Shutdown, TheKeepSessionFlagKeepsTheSessionFiles) {
  Fixture f;
  f.session.setKeepSession(true);
  f.session.shutdown(f.host);
  for (const QString& name : Session::sessionFileNames())
    EXPECT_TRUE(f.dir.exists(name)) << name.toStdString();
}

TEST(Shutdown, AFailingStepDoesNotStopTheLaterOnes) {
  Fixture f;
  f.host.throwOnCloseDisplay = true;
  // run returns the names of the steps that failed; the later steps still save the settings file
  // and set the final title.
  const QStringList failed = f.session.shutdownSequence(f.host).run();
  EXPECT_EQ(failed, QStringList({"close display"}));
  EXPECT_TRUE(f.dir.exists("kestra_player.ini"));
  EXPECT_EQ(f.host.calls.last(), "setFinalTitle");
}

TEST(Shutdown, TheAudioFlagLeavesTheSettingsFileAlone) {
  Fixture f;
  f.session.setAudioVersionFlag(true);
  f.session.shutdown(f.host);
  // With the audio version flag set, no settings file is created at all.
  EXPECT_FALSE(f.dir.exists("kestra_player.ini"));
}
