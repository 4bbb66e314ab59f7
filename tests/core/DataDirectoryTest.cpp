/*
 * Checks the order resolve uses to pick the data folder. An explicit path wins and is created.
 * Next comes the executable's folder when a kestra_player.ini sits there. Otherwise it uses
 * kestra-player under XDG_DATA_HOME, which is also created.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/DataDirectory.h"
#include "support/TempDir.h"

using kestra::DataDirectory;
using kestra::test::TempDir;

TEST(DataDirectory, TheOptionWinsAndIsCreated) {
  TempDir dir;
  const QString wanted = dir.file("a/b");
  EXPECT_EQ(DataDirectory::resolve(wanted, dir.path()), wanted);
  EXPECT_TRUE(QDir(wanted).exists());
}

TEST(DataDirectory, APortableInstallKeepsItsDataBesideTheExecutable) {
  TempDir exe;
  exe.write("kestra_player.ini", "x");
  EXPECT_EQ(DataDirectory::resolve(QString(), exe.path()), exe.path());
}

TEST(DataDirectory, OtherwiseTheUsersDataFolder) {
  TempDir home, exe;
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  EXPECT_EQ(DataDirectory::resolve(QString(), exe.path()), home.file("kestra-player"));
  EXPECT_TRUE(QDir(home.file("kestra-player")).exists());
  // Unset so that later tests see the usual environment.
  qunsetenv("XDG_DATA_HOME");
}
