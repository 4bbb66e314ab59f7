/*
 * Checks the text-file helpers: splitting at CRLF and lone CR or at any ending, reading
 * Windows-1252 files in full or up to a line count, writing with CRLF by replacing the whole file,
 * appending, copying, and small content checks. A SimulatedWriteFailure held in scope makes writes
 * fail part way or at the sync. The tests use it to prove that the old content survives. Every
 * file lives in a temporary directory.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "support/TempDir.h"

using namespace kestra;
using kestra::test::TempDir;

TEST(TextFile, SplitsAtCrLfAndLoneCrButKeepsBareLineFeeds) {
  EXPECT_EQ(textfile::splitLines("a\r\nb\r\n"), QStringList({"a", "b"}));
  EXPECT_EQ(textfile::splitLines("a\r\nb"), QStringList({"a", "b"}));
  // "\r\n\r\n" ends "b" and then one empty line; the final ending adds no extra empty item.
  EXPECT_EQ(textfile::splitLines("a\rb\r\n\r\n"), QStringList({"a", "b", ""}));
  // With no CR the whole text is one line, and its LFs stay inside it.
  EXPECT_EQ(textfile::splitLines("a\nb\n"), QStringList({"a\nb\n"}));
  EXPECT_TRUE(textfile::splitLines("").isEmpty());
}

TEST(TextFile, AnyEndingSplitsAtBareLineFeedsToo) {
  EXPECT_EQ(textfile::splitLinesAnyEnding("a\nb\n"), QStringList({"a", "b"}));
  EXPECT_EQ(textfile::splitLinesAnyEnding("a\r\nb\rc\n\nd"), QStringList({"a", "b", "c", "", "d"}));
  // "a\r\n\r\n" is "a" and one empty line, with no extra item after the final ending.
  EXPECT_EQ(textfile::splitLinesAnyEnding("a\r\n\r\n"), QStringList({"a", ""}));
  EXPECT_TRUE(textfile::splitLinesAnyEnding("").isEmpty());
}

TEST(TextFile, ReadingTheFirstLinesCutsAsTheWholeReadDoesAcrossItsChunks) {
  TempDir dir;
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    // Line ends of every kind, some of them astride the 16 KiB read chunks.
    QByteArray bytes;
    const char pieces[] = {'a', '\xe9', '\r', '\n'};
    // Sizes land up to two bytes either side of 16, 32 or 48 KiB, so a CRLF can straddle the
    // boundary between chunks.
    const int size = 16 * 1024 * (1 + round % 3) + static_cast<int>(rng() % 5) - 2;
    // Positions where i % 97 is below 80 draw only 'a' or 0xE9. The other 17 of every 97 positions
    // draw from all four, which adds CR and LF.
    for (int i = 0; i < size; ++i) bytes += pieces[rng() % (i % 97 < 80 ? 2 : 4)];
    dir.write("x.txt", bytes);
    const auto whole = textfile::readLinesAnyEnding(dir.file("x.txt"));
    ASSERT_TRUE(whole.has_value());
    // A limit above the line count reads everything. A limit of 3 must give exactly the first
    // three lines of the full read.
    EXPECT_EQ(textfile::readLinesAnyEnding(dir.file("x.txt"), 1 << 30), *whole) << round;
    EXPECT_EQ(textfile::readLinesAnyEnding(dir.file("x.txt"), 3), whole->mid(0, 3)) << round;
  }
  EXPECT_FALSE(textfile::readLinesAnyEnding(dir.file("missing.txt"), 3).has_value());
}

TEST(TextFile, BareLineFeedRepairCutsEveryPieceWithoutATrailingEmptyLine) {
  const QStringList lines = textfile::splitLines("one\ntwo\nthree\n");
  // Text split at CRLF that still holds bare LFs is recognised, and splitAtLineFeeds drops the
  // empty piece after the last LF.
  ASSERT_TRUE(textfile::usesBareLineFeeds(lines));
  EXPECT_EQ(textfile::splitAtLineFeeds(lines), QStringList({"one", "two", "three"}));
  // Mixed endings that include a CRLF do not count as a bare-LF file.
  EXPECT_FALSE(textfile::usesBareLineFeeds(textfile::splitLines("one\r\ntwo\n")));
}

TEST(TextFile, WritesWindows1252WithCrLfAndReadsItBack) {
  TempDir dir;
  const QString path = dir.file("x.txt");
  ASSERT_TRUE(textfile::writeLines(path, {QString::fromUtf8("Caf\u00e9"), "", "end"}));
  // é is the single byte 0xE9, and every line, the last included, ends with CRLF.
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
  // Only the target remains, so no temporary file from the rewrite is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"db.txt"}));
  EXPECT_EQ(dir.read("db.txt"), QByteArray("new\r\n"));
}

TEST(TextFile, ARewriteThatCannotHappenKeepsTheOldFile) {
  TempDir dir;
  const QString path = dir.file("db.txt");
  ASSERT_TRUE(textfile::writeLines(path, {"old"}));
  // With the owner's read permission only, the write must fail and leave "old".
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  EXPECT_FALSE(textfile::writeLines(path, {"new"}));  // refused: read-only
  EXPECT_EQ(dir.read("db.txt"), QByteArray("old\r\n"));
  // A directory standing at the target path also makes the write fail.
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
  // Nine zero bytes followed by 'x' is not garbage, and an empty file is not garbage either.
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

// Each case installs a fault and checks that every writing helper fails while the disk stays as
// before. The rewrite keeps the old db.txt, the appends leave log.txt as it was, and the copies
// leave no destination.
TEST(TextFile, AWriteThatFailsPartWayOrAtTheSyncKeepsTheOldFileWhole) {
  TempDir dir;
  const QString path = dir.file("db.txt");
  const QStringList longer = {"first line of the new content", "second line", "third line"};
  using Fault = textfile::SimulatedWriteFailure;
  struct Case {
    const char* name;
    std::function<Fault()> fault;
  };
  const Case cases[] = {
      {"nothing written", [] { return Fault::partWay(0); }},
      {"cut mid-line", [] { return Fault::partWay(17); }},
      {"all but the last byte", [] { return Fault::partWay(55); }},
      {"the final sync", [] { return Fault::atSync(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(textfile::writeLines(path, {"old", "content"}));
    ASSERT_TRUE(textfile::appendLines(dir.file("log.txt"), {"kept"}));
    {
      // The first write uses up what the disk has left; the others get nothing.
      const Fault fault = c.fault();
      EXPECT_FALSE(textfile::writeLines(path, longer));
      EXPECT_FALSE(textfile::writeLinesIfChanged(path, longer));
      EXPECT_FALSE(textfile::appendLines(dir.file("log.txt"), longer));
      EXPECT_FALSE(textfile::appendLines(dir.file("new.log"), longer));
      EXPECT_FALSE(textfile::copyFile(path, dir.file("copy.txt")));
      EXPECT_EQ(textfile::copyLines(path, dir.file("copy.txt")), textfile::CopyResult::WriteFailed);
    }
    EXPECT_EQ(dir.read("db.txt"), QByteArray("old\r\ncontent\r\n"));
    EXPECT_EQ(dir.read("log.txt"), QByteArray("kept\r\n"));
    EXPECT_FALSE(dir.exists("copy.txt"));
    EXPECT_FALSE(dir.exists("new.log"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"db.txt", "log.txt"}));
    // Removed so that the next case's "kept" append starts a fresh log.
    QFile::remove(dir.file("log.txt"));
  }
  // Without the fault the same writes go through.
  EXPECT_TRUE(textfile::writeLines(path, longer));
  EXPECT_EQ(*textfile::readLines(path), longer);
}

TEST(TextFile, AnUnchangedFileIsNotRewritten) {
  TempDir dir;
  const QString path = dir.file("queue.txt");
  ASSERT_TRUE(textfile::writeLinesIfChanged(path, {"Hora", "Kolo"}));
  {
    // Any write now would fail: the unchanged content needs none.
    const auto fault = textfile::SimulatedWriteFailure::partWay(0);
    // Content equal to the file returns true without writing, even under a fault that would fail
    // any write; different content needs a write and so fails.
    EXPECT_TRUE(textfile::writeLinesIfChanged(path, {"Hora", "Kolo"}));
    EXPECT_FALSE(textfile::writeLinesIfChanged(path, {"Hora"}));
  }
  EXPECT_TRUE(textfile::writeLinesIfChanged(path, {"Hora"}));
  EXPECT_EQ(dir.read("queue.txt"), QByteArray("Hora\r\n"));
}

TEST(TextFile, ARewriteKeepsTheFilesPermissions) {
  TempDir dir;
  const QString path = dir.file("db.txt");
  ASSERT_TRUE(textfile::writeLines(path, {"old"}));
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  QFile::setPermissions(path, mode);
  // The replacement file must carry the old mode.
  ASSERT_TRUE(textfile::writeLines(path, {"new"}));
  EXPECT_EQ(QFile::permissions(path) & 0x7077, mode);  // owner, group, others
}

TEST(TextFile, PrintableTextHasNoControlCharacters) {
  EXPECT_TRUE(textfile::isPrintableText(QString::fromUtf8("Ann M\u00fcller\tx")));
  EXPECT_TRUE(textfile::isPrintableText(""));
  // Eight NUL characters count as control characters.
  EXPECT_FALSE(textfile::isPrintableText(QString(8, QChar(0))));
  EXPECT_FALSE(textfile::isPrintableText(QStringLiteral("Ann\x01")));
}

TEST(TextFile, ALinkedFileIsReplacedWhereItLives) {
  TempDir dir;
  QDir(dir.path()).mkdir("elsewhere");
  ASSERT_TRUE(textfile::writeLines(dir.file("elsewhere/db.txt"), {"old"}));
  // db.txt is a symlink into elsewhere. The rewrite must replace the target and leave the link
  // itself in place.
  ASSERT_TRUE(QFile::link(dir.file("elsewhere/db.txt"), dir.file("db.txt")));
  ASSERT_TRUE(textfile::writeLines(dir.file("db.txt"), {"new"}));
  EXPECT_TRUE(QFileInfo(dir.file("db.txt")).isSymLink());
  EXPECT_EQ(dir.read("elsewhere/db.txt"), QByteArray("new\r\n"));
}
