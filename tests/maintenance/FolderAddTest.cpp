/*
 * Tests FolderAddRun, which imports the music files of a folder tree into the dance database, and
 * GroupAdd, which runs its checks before starting such a run. SetUp opens a database with Hora
 * (stored in another folder, 180 seconds) and Zemer, then writes a tree of probed files. The names
 * cover a name clash, a same-length copy, a file the probe cannot measure, a non-music file,
 * unsafe file names, an unsafe folder name and a link back to the root. run() drives one
 * FolderAddRun through the Host, which sees each progress call and can cancel the run. The tests
 * then read the Outcome, the sorted records, the saved data file, the problem report and the
 * dialog texts in the order they appeared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "core/TextFile.h"
#include "maintenance/FolderAddRun.h"
#include "maintenance/GroupAdd.h"
#include "support/FakeProbe.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Counts the boundaries a run passes and cancels after `cancelAfter` files.
struct Host : AddRunHost {
  // Records every progress call. It returns false once filesDone reaches cancelAfter, so
  // cancelAfter 2 stops the run once two files are done. The default of -1 never cancels.
  bool keepGoing(const AddProgress& p) override {
    last = p;
    ++calls;
    // Each folder is stored only once, so the list shows which folders the run visited, not how
    // often it visited them.
    if (!folders.contains(p.folder)) folders << p.folder;
    return cancelAfter < 0 || p.filesDone < cancelAfter;
  }
  AddProgress last;
  int calls = 0;
  int cancelAfter = -1;
  QStringList folders;
};

struct FolderAddTest : ::testing::Test {
  void SetUp() override {
    // Hora lives outside the tree with 180 seconds, so the tree's Hora.mp3 (200) clashes with it
    // only by name and is added under a tag.
    DanceRecord hora = dance("Hora", "Hora.mp3", "/elsewhere");
    hora.durationSeconds = 180;
    rig.openWith({lineOf(hora), lineOf(dance("Zemer"))});
    // The run measures lengths through this FakeProbe, and probe.calls lets the tests count the
    // measurements.
    rig.session.setLengthProbe(&probe);
    // Drops the dialogs raised while opening the database, so each test sees only the dialogs of
    // its own runs.
    rig.dialogs.clear();
    root = rig.dir.file("tree");
    writeProbedFile(root + "/Hora.mp3", "200");
    writeProbedFile(root + "/Kolo.wav", "150.5");
    writeProbedFile(root + "/Song#12.mp3", "90");
    writeProbedFile(root + "/Bad.mp3", "not music");
    // notes.txt has no music extension, so it is neither added nor reported.
    writeProbedFile(root + "/notes.txt", "1");
    // The quote here and the Greek name below fail the path check and become the two file
    // problems. Čačak fails as a folder name and is counted only when subfolders are walked.
    writeProbedFile(root + "/Say \"hi\".mp3", "10");
    writeProbedFile(root + QString::fromUtf8("/Σύρτος.mp3"), "10");
    writeProbedFile(root + "/sub/Hora.mp3", "200");  // same name and length: a copy
    writeProbedFile(root + "/sub/Sirba.mp3", "100");
    // The upper-case .MID extension still counts as music, two folders down.
    writeProbedFile(root + "/sub/deeper/Ersko.MID", "60");
    writeProbedFile(root + QString::fromUtf8("/Čačak/Kolo2.mp3"), "10");
    // sub/loop points back at root; the tests expect no progress call for any folder reached
    // through it.
    QFile::link(root, root + "/sub/loop");  // a link back up the tree
    templ = dance("template");
    // The padded country is expected back as "Serbia", so the run trims template text.
    templ.country = " Serbia ";
    templ.danceType = 2;
    templ.comment = "new";
    templ.lastTaught = DateStamp::never();
  }

  // Each call builds a fresh FolderAddRun over the shared session and Host. Later runs therefore
  // see the records that earlier runs added.
  FolderAddRun::Outcome run(bool subfolders, bool retain = false) {
    FolderAddRun::Options o;
    o.folder = root;
    o.subfolders = subfolders;
    o.retainExactDuplicates = retain;
    o.templ = templ;
    // A fixed today keeps the expected lastPlayed independent of the clock.
    o.today = QDate(2024, 6, 1);
    return FolderAddRun(rig.session, host).run(o);
  }
  QStringList names() const {
    QStringList out;
    for (const DanceRecord& r : rig.session.database().records()) out << r.displayName;
    return out;
  }
  // Uses findDance's index directly, so the name must exist; the tests ask only for names they
  // expect.
  const DanceRecord& record(const QString& name) {
    const DanceDatabase& db = rig.session.database();
    return db.at(db.findDance(name));
  }

  SessionRig rig;
  FakeProbe probe;
  Host host;
  QString root;
  DanceRecord templ;
};

}  // namespace

TEST_F(FolderAddTest, ATreeWithSubfoldersSkipsTagsAndReports) {
  const FolderAddRun::Outcome out = run(true);
  // Ten music files are in the tree and six are added. Hora.mp3 becomes Hora#01. sub/Hora.mp3 is
  // skipped as a copy of it. The quote file, the Greek file and Kolo2 under Čačak are reported
  // instead of added.
  EXPECT_EQ(out.added, 6);
  // Names follow the walk order: root first, then sub, then sub/deeper.
  EXPECT_EQ(out.addedNames, QStringList({"Bad", "Hora#01", "Kolo", "Song#12", "Sirba", "Ersko"}));
  EXPECT_EQ(out.problems, 3);  // the quote, the Greek name, the Serbian folder
  EXPECT_TRUE(out.durationsDefaulted);
  EXPECT_TRUE(out.saved);
  // Sorted, and the Selector follows at once.
  EXPECT_EQ(names(), QStringList({"Bad", "Ersko", "Hora", "Hora#01", "Kolo", "Sirba", "Song#12", "Zemer"}));
  // After the additions, the Selector's found list is current and holds all 8 records: the 2 old
  // ones plus the 6 new ones.
  EXPECT_TRUE(rig.session.selector().foundListCurrent());
  EXPECT_EQ(rig.session.selector().foundCount(), 8);

  const DanceRecord& hora = record("Hora#01");
  // The folder is stored with native separators; on Linux this equals root, which the Ersko check
  // below relies on.
  EXPECT_EQ(hora.folder, QDir::toNativeSeparators(root));
  EXPECT_EQ(hora.fileName, "Hora.mp3");
  EXPECT_EQ(hora.durationSeconds, 200);
  // Country, type and comment come from the template, with the country trimmed.
  EXPECT_EQ(hora.country, "Serbia");
  EXPECT_EQ(hora.danceType, 2);
  EXPECT_EQ(hora.comment, "new");
  // speedFactor 1, volume -1200 and a lastPlayed 10000 days before today are expected values that
  // do not come from the template.
  EXPECT_EQ(hora.speedFactor, 1);
  EXPECT_EQ(hora.volume, -1200);
  EXPECT_EQ(hora.lastPlayed, DateStamp(QDate(2024, 6, 1).addDays(-10000)));
  // Bad.mp3 is the file whose length ends up at the default of 180 seconds.
  EXPECT_EQ(record("Bad").durationSeconds, 180);
  EXPECT_EQ(record("Ersko").folder, root + "/sub/deeper");

  // One save, and the file holds the new dances.
  const auto lines = textfile::readLines(rig.dir.file("dance_data_int.txt"));
  ASSERT_TRUE(lines);
  // The file holds one line per record: the two opening dances plus the six added ones.
  EXPECT_EQ(lines->size(), 8);

  // The report: one header with its explanation for the files, one entry
  // for the folder; line breaks and foreign letters never reach the file.
  const auto report = textfile::readLines(rig.dir.file("db_probs.txt"));
  ASSERT_TRUE(report);
  // Only one explanatory header is written, however many files the run reports.
  EXPECT_EQ(report->filter("The following name(s) are missing").size(), 1);
  EXPECT_TRUE(report->contains("File missing or has unsupported letters/accents in " + root + "/Say \"hi\".mp3"));
  // Each of the six Greek letters becomes '?', and so do the two letters in Čačak, so the report
  // keeps to the code page.
  EXPECT_TRUE(report->contains("File missing or has unsupported letters/accents in " + root + "/??????.mp3"));
  EXPECT_TRUE(report->contains("Invalid characters in the directory name: " + root + "/?a?ak"));

  // The expected order is the folder warning first, then the count of the two bad files (quote and
  // Greek), then the closing note about defaulted durations.
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList({"A subdirectory with invalid characters was found and ignored.\n\nSee the end "
                         "of db_probs.txt.\n\nPlease re-spell the filename or directory name with "
                         "supported letters/accents",
                         "There were  2 attempts to import dances that contained unsupported "
                         "characters.\r\n\r\nPlease check the end of the file " +
                             rig.dir.file("db_probs.txt") +
                             " for the list of problematic files.\r\n\r\nInstructions for "
                             "corrections are shown there.\r\n\r\nHit OK to continue",
                         "Dances have now been added in correct alphabetical order.\nHowever, "
                         "durations are set to default because some files could not be "
                         "measured.\nRun ReCheck db (Cntl-R) sometime later"}));
  // Every folder was shown in the progress, the loop only once.
  EXPECT_EQ(host.folders.filter("loop").size(), 0);
}

TEST_F(FolderAddTest, WithoutSubfoldersOnlyTheFolderItself) {
  // Without subfolders, only root's four usable files are added and only root's two bad names
  // count. Čačak is never entered, so its folder problem is not counted.
  const FolderAddRun::Outcome out = run(false);
  EXPECT_EQ(out.addedNames, QStringList({"Bad", "Hora#01", "Kolo", "Song#12"}));
  EXPECT_EQ(out.problems, 2);
}

TEST_F(FolderAddTest, AddingTheSameTreeAgainAddsNothing) {
  run(true);
  rig.dialogs.clear();
  const int before = rig.session.database().count();
  const int probesBefore = probe.calls;
  const FolderAddRun::Outcome out = run(true);
  EXPECT_EQ(out.added, 0);
  // Each file added by the first run now matches its own record, so all six count as identical and
  // nothing is added.
  EXPECT_EQ(out.identical, 6);
  EXPECT_EQ(rig.session.database().count(), before);
  // When nothing is added, the first dialog says so.
  EXPECT_EQ(rig.dialogs.texts().first(), "Dances ALREADY added");
  // Only what the identical check needs is measured.
  EXPECT_EQ(probe.calls - probesBefore, 7);

  // Other categories: the same files are skipped by path, without probing
  // and without being counted as identical; only the copy in sub/ has no
  // record of its own path and is measured.
  templ.danceType = 3;
  rig.dialogs.clear();
  const int probesThen = probe.calls;
  const FolderAddRun::Outcome other = run(true);
  EXPECT_EQ(other.added, 0);
  EXPECT_EQ(other.identical, 0);
  EXPECT_EQ(probe.calls, probesThen + 1);
  EXPECT_EQ(rig.dialogs.texts().first(),
            "No dances/new dances were found in directory/subdirectories\nEverything in (these) "
            "directories already in your database");
}

TEST_F(FolderAddTest, RetainExactDuplicatesAddsTheCopies) {
  run(true);
  // The second run sets retainExactDuplicates; the first run uses the default.
  const FolderAddRun::Outcome again = run(true, true);
  // Identical ones stay skipped; the copy in sub/ is added under a new tag.
  EXPECT_EQ(again.identical, 6);
  // Hora and Hora#01 are both taken, so the copy gets the next tag, #02.
  EXPECT_EQ(again.addedNames, QStringList({"Hora#02"}));  // sub/Hora.mp3, the same length as root's
}

TEST_F(FolderAddTest, PathsCompareExactlyAndAFileWithAZeroLengthIsMeasured) {
  // A record for tree/hora.mp3 (lower case) is another file on Linux; a
  // record of Kolo.wav elsewhere without a length gets its length now.
  DanceRecord lower = dance("hora lower", "hora.mp3", root);
  DanceRecord kolo = dance("Kolo old", "Kolo.wav", rig.dir.file("old"));
  // A zero length marks the old Kolo record as not yet measured.
  kolo.durationSeconds = 0;
  writeProbedFile(rig.dir.file("old/Kolo.wav"), "150.5");
  rig.session.database().append(lower);
  rig.session.database().append(kolo);
  const FolderAddRun::Outcome out = run(false);
  EXPECT_TRUE(out.addedNames.contains("Hora#01"));
  // Same name, same length once measured: a copy, skipped.
  EXPECT_FALSE(out.addedNames.contains("Kolo"));
  // The length is measured and written back into the old record. The record then matches root's
  // Kolo.wav by name and length.
  EXPECT_EQ(record("Kolo old").durationSeconds, 150.5);
}

TEST_F(FolderAddTest, ACancelledRunKeepsWhatItAdded) {
  // The Host cancels once two files are done.
  host.cancelAfter = 2;
  const FolderAddRun::Outcome out = run(true);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.addedNames, QStringList({"Bad", "Hora#01"}));
  EXPECT_TRUE(out.saved);
  // Four lines: the two opening records plus the two added before the cancel.
  EXPECT_EQ(textfile::readLines(rig.dir.file("dance_data_int.txt"))->size(), 4);
}

TEST_F(FolderAddTest, TheLimitIsCheckedForEveryNewFile) {
  DanceDatabase& db = rig.session.database();
  std::vector<DanceRecord> many = db.records();
  for (int i = db.count(); i < DanceDatabase::kMaxRecords - 2; ++i)
    many.push_back(dance(QString("Filler %1").arg(i, 5, 10, QChar('0'))));
  db.replaceRecords(std::move(many));
  const FolderAddRun::Outcome out = run(true);
  // The third new file would pass the limit, so the run stops there and shows its message once.
  EXPECT_TRUE(out.limitReached);
  EXPECT_EQ(out.added, 2);
  EXPECT_EQ(db.count(), DanceDatabase::kMaxRecords);
  EXPECT_EQ(rig.dialogs.texts().count(
                "Error: Adding this number of dances will put us over the database limit.  Cannot "
                "proceed.  (On the project list to fix) "),
            1);
}

TEST_F(FolderAddTest, AddedDancesAreQueuedInTheirOrderAtTheDropRow) {
  ProgramQueue& queue = rig.session.queue();
  // The program queue starts as Zemer, Hora.
  queue.insertAt(0, "Zemer", 0);
  queue.insertAt(1, "Hora", 0);
  FolderAddRun::Options o;
  o.folder = root;
  o.templ = templ;
  // The drop target is row 1 of the Program panel. The four added dances go in there in their
  // added order, pushing Hora to the end.
  o.target = {QueueTarget::Panel::Program, 1};
  FolderAddRun(rig.session, host).run(o);
  EXPECT_EQ(queue.texts(), QStringList({"Zemer", "Bad", "Hora#01", "Kolo", "Song#12", "Hora"}));

  // A Holder with room for two more: two are held, the message comes once.
  Holder& holder = rig.session.holder();
  // Fills the Holder so that, per the test's expectation, only two more dances fit.
  for (int i = 0; i < Holder::kSlots - 6; ++i) holder.insertSlot(i, {QString("H%1").arg(i), 0, false, false});
  writeProbedFile(root + "/more/A.mp3", "1");
  writeProbedFile(root + "/more/B.mp3", "2");
  writeProbedFile(root + "/more/C.mp3", "3");
  rig.dialogs.clear();
  o.folder = root + "/more";
  o.target = {QueueTarget::Panel::Holder, 0};
  FolderAddRun(rig.session, host).run(o);
  EXPECT_EQ(holder.slot(0).text, "A");
  EXPECT_EQ(holder.slot(1).text, "B");
  // A and B take slots 0 and 1 and push H0 to slot 2. C is not held but is still added to the
  // database.
  EXPECT_EQ(holder.slot(2).text, "H0");
  EXPECT_EQ(rig.dialogs.texts().count(
                "Reached limit of Holder; ALL remaining dances will still be added to database"),
            1);
}

TEST_F(FolderAddTest, AnUnreadableSubfolderIsReported) {
  // root reads any folder, so the closed folder would not be closed for it.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  writeProbedFile(root + "/closed/X.mp3", "5");
  // Write permission alone means the folder cannot be listed.
  QFile::setPermissions(root + "/closed", QFileDevice::WriteOwner);
  const FolderAddRun::Outcome out = run(true);
  // Permissions are restored straight after the run and before the expectations, so the temporary
  // tree can still be removed.
  QFile::setPermissions(root + "/closed", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(out.addedNames.contains("X"));
  // The tree's three problems plus the unreadable folder.
  EXPECT_EQ(out.problems, 4);
}

TEST_F(FolderAddTest, TheAddButtonsChecksInTheirOrder) {
  // addNewDances runs its checks in a fixed order: blank country, backup question, record limit,
  // unsupported letters in the comment, and a folder that was already added. Each failed check
  // returns false before any run starts.
  GroupAdd add(rig.session);
  add.setFolder(root);
  DanceRecord t = templ;
  t.country.clear();
  // script({false}) answers the next question with No.
  rig.dialogs.script({false});  // country blank: not OK
  // 4 is the number of dances about to be added. Passing kMaxRecords below trips the limit check.
  EXPECT_FALSE(add.addNewDances(t, 4, host));
  EXPECT_EQ(rig.session.notices().text(),
            " OK, fill something in Country box\r\n          or select the dropdown menu");
  EXPECT_EQ(rig.dialogs.lastText(),
            "Notice: Country is blank - won't be able to search for these dances                 "
            "         via the Country Menu.  Are you OK with that?");

  rig.dialogs.clear();
  rig.dialogs.script({false});  // no backup yet: stop
  EXPECT_FALSE(add.addNewDances(templ, 4, host));
  EXPECT_EQ(rig.dialogs.lastText(),
            "About to add dances. If you haven't done a backup of your database, we recommend "
            "pressing Cntl-B.\r\n\r\nDo you want to continue with the additions?");

  rig.dialogs.clear();
  EXPECT_FALSE(add.addNewDances(templ, DanceDatabase::kMaxRecords, host));
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("Error: Adding this number of dances"));

  DanceRecord typed = templ;
  typed.comment = QString::fromUtf8("Σ");
  rig.dialogs.clear();
  // The comment field is checked for letters outside the code page.
  EXPECT_FALSE(add.addNewDances(typed, 4, host));
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("The comment contains unsupported letters"));

  rig.dialogs.clear();
  EXPECT_TRUE(add.addNewDances(templ, 4, host));  // asks about the backup, Yes
  EXPECT_EQ(add.lastOutcome().added, 4);
  // The trimmed country joins the choice list.
  EXPECT_TRUE(rig.session.choiceLists().countries.contains("Serbia"));

  rig.dialogs.clear();
  // The same folder is refused until the folder setting changes.
  EXPECT_FALSE(add.addNewDances(templ, 4, host));
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("You already added this directory"));
  // Moving off and back counts as a change; no second backup question.
  add.setFolder(rig.dir.path());
  add.setFolder(root);
  rig.dialogs.clear();
  EXPECT_TRUE(add.addNewDances(templ, 4, host));
  // The repeat run finds every file identical and reports the two bad files again.
  EXPECT_EQ(rig.dialogs.texts().first(), "Dances ALREADY added");
  EXPECT_TRUE(rig.dialogs.texts().last().startsWith("There were  2 attempts"));
}

TEST_F(FolderAddTest, AReportThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
  // A directory with the report's name makes writing the report fail.
  QDir(rig.dir.path()).mkdir("db_probs.txt");  // a folder where the report should be
  const FolderAddRun::Outcome out = run(false);
  EXPECT_EQ(out.added, 4);
  // Two bad files are found, but the write failure is shown once, and the four good files are
  // still added.
  EXPECT_EQ(rig.dialogs.texts().count(
                "db_probs.txt cannot be written to. Please check if file is in use or locked"),
            1);
}
