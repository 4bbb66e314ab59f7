#include <QFile>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "support/TempDir.h"

using namespace kestra;
using kestra::test::TempDir;

TEST(TextFile, SplitsAtCrLfAndLoneCrButKeepsBareLineFeeds) {
  EXPECT_EQ(textfile::splitLines("a\r\nb\r\n"), QStringList({"a", "b"}));
  EXPECT_EQ(textfile::splitLines("a\r\nb"), QStringList({"a", "b"}));
  EXPECT_EQ(textfile::splitLines("a\rb\r\n\r\n"), QStringList({"a", "b", ""}));
  EXPECT_EQ(textfile::splitLines("a\nb\n"), QStringList({"a\nb\n"}));
  EXPECT_TRUE(textfile::splitLines("").isEmpty());
}

TEST(TextFile, BareLineFeedRepairCutsEveryPieceWithoutATrailingEmptyLine) {
  const QStringList lines = textfile::splitLines("one\ntwo\nthree\n");
  ASSERT_TRUE(textfile::usesBareLineFeeds(lines));
  EXPECT_EQ(textfile::splitAtLineFeeds(lines), QStringList({"one", "two", "three"}));
  EXPECT_FALSE(textfile::usesBareLineFeeds(textfile::splitLines("one\r\ntwo\n")));
}

TEST(TextFile, WritesWindows1252WithCrLfAndReadsItBack) {
  TempDir dir;
  const QString path = dir.file("x.txt");
  ASSERT_TRUE(textfile::writeLines(path, {QString::fromUtf8("Caf\u00e9"), "", "end"}));
  EXPECT_EQ(dir.read("x.txt"), QByteArray("Caf\xe9\r\n\r\nend\r\n"));
  EXPECT_EQ(*textfile::readLines(path), QStringList({QString::fromUtf8("Caf\u00e9"), "", "end"}));
  EXPECT_FALSE(textfile::readLines(dir.file("missing.txt")).has_value());
}

TEST(TextFile, AppendCreatesAndExtends) {
  TempDir dir;
  ASSERT_TRUE(textfile::appendLines(dir.file("log.txt"), {"a"}));
  ASSERT_TRUE(textfile::appendLines(dir.file("log.txt"), {"b", "c"}));
  EXPECT_EQ(dir.read("log.txt"), QByteArray("a\r\nb\r\nc\r\n"));
}

TEST(TextFile, RewriteLeavesNoTemporaryFileBehind) {
  TempDir dir;
  const QString path = dir.file("db.txt");
  ASSERT_TRUE(textfile::writeLines(path, {"old"}));
  ASSERT_TRUE(textfile::writeLines(path, {"new"}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"db.txt"}));
  EXPECT_EQ(dir.read("db.txt"), QByteArray("new\r\n"));
}

TEST(TextFile, ARewriteThatCannotHappenKeepsTheOldFile) {
  TempDir dir;
  const QString path = dir.file("db.txt");
  ASSERT_TRUE(textfile::writeLines(path, {"old"}));
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  EXPECT_FALSE(textfile::writeLines(path, {"new"}));  // refused: read-only
  EXPECT_EQ(dir.read("db.txt"), QByteArray("old\r\n"));
  QDir(dir.path()).mkdir("folder.txt");
  EXPECT_FALSE(textfile::writeLines(dir.file("folder.txt"), {"x"}));
}

TEST(TextFile, GarbageIsLeadingZeroBytesOnly) {
  TempDir dir;
  dir.write("zeros", QByteArray(12, '\0'));
  dir.write("short", QByteArray(3, '\0'));
  dir.write("text", QByteArray("\0\0\0\0\0\0\0\0\0x", 10));
  dir.write("empty", QByteArray());
  EXPECT_TRUE(textfile::isGarbageFile(dir.file("zeros")));
  EXPECT_TRUE(textfile::isGarbageFile(dir.file("short")));
  EXPECT_FALSE(textfile::isGarbageFile(dir.file("text")));
  EXPECT_FALSE(textfile::isGarbageFile(dir.file("empty")));
  EXPECT_FALSE(textfile::isGarbageFile(dir.file("missing")));
}

TEST(TextFile, CopyLinesEndsEveryLineWithCrLf) {
  TempDir dir;
  dir.write("src", QByteArray("a\r\nb"));
  dir.write("empty", QByteArray());
  EXPECT_EQ(textfile::copyLines(dir.file("src"), dir.file("dst")), textfile::CopyResult::Ok);
  EXPECT_EQ(dir.read("dst"), QByteArray("a\r\nb\r\n"));
  EXPECT_EQ(textfile::copyLines(dir.file("empty"), dir.file("dst")),
            textfile::CopyResult::SourceEmpty);
  EXPECT_EQ(textfile::copyLines(dir.file("none"), dir.file("dst")),
            textfile::CopyResult::SourceMissing);
}
