/*
 * Unit tests for the name helpers that the import and rename code rely on. safe_text::check
 * classifies a text for use as a path or a stored text field, and forReport flattens it for the
 * report. name_rules derives display names, recognises music extensions and decides whether a path
 * is a usable file. UniqueNamer picks the next free two-digit '#' tag, and problem_entries lays
 * out the report lines. Each test loops over a table and prints the failing input next to the
 * expectation.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SafeText.h"
#include "db/DanceDatabase.h"
#include "maintenance/NameRules.h"
#include "maintenance/ProblemEntries.h"
#include "maintenance/UniqueNamer.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;
using safe_text::Field;
using safe_text::Problem;

TEST(SafeText, NamesTheFilesCannotHold) {
  struct Case {
    QString text;
    Field field;
    Problem problem;
  };
  // A double quote is a problem only in a Path and passes in a Text field. Line breaks fail in
  // both kinds of field. Tabs and other control characters, including the C1 code 0x81, are
  // ControlCharacter.
  const Case cases[] = {
      {"Hora Medura.mp3", Field::Path, Problem::None},
      {QString::fromUtf8("Tzadík €.mp3"), Field::Path, Problem::None},  // both in the code page
      {"Song#12.mp3", Field::Path, Problem::None},
      {"Who?.mp3", Field::Path, Problem::None},
      {"Say \"hi\".mp3", Field::Path, Problem::DoubleQuote},
      {"Say \"hi\"", Field::Text, Problem::None},  // stored with the stand-in
      {"Two\nlines.mp3", Field::Path, Problem::LineBreak},
      {"Two\rlines", Field::Text, Problem::LineBreak},
      {"Tab\there", Field::Text, Problem::ControlCharacter},
      {QString("Stand") + QChar(15) + "in", Field::Text, Problem::ControlCharacter},
      {QString("C1") + QChar(0x81), Field::Path, Problem::ControlCharacter},
      {QString::fromUtf8("Čačak.mp3"), Field::Path, Problem::OutsideCodePage},
      {QString::fromUtf8("Σύρτος.mp3"), Field::Path, Problem::OutsideCodePage},
      {QString::fromUtf8("Гопак"), Field::Text, Problem::OutsideCodePage},
      {QString::fromUtf8("\U0001F3B5.mp3"), Field::Path, Problem::OutsideCodePage},
      {QString::fromUtf8("Cafe\u0301.mp3"), Field::Path, Problem::Decomposed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(safe_text::check(c.text, c.field), c.problem) << c.text.toStdString();
  // forReport turns each line break into '?', so an entry stays on one line.
  EXPECT_EQ(safe_text::forReport("a\nb\rc"), "a?b?c");
}

TEST(NameRules, DisplayNamesFromFileNames) {
  struct Case {
    const char* file;
    const char* name;
  };
  // The text after the last dot is dropped whatever it is, along with trailing spaces: "a.b.c.mp3"
  // gives "a.b.c" and "Hora .mp3" gives "Hora". ".mp3", which is only an extension, stays whole. A
  // name without a dot is unchanged, and a trailing dot is dropped.
  for (const Case& c : {Case{"Hora Medura.mp3", "Hora Medura"}, Case{"x.aiff", "x"},
                        Case{"Kolo.au", "Kolo"}, Case{"Sirba.wm", "Sirba"}, Case{"a.b.c.mp3", "a.b.c"},
                        Case{"Song#12.mp3", "Song#12"}, Case{"Hora .mp3", "Hora"},
                        Case{".mp3", ".mp3"}, Case{"abc", "abc"}, Case{"ab.", "ab"}}) {
    EXPECT_EQ(name_rules::displayNameFromFileName(c.file), c.name) << c.file;
  }
}

TEST(NameRules, MusicFilesAreKnownByTheirExtensionInAnyCase) {
  for (const char* yes : {"a.mp3", "a.MP3", "a.Wav", "a.aiff", "a.aifc", "a.au", "a.SND", "a.mid",
                          "a.wm", "a.wma", "a.asf", "a.m4a", "a.mp2"})
    EXPECT_TRUE(name_rules::isMusicFileName(yes)) << yes;
  // Matching uses the whole extension after the dot, ignoring case, so "a.mp33" and "a.m4" fail;
  // "mp3" with no dot has no extension at all.
  for (const char* no : {"a.flac", "a.ogg", "a.txt", "mp3", "a.mp33", "a.m4"})
    EXPECT_FALSE(name_rules::isMusicFileName(no)) << no;
}

TEST(NameRules, UnsupportedAndUnreachableNames) {
  TempDir dir;
  // Writes a one-byte file and returns its full path.
  const auto make = [&](const QString& name) {
    QFile f(dir.file(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write("1");
    return f.fileName();
  };
  const QString plain = make("Hora.mp3");
  const QString quote = make("Say \"hi\".mp3");
  const QString newline = make("Two\nlines.mp3");
  const QString greek = make(QString::fromUtf8("Σύρτος.mp3"));
  const QString dotFile = make(".Hidden.mp3");
  const QString unreadable = make("Locked.mp3");
  QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
  QDir(dir.path()).mkdir("Folder.mp3");
  struct Case {
    QString path;
    bool exists;
    bool openable;
  };
  // fileExists is false for names that fail the path check (quote, line break, Greek), for hidden
  // dot files, for directories, for missing paths and for the empty string. The locked file
  // exists, and its openable value comes from QFile itself, so the case also holds when running as
  // root.
  const Case cases[] = {{plain, true, true},
                        {quote, false, false},
                        {newline, false, false},
                        {greek, false, false},
                        {dotFile, false, false},
                        {dir.file("Folder.mp3"), false, false},
                        {unreadable, true, QFile(unreadable).open(QIODevice::ReadOnly)},
                        {dir.file("Missing.mp3"), false, false},
                        {QString(), false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(name_rules::fileExists(c.path), c.exists) << c.path.toStdString();
    EXPECT_EQ(name_rules::fileOpenable(c.path), c.openable) << c.path.toStdString();
  }
  // Gives read permission back once the checks are done.
  QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(UniqueNamer, TheNextFreeTag) {
  DanceDatabase db;
  // "#01" to "#99" count as tags, while "#00" and "#7" do not.
  for (const char* n : {"Hora", "Hora#01", "Kolo#05", "Sirba#99", "Sirba", "Ersko#00", "Ersko#7"}) {
    DanceRecord r;
    r.displayName = n;
    db.append(r);
  }
  const UniqueNamer namer(db);
  struct Case {
    const char* candidate;
    const char* name;
  };
  // A free candidate is kept: Kolo is free although Kolo#05 exists. Otherwise the base is tagged
  // from the candidate's own tag upward, so Hora#01 gives Hora#02 and Kolo#05 gives Kolo#06. Names
  // compare case-sensitively, so hora is free. Ersko#00 and Ersko#7 carry no accepted tag, so the
  // whole text becomes the base and gets #01.
  for (const Case& c :
       {Case{"Hora", "Hora#02"}, Case{"Hora#01", "Hora#02"}, Case{"Kolo", "Kolo"},
        Case{"Kolo#05", "Kolo#06"}, Case{"hora", "hora"}, Case{"Ersko#00", "Ersko#00#01"},
        Case{"Ersko#7", "Ersko#7#01"}, Case{"New", "New"}}) {
    const UniqueNamer::Result r = namer.make(c.candidate);
    EXPECT_FALSE(r.refused) << c.candidate;
    EXPECT_EQ(r.name, c.name) << c.candidate;
  }
  // No tag follows #99, so make refuses. The wording of the refusal depends on the caller.
  const UniqueNamer::Result refused = namer.make("Sirba#99");
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(UniqueNamer::refusalMessage(refused, UniqueNamer::Caller::FolderRun),
            "You have 99 duplicate tags for Sirba.  This is a tiny bit excessive.  We will not be "
            "adding another.");
  EXPECT_EQ(UniqueNamer::refusalMessage(refused, UniqueNamer::Caller::OneDance),
            "You have 99 duplicate tags for Sirba.  This is a tiny bit excessive.  Modify the "
            "display name to avoid the duplication.");
}

TEST(UniqueNamer, NamesTakenInTheSameRunAndAnUnsortedTable) {
  // While a run appends, the table is not in order: the names still differ.
  DanceDatabase db;
  for (const char* n : {"Zeta", "Hora#01", "Alpha", "Hora"}) {
    DanceRecord r;
    r.displayName = n;
    db.append(r);
  }
  // take() marks a name as used for the rest of the run. Three makes of Hora therefore give #02,
  // #03 and #04 even though the table is not sorted.
  UniqueNamer namer(db);
  QStringList made;
  for (int i = 0; i < 3; ++i) {
    const QString name = namer.make("Hora").name;
    namer.take(name);
    made << name;
  }
  EXPECT_EQ(made, QStringList({"Hora#02", "Hora#03", "Hora#04"}));
  // A walk that starts at a later tag says nothing about the earlier ones.
  DanceDatabase gaps;
  for (const char* n : {"Kolo", "Kolo#02", "Kolo#04"}) {
    DanceRecord r;
    r.displayName = n;
    gaps.append(r);
  }
  UniqueNamer kolo(gaps);
  QStringList steps;
  // Trace: from Kolo#02 the walk starts at #03, which is free. "Kolo" starts at #01, which is
  // free. The next "Kolo" finds #01 and #03 taken and #02 and #04 in the table, so it gives #05.
  // "Kolo#04" starts at #05, now taken, so it gives #06. The last "Kolo" gets #07.
  for (const char* c : {"Kolo#02", "Kolo", "Kolo", "Kolo#04", "Kolo"}) {
    const QString name = kolo.make(c).name;
    kolo.take(name);
    steps << name;
  }
  EXPECT_EQ(steps, QStringList({"Kolo#03", "Kolo#01", "Kolo#05", "Kolo#06", "Kolo#07"}));
  // The record being renamed does not block its own name.
  EXPECT_EQ(UniqueNamer(db, 3).make("Hora").name, "Hora");
}

TEST(ProblemEntries, TheLinesOfEachKind) {
  const QDateTime when(QDate(2024, 3, 5), QTime(20, 15, 0));
  // The header is the timestamp to the second followed by 50 dashes.
  const QString header = "2024-03-05 20:15:00 " + QString(50, '-');
  // A SingleFile entry is a blank line, the header, another blank line and the message.
  EXPECT_EQ(problem_entries::fileEntry("/m/x?.mp3", problem_entries::Kind::SingleFile, when),
            QStringList({"", header, "", "File missing or has unsupported letters/accents in /m/x?.mp3"}));
  const QStringList first =
      problem_entries::fileEntry("/m/a\nb.mp3", problem_entries::Kind::RunFirst, when);
  // RunFirst adds the explanation at index 2 for eight lines in all, and the line break in the
  // path becomes '?'.
  ASSERT_EQ(first.size(), 8);
  EXPECT_EQ(first[2], "The following name(s) are missing or have unsupported accents or letters.");
  EXPECT_EQ(first.last(), "File missing or has unsupported letters/accents in /m/a?b.mp3");
  // RunMore has no header; later files of a run come under the first file's header.
  EXPECT_EQ(problem_entries::fileEntry("/m/c.mp3", problem_entries::Kind::RunMore, when),
            QStringList({"", "File missing or has unsupported letters/accents in /m/c.mp3"}));
  // A Rename entry ends with the respell instruction.
  EXPECT_EQ(problem_entries::fileEntry("/m/c.mp3", problem_entries::Kind::Rename, when).last(),
            "Please respell the file or directory name with supported letters/accent.");
  // folderEntry keeps the folder's letters as given and adds the header and instruction around the
  // message.
  EXPECT_EQ(problem_entries::folderEntry("/m/Čačak", when),
            QStringList({"", header, QString::fromUtf8("Invalid characters in the directory name: /m/Čačak"),
                         "Please re-spell the filename or directory name with supported letters/accents."}));
}
