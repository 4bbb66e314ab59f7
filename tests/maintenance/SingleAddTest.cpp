/*
 * Tests adding one dance file at a time through SingleAdd, and the two folder listings
 * recentMusicFiles and musicFilesIn. The fixture opens a session with three dances, installs a
 * FakeProbe as the length probe, pins today's date and writes a music folder whose files hold a
 * seconds value as text. Each test calls choose() as a file click would, then
 * addSelectedDance(form). It checks the returned Choice or Added, the text of the last dialog
 * rig.dialogs recorded, the session's records and the saved data file. A choice can replace the
 * form, so tests edit the shared form field between the two calls.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/TextFile.h"
#include "maintenance/RecentFiles.h"
#include "maintenance/SingleAdd.h"
#include "support/FakeProbe.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct SingleAddTest : ::testing::Test {
  void SetUp() override {
    // Hora is already in the table with folder /elsewhere, so music/Hora.mp3 counts as a new file
    // whose name is taken.
    rig.openWith({lineOf(dance("Alunelul")), lineOf(dance("Hora", "Hora.mp3", "/elsewhere")),
                  lineOf(dance("Zemer"))});
    rig.session.setLengthProbe(&probe);
    // Clears any boxes raised while opening, so lastText() and the scripted answers only see what
    // each test triggers.
    rig.dialogs.clear();
    folder = rig.dir.file("music");
    QDir().mkpath(folder);
    file("Hora.mp3", "125.4");
    file("Song#12.mp3", "61");
    file("Empty.mp3", "");
    // Pinned so the new record's lastPlayed, 10000 days before today, is an exact date the test
    // can compare.
    add.setToday(QDate(2024, 6, 1));
    form = dance("form");
    // A non-empty country lets the first test see the choice empty it.
    form.country = "Romania";
  }
  // Writes the seconds value as the file's text; an empty value leaves a zero-length file, which
  // drives the 0-length question.
  void file(const QString& name, const QByteArray& seconds) {
    QFile f(QDir(folder).filePath(name));
    // ASSERT_TRUE inside a void helper returns only from the helper; the test itself carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    if (!seconds.isEmpty()) f.write(seconds + "\n");
  }
  // Clicks a file and takes the form the window would then show.
  SingleAdd::Choice choose(const QString& name) {
    // Mirrors the window: the form is replaced only when the choice supplies one, otherwise the
    // user's edits stay.
    SingleAdd::Choice c = add.chooseFile(folder, name, false, form);
    if (c.form) form = *c.form;
    return c;
  }
  // Names in table order, so tests can check where an add was inserted.
  QStringList names() const {
    QStringList out;
    for (const DanceRecord& r : rig.session.database().records()) out << r.displayName;
    return out;
  }

  SessionRig rig;
  FakeProbe probe;
  // Declared after rig, so the session exists before SingleAdd is built on it.
  SingleAdd add{rig.session};
  QString folder;
  DanceRecord form;
};

}  // namespace

TEST_F(SingleAddTest, ANewFileIsPreparedTaggedInsertedInOrderAndSavedAtOnce) {
  const SingleAdd::Choice c = choose("Hora.mp3");
  EXPECT_TRUE(c.prepared);
  EXPECT_FALSE(c.synonym);
  // 125.4 seconds is 2 minutes and 5.4 seconds, shown as 2:05.
  EXPECT_EQ(c.durationText, "2:05");
  EXPECT_EQ(form.displayName, "Hora");
  EXPECT_TRUE(form.country.isEmpty());  // emptied for the new dance
  EXPECT_EQ(form.danceType, 1);
  EXPECT_EQ(add.instruction(), SingleAdd::chosenInstruction());

  // The padding is trimmed on add; the saved country is "Romania".
  form.country = " Romania ";
  form.danceType = 4;
  form.speedFactor = 1.05;
  const SingleAdd::Added a = add.addSelectedDance(form);
  ASSERT_EQ(a.result, SingleAdd::AddResult::Added);
  // Hora is taken by the /elsewhere record, so the new dance gets Hora#01 and sorts between Hora
  // and Zemer, at index 2.
  EXPECT_EQ(a.name, "Hora#01");
  EXPECT_EQ(names(), QStringList({"Alunelul", "Hora", "Hora#01", "Zemer"}));
  const DanceRecord& r = rig.session.database().at(2);
  EXPECT_EQ(r.fileName, "Hora.mp3");
  EXPECT_EQ(r.folder, folder);
  EXPECT_EQ(r.durationSeconds, 125.4);
  EXPECT_EQ(r.country, "Romania");
  EXPECT_EQ(r.danceType, 4);
  EXPECT_EQ(r.speedFactor, 1.05);
  EXPECT_EQ(r.lastPlayed, DateStamp(QDate(2024, 6, 1).addDays(-10000)));
  EXPECT_TRUE(rig.session.selector().foundListCurrent());
  EXPECT_EQ(rig.session.selector().foundCount(), 4);
  // On disk before anything else happens.
  EXPECT_EQ(textfile::readLines(rig.dir.file("dance_data_int.txt"))->size(), 4);
  EXPECT_EQ(add.instruction(), SingleAdd::doneInstruction());

  // Add again without choosing: refused.
  EXPECT_EQ(add.addSelectedDance(form).result, SingleAdd::AddResult::Refused);
  EXPECT_EQ(rig.dialogs.lastText(),
            "To add another dance, select a different file in the file selection box");
  add.clearChoice();
  add.addSelectedDance(form);
  EXPECT_EQ(rig.dialogs.lastText(),
            "Prior dance added\r\nPlease select ANOTHER file to add in the file selection box, "
            "or hit Quit");
}

TEST_F(SingleAddTest, ASynonymGivesAFileASecondName) {
  // A name ending in #12 is kept as it is and not treated as a taken name needing a new tag.
  choose("Song#12.mp3");
  form.country = "Romania";
  ASSERT_EQ(add.addSelectedDance(form).result, SingleAdd::AddResult::Added);
  EXPECT_TRUE(names().contains("Song#12"));  // a name with a tag-like end is addable

  // Choosing a file already in the table fills the form from that record, so the user can only add
  // it under a new display name.
  const SingleAdd::Choice c = choose("Song#12.mp3");
  EXPECT_TRUE(c.synonym);
  EXPECT_EQ(c.notice,
            "Music file:\n  Song#12.mp3\n is already in database.\nDisplayed as Song#12\nYou can "
            "change the Display Name to add a 'synonym' for this dance,  OR  select a different "
            "dance file to add");
  EXPECT_EQ(form.country, "Romania");  // the dance's own values
  EXPECT_EQ(add.addSelectedDance(form).result, SingleAdd::AddResult::Refused);
  EXPECT_EQ(rig.dialogs.lastText(),
            "This dance, with this name, is already in database.  Select another dance or hit quit");

  // Trailing spaces are trimmed; the new name points to the same file and carries the same
  // 61-second length.
  form.displayName = "Song Twelve  ";
  const SingleAdd::Added a = add.addSelectedDance(form);
  ASSERT_EQ(a.result, SingleAdd::AddResult::Added);
  EXPECT_EQ(a.name, "Song Twelve");
  const DanceDatabase& db = rig.session.database();
  EXPECT_EQ(db.at(db.findDance("Song Twelve")).fullPath(), db.at(db.findDance("Song#12")).fullPath());
  EXPECT_EQ(db.at(db.findDance("Song Twelve")).durationSeconds, 61);
}

// Each step clears the previous failure, so each message shown comes from the first check that
// still fails.
TEST_F(SingleAddTest, TheChecksInTheirOrder) {
  // Nothing chosen.
  add.addSelectedDance(form);
  EXPECT_EQ(rig.dialogs.lastText(), "Please select a file to add in the file selection box");

  choose("Hora.mp3");
  DanceRecord blank = form;
  blank.displayName = "   ";
  add.addSelectedDance(blank);
  EXPECT_EQ(rig.dialogs.lastText(), "You've left dance name blank");

  // The country question is answered no, so nothing is added and the notice board explains what to
  // fill in.
  rig.dialogs.script({false});
  add.addSelectedDance(form);  // country emptied by the choice
  EXPECT_EQ(rig.dialogs.lastText(),
            "Notice: Country is blank - won't be able to search this dance via Country Menu.  Are "
            "you OK with that?");
  EXPECT_EQ(rig.session.notices().text(),
            " OK, fill something in Country box\r\n          or select the dropdown menu");

  form.country = "Romania";
  // The file is removed after it was chosen, so the check happens at add time and also logs a line
  // to db_probs.txt.
  QFile::remove(QDir(folder).filePath("Hora.mp3"));
  const SingleAdd::Added gone = add.addSelectedDance(form);
  EXPECT_TRUE(gone.clearDisplayName);
  EXPECT_EQ(rig.dialogs.lastText(),
            "The file name in the directory " + folder +
                " is either missing or contains unsupported letters or accents.\r\n  (We were "
                "looking for 'Hora.mp3')\r\n\r\nUsing the Add Accents button or Utilities/"
                "Available accent entry form, change the file's spelling in the file manager to "
                "use supported letters and accents");
  EXPECT_TRUE(textfile::readLines(rig.dir.file("db_probs.txt"))
                  ->contains("File missing or has unsupported letters/accents in " + folder + "/Hora.mp3"));

  choose("Song#12.mp3");
  form.country = "Romania";
  // Cyrillic letters in the comment are refused; the comment is cleared afterwards so the next
  // check, the table limit, can be reached.
  form.comment = QString::fromUtf8("Сербия");
  add.addSelectedDance(form);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("The comment contains unsupported letters"));
  form.comment.clear();

  // A full table.
  DanceDatabase& db = rig.session.database();
  std::vector<DanceRecord> many = db.records();
  // Pads the table up to kMaxRecords, for example "Filler 00003" when i is 3, so one more record
  // would pass the limit.
  for (int i = db.count(); i < DanceDatabase::kMaxRecords; ++i)
    many.push_back(dance(QString("Filler %1").arg(i, 5, 10, QChar('0'))));
  db.replaceRecords(std::move(many));
  add.addSelectedDance(form);
  EXPECT_EQ(rig.dialogs.lastText(),
            "Error: Adding this dance will put us over the database limit.  Cannot proceed.  (On "
            "the project list to fix) ");
}

TEST_F(SingleAddTest, UnsupportedNamesAndEmptyFiles) {
  // A Greek file name is refused at choice time: nothing is prepared, the display name is cleared
  // and the problem log shows the name with question marks.
  file(QString::fromUtf8("Σύρτος.mp3"), "10");
  const SingleAdd::Choice greek = choose(QString::fromUtf8("Σύρτος.mp3"));
  EXPECT_FALSE(greek.prepared);
  EXPECT_TRUE(greek.clearDisplayName);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("The file name in the directory "));
  EXPECT_TRUE(textfile::readLines(rig.dir.file("db_probs.txt"))
                  ->contains("File missing or has unsupported letters/accents in " + folder + "/??????.mp3"));

  // Answering no to the 0-length question leaves nothing prepared, so a later add reports that
  // nothing was chosen.
  rig.dialogs.script({false});
  const SingleAdd::Choice no = choose("Empty.mp3");
  EXPECT_FALSE(no.prepared);
  EXPECT_EQ(no.durationText, "0:00");
  EXPECT_EQ(rig.dialogs.lastText(),
            "Selected file looks like it's 0-length.  Do you want to continue anyway?  Otherwise, "
            "select another file to add, or fix the music file");
  add.addSelectedDance(form);
  EXPECT_EQ(rig.dialogs.lastText(), "Please select a file to add in the file selection box");

  // Answering yes prepares the empty file, and it can then be added.
  rig.dialogs.script({true});
  EXPECT_TRUE(choose("Empty.mp3").prepared);
  form.country = "Romania";
  EXPECT_EQ(add.addSelectedDance(form).result, SingleAdd::AddResult::Added);
}

// Adding a dance must not touch the player: no calls, the same loaded path, and it is still
// playing.
TEST_F(SingleAddTest, AddingWhileADancePlaysLeavesThePlayerAlone) {
  FakePlayer& player = rig.player;
  player.dance_name("/music/Zemer.mp3");
  player.play();
  player.calls.clear();
  choose("Hora.mp3");
  form.country = "Romania";
  const SingleAdd::Added a = add.addSelectedDance(form);
  EXPECT_EQ(a.durationText, "2:05");  // measured, not defaulted
  EXPECT_TRUE(player.calls.isEmpty());
  EXPECT_EQ(player.lastLoadedPath(), "/music/Zemer.mp3");
  EXPECT_EQ(player.is_playing(), DancePlayer::Playing);
}

// With nothing added, the question is answered yes, so the window stays open. After an add it
// closes without asking. With a chosen file not yet added, answering no lets it close.
TEST_F(SingleAddTest, TheDoneQuestions) {
  rig.dialogs.script({true});
  EXPECT_FALSE(add.mayClose());
  EXPECT_EQ(rig.dialogs.lastText(), "No Dances Added\rDo you want to add any?");
  choose("Hora.mp3");
  form.country = "Romania";
  add.addSelectedDance(form);
  EXPECT_TRUE(add.mayClose());
  choose("Song#12.mp3");
  rig.dialogs.script({false});
  EXPECT_TRUE(add.mayClose());
  EXPECT_EQ(rig.dialogs.lastText(), "Selected dance not yet added.\rDo you want a chance to add it?");
}

// Sets modification times minutes apart. The recent list puts the newest first, takes .MP3 in any
// case, and leaves out Notes.txt and .Hidden.mp3. musicFilesIn lists the same files
// alphabetically.
TEST(RecentFiles, NewestFirst) {
  TempDir dir;
  const QDateTime base(QDate(2024, 1, 1), QTime(12, 0));
  const struct {
    const char* name;
    int minutes;
  } files[] = {{"Old.mp3", 0}, {"New.MP3", 30}, {"Middle.wav", 10}, {"Same.mp3", 10},
               {"Notes.txt", 60}, {".Hidden.mp3", 90}};
  for (const auto& f : files) {
    QFile file(dir.file(f.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // Flushed first, so the buffered byte is written before the time is set and cannot change it
    // afterwards.
    file.flush();
    file.setFileTime(base.addSecs(60 * f.minutes), QFileDevice::FileModificationTime);
  }
  EXPECT_EQ(recentMusicFiles(dir.path()), QStringList({"New.MP3", "Same.mp3", "Middle.wav", "Old.mp3"}));
  EXPECT_EQ(musicFilesIn(dir.path()), QStringList({"Middle.wav", "New.MP3", "Old.mp3", "Same.mp3"}));
}
