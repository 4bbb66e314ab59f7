#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

#include "db/LostMusicSearch.h"
#include "db/MusicTreeIndex.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Host : LostMusicHost {
  // Counts every progress call and collects the folders reported during the Reading phase.
  bool keepGoing(const LostMusicProgress& p) override {
    ++calls;
    if (p.phase == LostMusicProgress::Phase::Reading) folders << p.folder;
    // With stopWhileReading set, the search is stopped once a second folder has been read.
    return !(stopWhileReading && p.phase == LostMusicProgress::Phase::Reading &&
             folders.size() > 1);
  }
  void finished() override { ++finishedCalls; }
  int calls = 0, finishedCalls = 0;
  bool stopWhileReading = false;
  QStringList folders;
};

void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write("music\n");
}

struct LostMusicTest : ::testing::Test {
  void open(const std::vector<DanceRecord>& dances) {
    QStringList lines;
    for (const DanceRecord& r : dances) lines << lineOf(r);
    // Opens these lines as the session's database, then clears the dialogs so that only the
    // search's dialogs are checked.
    rig.openWith(lines);
    rig.dialogs.clear();
  }
  QString tree(const QString& rel = QString()) const {
    return rig.dir.file("tree") + (rel.isEmpty() ? QString() : "/" + rel);
  }
  LostMusicSearch::Outcome run(const QString& start) {
    return LostMusicSearch(rig.session, host).run(start);
  }
  const DanceRecord& record(const QString& name) {
    const DanceDatabase& db = rig.session.database();
    return db.at(db.findDance(name));
  }
  QString report() const { return QString::fromLatin1(rig.dir.read("db_probs.txt")); }

  SessionRig rig;
  Host host;
};

TEST_F(LostMusicTest, AFileInPlaceUnderAnotherCaseKeepsItsFolderAndTakesTheDisksName) {
  // The name on disk differs from the record's hora.mp3 only in case.
  touch(tree("folk/Hora.MP3"));
  rig.dir.write("db_probs.txt", "old report\r\n");
  open({dance("Hora", "hora.mp3", tree("folk")),
        dance("Kolo_FileMoved??", "Hora.MP3", tree("folk"))});
  const LostMusicSearch::Outcome out = run(tree());
  // Both records count as in place: the exact match and the match that differs only in case.
  EXPECT_EQ(out.inPlace, 2);
  EXPECT_EQ(out.found, 0);
  EXPECT_EQ(record("Hora").fileName, "Hora.MP3");
  EXPECT_EQ(record("Hora").folder, tree("folk"));
  // Found again: the mark goes, the name being free.
  EXPECT_EQ(rig.session.database().at(1).displayName, "Kolo");
  // Everything found: the old report is gone and none is written.
  EXPECT_FALSE(rig.dir.exists("db_probs.txt"));
  EXPECT_EQ(out.progressText, "Done.  See db_probs.txt for a list of files not found.");
  // The only dialog shown is the question that starts the search.
  EXPECT_EQ(rig.dialogs.texts(), QStringList{LostMusicSearch::questionText()});
  EXPECT_EQ(host.finishedCalls, 1);
}

TEST_F(LostMusicTest, ADanceWhoseFolderWasRenamedIsFoundAndKeepsAMarkOnlyWhenItsNameIsTaken) {
  touch(tree("new name/Greek/Syrtos.mp3"));
  touch(tree("new name/Greek/Kalamatianos.mp3"));
  open({dance("Syrtos_FileMoved??", "Syrtos.mp3", tree("old name/Greek")),
        dance("Kalamatianos_FileMoved??", "Kalamatianos.mp3", tree("old name/Greek/")),
        dance("Kalamatianos", "Other.mp3", tree("elsewhere"))});
  const LostMusicSearch::Outcome out = run(tree());
  EXPECT_EQ(out.found, 2);
  EXPECT_EQ(out.notFound, 1);  // Other.mp3
  EXPECT_EQ(record("Syrtos").folder, tree("new name/Greek"));
  EXPECT_EQ(record("Kalamatianos_FileMoved??").folder, tree("new name/Greek"));
  EXPECT_EQ(out.foundNames, QStringList({"Kalamatianos_FileMoved??", "Syrtos"}));
  // Sorted again, and the Selector follows.
  const DanceDatabase& db = rig.session.database();
  EXPECT_EQ(db.at(0).displayName, "Kalamatianos");
  EXPECT_EQ(db.at(2).displayName, "Syrtos");
  EXPECT_TRUE(rig.session.selector().foundListCurrent());
  // Saved: a crash cannot send them back to where they are not.
  const QByteArray file = rig.dir.read("dance_data_int.txt");
  EXPECT_TRUE(file.contains("\"Syrtos.mp3\",\"" + tree("new name/Greek").toLatin1() + "\""));
  EXPECT_TRUE(file.contains("\"Syrtos\"\r\n"));
}

TEST_F(LostMusicTest, WithSeveralCopiesTheLastOneMetWinsAndAFolderHidesTheCopiesBelowIt) {
  touch(tree("a/Hora.mp3"));
  touch(tree("a/deeper/Hora.mp3"));  // hidden by a/
  touch(tree("b/Hora.mp3"));
  touch(tree("c/Kolo.mp3"));
  touch(tree("c/inner/Kolo.mp3"));  // hidden by c/
  touch(tree("d/HORA.mp3"));        // only the case differs: the exact name is preferred
  open({dance("Hora", "Hora.mp3", "/gone"), dance("Kolo", "Kolo.mp3", "/gone")});
  const LostMusicSearch::Outcome out = run(tree());
  // b is met after a, so b wins; d's HORA.mp3 loses because an exact name exists.
  EXPECT_EQ(record("Hora").folder, tree("b"));
  EXPECT_EQ(record("Hora").fileName, "Hora.mp3");
  EXPECT_EQ(record("Kolo").folder, tree("c"));
  // Only Hora has a second visible copy, in a and b, so one copy is counted; the copies hidden
  // below a and c add nothing.
  EXPECT_EQ(out.copies, 1);
}

TEST_F(LostMusicTest, ACopyUnderAnotherCaseGivesTheRecordTheDisksName) {
  touch(tree("moved/SIRBA.mp3"));
  open({dance("Sirba", "Sirba.mp3", "/gone")});
  run(tree());
  EXPECT_EQ(record("Sirba").folder, tree("moved"));
  EXPECT_EQ(record("Sirba").fileName, "SIRBA.mp3");
  // The new full path names a file that exists.
  EXPECT_TRUE(QFileInfo(record("Sirba").fullPath()).isFile());
}

TEST_F(LostMusicTest, DancesNotFoundOrOnlyInFoldersTheDatabaseCannotNameAreReported) {
  // A folder name with a newline and one with Greek letters are both folders the database cannot
  // name.
  touch(tree("Two\nlines/Ersko.mp3"));
  touch(tree(QString::fromUtf8("Ελλάδα/Syrtos.mp3")));
  open({dance("Ersko", "Ersko.mp3", "/gone"), dance("Hora", "Hora.mp3", "/gone"),
        dance("Syrtos", "Syrtos.mp3", "/gone")});
  const LostMusicSearch::Outcome out = run(tree());
  EXPECT_EQ(out.notFound, 1);
  // Both count as unstorable, and their records keep /gone.
  EXPECT_EQ(out.unstorable, 2);
  EXPECT_EQ(record("Ersko").folder, "/gone");
  EXPECT_EQ(record("Syrtos").folder, "/gone");
  const QString r = report();
  EXPECT_TRUE(r.contains("\"Hora.mp3\"\r\n\"wasn't found here: /gone or anywhere else under: " +
                         tree() + "\"\r\n\r\n"))
      << r.toStdString();
  // The report shows the newline in the folder name as '?'.
  EXPECT_TRUE(r.contains("\"Ersko.mp3\"\r\n\"was found only here: " + tree("Two?lines")));
  EXPECT_EQ(out.progressText, "Done.  See db_probs.txt for a list of files not found.");
}

TEST_F(LostMusicTest, StoppingWhileTheTreeIsReadChangesNothingAndNoAnswerDoesNothing) {
  touch(tree("a/Hora.mp3"));
  touch(tree("b/Kolo.mp3"));
  rig.dir.write("db_probs.txt", "old\r\n");
  open({dance("Hora", "Hora.mp3", "/gone"), dance("Kolo", "Kolo.mp3", "/gone")});
  // Answering No declines the search: the report is untouched and the host is never called.
  rig.dialogs.script({false});
  EXPECT_TRUE(run(tree()).declined);
  EXPECT_EQ(rig.dir.read("db_probs.txt"), "old\r\n");
  EXPECT_EQ(host.calls, 0);

  host.stopWhileReading = true;
  const LostMusicSearch::Outcome out = run(tree());
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(record("Hora").folder, "/gone");
  EXPECT_EQ(record("Kolo").folder, "/gone");
  EXPECT_EQ(out.progressText, "Stopped.  Dances not reached are as they were.");
  // A stopped search shows no notice.
  EXPECT_FALSE(rig.session.notices().isVisible());
}

TEST(MusicTreeIndex, ReadsEachFolderOnceInListingOrderAndLeavesOutLinksBackUp) {
  TempDir dir;
  const QString root = dir.file("t");
  touch(root + "/b/x.mp3");
  touch(root + "/a/X.MP3");
  touch(root + "/a/sub/x.mp3");
  touch(root + "/.hidden/x.mp3");
  // The link inside a/sub leads back to t.
  QFile::link(root, root + "/a/sub/loop");
  MusicTreeIndex index;
  int entered = 0;
  // Besides the root and the keys to look for, build takes a callback for each folder entered;
  // returning true lets the walk go on.
  ASSERT_TRUE(index.build(root, {MusicTreeIndex::key("x.mp3")}, [&](const QString&) {
    ++entered;
    return true;
  }));
  QStringList found;
  for (const auto& hit : index.find("x.mp3"))
    found << index.folders()[static_cast<std::size_t>(hit.folder)].path.mid(root.size()) + "/" +
                 hit.name;
  // Hits come in listing order, and names that differ only in case match the same key.
  EXPECT_EQ(found, QStringList({"/.hidden/x.mp3", "/a/X.MP3", "/a/sub/x.mp3", "/b/x.mp3"}));
  EXPECT_EQ(entered, 6);  // t, .hidden, a, a/sub, a/sub/loop (seen before), b
  EXPECT_EQ(index.folders().size(), 5u);
  // The folders are t 0, .hidden 1, a 2, a/sub 3 and b 4, so a's subtree ends before index 4.
  EXPECT_EQ(index.folders()[2].subtreeEnd, 4);  // a holds a/sub
}

TEST(MusicTreeIndex, AFolderThatCannotBeReadIsNotedAndTheWalkGoesOn) {
  // Permissions do not restrict the root user, so the test cannot make a folder unreadable and is
  // skipped.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  const QString root = dir.file("t");
  touch(root + "/locked/x.mp3");
  touch(root + "/open/x.mp3");
  // Removes every permission from locked, so it cannot be read.
  QFile::setPermissions(root + "/locked", QFileDevice::Permissions());
  MusicTreeIndex index;
  index.build(root, {MusicTreeIndex::key("x.mp3")});
  // Gives the permissions back once the build is done.
  QFile::setPermissions(root + "/locked",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(index.unreadable(), QStringList{root + "/locked"});
  // Only open/x.mp3 is found.
  EXPECT_EQ(index.find("x.mp3").size(), 1);
}

}  // namespace
