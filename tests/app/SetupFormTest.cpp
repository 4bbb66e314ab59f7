/*
 * Exercises SetupForm inside a SessionRig, without a separate process: open the form, edit its
 * working copy through values(), then save, abandon or quit without saving. Every refused or
 * failed save is checked for the exact dialog text, an unchanged kestra_player.ini and a form that
 * stays open. Live edits are checked against the session's settings and sequencer, and
 * quitWithoutSaving must restore them. The static rules (refusal, pathRefusal, tooClose,
 * sampleTextBlack) are tested directly with worked values.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/SetupForm.h"
#include "core/TextFile.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

using Db = DatabaseId;

// Returns a reference into the flat typeCaptions array at the slot Settings::typeSlot gives for
// this database and type, so a caller can read it or assign to it.
QString& typeCaption(Settings& s, Db db, int type) {
  return s.typeCaptions[static_cast<std::size_t>(Settings::typeSlot(db, type))];
}

// A session on Database 1 ("Folk", one type caption), with a settings file.
struct SetupFormTest : ::testing::Test {
  // Each test starts from a written settings file with one caption on Database 1, a programmer
  // "Ann" and a type colour that passes the panel check.
  void SetUp() override {
    rig.openWith(linesOfNames({"Hora", "Kolo"}));
    Settings& s = rig.session.settings();
    typeCaption(s, Db::International, 1) = "Line";
    // Filling every slot means a colour check only fails where a case sets a colour of its own.
    s.typeColors.fill(0x0000FF);  // red on the grey panels
    s.programmerNames[0] = "Ann";
    // An ASSERT here stops the test before its body runs, so no case runs against an unsaved file.
    ASSERT_TRUE(rig.session.settingsStore().writeAll(s));
    // Clears the dialogs so that tests count only the dialogs their own steps raise.
    rig.dialogs.clear();
  }
  SetupForm& form() { return rig.session.setupForm(); }
  QByteArray ini() const { return rig.dir.read("kestra_player.ini"); }
  QList<QByteArray> iniLines() const { return ini().split('\n'); }

  SessionRig rig;
};

// Each case breaks exactly one rule, and the save must refuse with that rule's message alone,
// leaving the file byte for byte as it was.
TEST_F(SetupFormTest, EachCheckStopsTheSaveInTurnWithItsMessage) {
  const QByteArray zemer = fileOfNames({"Zemer"});
  struct Case {
    const char* what;
    QByteArray database2;  // the Database 2 file when the screen opens
    std::function<void(Settings&)> edit;
    QString message;
  };
  // Names "remove it now" for Database 1; the message for Database 2 points to the checkbox
  // instead.
  const QString db1 =
      "Must have a nickname for Database 1\n\nIf you do not intend to use "
      "'dance_data_int.txt' for your first database, then remove it now.  (Otherwise, "
      "give it a reference name)";
  const QString db2 =
      "Must have a nickname for Database 2\n\nIf you do not intend to use "
      "'dance_data_isr.txt' for a second database, click then 'Don't use db #2' "
      "checkbox.  (Otherwise, give it a reference name)";
  const std::vector<Case> cases = {
      {"both nicknames blank",
       {},
       [](Settings& v) {
         // Whitespace alone counts as no nickname.
         v.databaseNicknames = {"  ", ""};
       },
       "Please enter a Nickname for at least one of the databases"},
      {"database 1 has dances but no nickname",
       {},
       [](Settings& v) {
         // A nickname on Database 2 is not enough when Database 1 still has dances.
         v.databaseNicknames = {" ", "Israeli"};
       },
       db1},
      {"database 2 has dances but no nickname", zemer, [](Settings&) {}, db2},
      {"database 1 has dances but no type caption",
       {},
       [](Settings& v) { typeCaption(v, Db::International, 1) = "   "; },
       "For Database 1, put a name in at least one of the Type Captions"},
      {"database 2 in use has dances but no type caption", zemer,
       [](Settings& v) { v.databaseNicknames[1] = "Israeli"; },
       "For Database 2, put a name in at least one of the Type Captions"},
      {"a type colour on the panel colour",
       {},
       [](Settings& v) {
         v.typeColors[static_cast<std::size_t>(Settings::typeSlot(Db::International, 1))] =
             Settings::kButtonFace;
         // A type without a caption never shows: its colour does not count.
         v.typeColors[static_cast<std::size_t>(Settings::typeSlot(Db::International, 2))] =
             Settings::kButtonFace;
       },
       "These color(s) are too close to background color: \n\"Line\" for database: 1\n   These "
       "settings will not be saved"},
      {"a year range the wrong way round",
       {},
       [](Settings& v) { v.yearSliderRange[0] = 2030, v.yearSliderRange[1] = 1950; },
       "For Database 1, the Year Slider needs a Min and a Max year from 1000 to 2999, the Min not "
       "after the Max"},
  };
  // The loop reuses the same form, so each pass sets up its own Database 2 file and closes the
  // form again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray before = ini();
    // Deleting first means only the cases that name a Database 2 file have one when the form
    // opens.
    QFile::remove(rig.dir.file("dance_data_isr.txt"));
    if (!c.database2.isEmpty()) rig.dir.write("dance_data_isr.txt", c.database2);
    form().open(SetupForm::Opening::ByUser);
    // Cleared after open, so any dialog raised while opening is not taken for the save's message.
    rig.dialogs.clear();
    c.edit(form().values());
    EXPECT_EQ(form().save(), SetupForm::SaveResult::Refused);
    EXPECT_EQ(rig.dialogs.texts(), QStringList{c.message});
    EXPECT_EQ(ini(), before);
    EXPECT_TRUE(form().isOpen());
    // Leaves the form through abandon before the next case opens it again.
    form().abandon();
  }
  // With "Don't use db #2" Database 2 needs neither a nickname nor a caption.
  rig.dir.write("dance_data_isr.txt", zemer);
  form().open(SetupForm::Opening::ByUser);
  // Database 2 still has dances here, yet with the flag set the save passes with no dialog at all.
  form().values().dontUseDatabase2 = true;
  rig.dialogs.clear();
  EXPECT_EQ(form().save(), SetupForm::SaveResult::Saved);
  EXPECT_TRUE(rig.dialogs.texts().isEmpty()) << rig.dialogs.texts().join("\n").toStdString();
}

TEST_F(SetupFormTest, AFileThatCannotBeWrittenKeepsTheScreenOpen) {
  form().open(SetupForm::Opening::ByUser);
  form().values().databaseNicknames[0] = "Changed";
  const QByteArray before = ini();
  {
    // The simulated failure lasts only while this object is alive, which the braces limit to the
    // one save.
    const auto failure = textfile::SimulatedWriteFailure::atSync();
    EXPECT_EQ(form().save(), SetupForm::SaveResult::WriteFailed);
  }
  EXPECT_EQ(rig.dialogs.lastText(),
            "Could not save .ini file. File locked, read only or another program is accessing the "
            "file. \n\nPlease fix the problem. If you hit OK and then exit the setup screen, all "
            "changes will be discarded");
  EXPECT_EQ(ini(), before);
  EXPECT_TRUE(form().isOpen());
  // The session's settings still hold the old nickname, so a failed save applies nothing.
  EXPECT_EQ(rig.session.settings().nickname(Db::International), "Folk");
}

TEST_F(SetupFormTest, SavingWritesTheFileAndAppliesItOnceWithoutReloadingTheTable) {
  // A change the database file does not have yet.
  DanceDatabase& db = rig.session.database();
  // Changed only in memory, so a save that reloaded or rewrote the table would lose or store this
  // value.
  db[0].speedFactor = 1.25;
  const QByteArray dbFile = rig.dir.read("dance_data_int.txt");
  // The spy counts settingsApplied, which must fire exactly once per save.
  QSignalSpy applied(&rig.session, &Session::settingsApplied);

  form().open(SetupForm::Opening::ByUser);
  Settings& v = form().values();
  v.databaseNicknames[0] = "Folk Dances";
  typeCaption(v, Db::International, 2) = "Circle";
  v.yearSliderRange[0] = 1960;
  v.programmerNames[1] = "Rock & Roll";
  EXPECT_EQ(form().save(), SetupForm::SaveResult::Saved);

  EXPECT_EQ(applied.count(), 1);
  EXPECT_FALSE(form().isOpen());
  EXPECT_EQ(rig.session.settings().nickname(Db::International), "Folk Dances");
  EXPECT_EQ(rig.session.settings().typeCaption(Db::International, 2), "Circle");
  // The Year Slider minimum reaches the selector's filter as soon as the save succeeds.
  EXPECT_EQ(rig.session.selector().filter().yearFrom, 1960);
  EXPECT_EQ(db.at(0).speedFactor, 1.25);
  // The database file is byte for byte unchanged, so the save wrote only the settings file.
  EXPECT_EQ(rig.dir.read("dance_data_int.txt"), dbFile);
  EXPECT_TRUE(rig.session.mainWindowTitle().endsWith("Database is: Folk Dances"));

  const QList<QByteArray> lines = iniLines();
  EXPECT_EQ(lines[2], "\"\",\"Folk Dances\"\r");
  EXPECT_EQ(lines[13 + 8], "Circle\r");  // line 22: Database 1's type 2
  // All sixteen programmer slots are written as quoted fields, with the ampersand kept as typed.
  EXPECT_EQ(lines[30],
            "\"Ann\",\"Rock & "
            "Roll\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r");
  EXPECT_TRUE(lines[32].startsWith("-1,0,1960,"));
  // The last line also ends in CRLF.
  EXPECT_TRUE(ini().endsWith("\r\n"));
}

// ':', '*' and '/' each become '-'; both "A-B" and the name at index 1 are repaired, so two
// dialogs come up.
TEST_F(SetupFormTest, AProgrammerNameWithIllegalCharactersIsRepairedWithEitherWording) {
  Settings& s = rig.session.settings();
  s.programmerNames[1] = "Ann: the *best*";
  s.programmerNames[2] = "A/B";
  // Written straight through the store, so the illegal names reach the file without passing the
  // form's checks.
  rig.session.settingsStore().writeAll(s);
  rig.dialogs.clear();

  form().open(SetupForm::Opening::ByUser);
  EXPECT_EQ(form().values().programmerNames[1], "Ann- the -best-");
  EXPECT_EQ(
      rig.dialogs.texts(),
      QStringList({"Programmer name [Ann- the -best-] contained illegal character(s) - replaced "
                   "with hyphen - be sure to save when done",
                   "Programmer name [A-B] contained illegal character(s) - replaced with hyphen "
                   "- be sure to save when done"}));
  form().abandon();
  rig.dialogs.clear();
  // A silent opening repairs the names the same way but says the change is only temporary.
  form().open(SetupForm::Opening::Silent);
  // value(1) gives an empty string instead of failing when fewer than two dialogs came up.
  EXPECT_EQ(rig.dialogs.texts().value(1),
            "Programmer name [A-B] contained illegal character(s) - replaced with hyphen "
            "temporarily. Bring up setup screen and save");
  EXPECT_EQ(form().save(), SetupForm::SaveResult::Saved);
  EXPECT_TRUE(ini().contains("\"A-B\""));
}

// Edits reach the live settings and the sequencer at once, and each edit method returns the text
// the box keeps after clamping.
TEST_F(SetupFormTest, EditsActAtOnceAndQuitWithoutSavingPutsEverythingBack) {
  Settings& s = rig.session.settings();
  Sequencer& seq = rig.session.sequencer();
  seq.setPauseBoxText("7");  // typed into the main window before
  s.pauseBetweenDances[0] = "7";
  // A copy taken before any edit; quitWithoutSaving must bring the settings back equal to it.
  const Settings before = s;
  const QByteArray file = ini();

  form().open(SetupForm::Opening::ByUser);
  // 75 is over the limit and comes back as 50; the next-dance timer then runs 50 seconds, which is
  // 50000 ms.
  EXPECT_EQ(form().editPause(Db::International, "75"), "50");
  EXPECT_EQ(s.pauseBetweenDances[0], "50");
  EXPECT_EQ(seq.view().pauseBox, "50");
  EXPECT_EQ(seq.nextDanceTimer().interval(), 50000);
  // Database 2's pause accepts 9, but the pause box only follows the database that is open.
  EXPECT_EQ(form().editPause(Db::Israeli, "9"), "9");
  EXPECT_EQ(seq.view().pauseBox, "50");  // not the open database
  // The first flag value clamps 70 to 50; the second accepts 3, and teaserPlaySeconds keeps the
  // 50.
  EXPECT_EQ(form().editTeaser(true, "70"), "50");
  EXPECT_EQ(form().editTeaser(false, "3"), "3");
  EXPECT_EQ(s.teaserPlaySeconds, 50);
  EXPECT_EQ(form().editWeeks("12"), "12");
  EXPECT_EQ(s.recentlyTaughtWeeks, 12);
  // The wheel amount is held between 2 and 999: 1 becomes 2 and 5000 becomes 999.
  EXPECT_EQ(form().editWheel("1"), "2");
  EXPECT_EQ(form().editWheel("5000"), "999");
  EXPECT_EQ(s.wheelScrollAmount, "999");
  form().editDuplicateWarning(Db::International, false);
  EXPECT_EQ(s.duplicateWarning[0], 0);
  form().editColorsByDifficulty(Db::International, true);
  EXPECT_TRUE(s.coloredByDifficulty(Db::International));
  form().editColorsByDifficulty(Db::Israeli, true);  // not open: only the form
  EXPECT_FALSE(s.coloredByDifficulty(Db::Israeli));
  form().editDisplayOption(SetupForm::DisplayOption::HideClock, true);
  form().editDisplayOption(SetupForm::DisplayOption::ShowComplexity, true);
  form().editDisplayOption(SetupForm::DisplayOption::CountriesForPrevious, true);
  // Turning on countries for earlier dances posts this notice straight away.
  EXPECT_EQ(rig.session.notices().text(),
            "Showing countries for dances previously played hides the 'country picture' to make "
            "room.  Uncheck if you want the picture instead.");
  form().editDragIcon(5);
  EXPECT_TRUE(s.hideClock);
  EXPECT_EQ(s.dragIcon, 5);

  // Made after the edits, so the count below covers only what the quit applies.
  QSignalSpy applied(&rig.session, &Session::settingsApplied);
  ASSERT_TRUE(form().quitWithoutSaving());
  EXPECT_EQ(s, before);
  // The pause box and the timer return to the 7 typed in the main window, that is 7000 ms.
  EXPECT_EQ(seq.view().pauseBox, "7");
  EXPECT_EQ(seq.nextDanceTimer().interval(), 7000);
  EXPECT_EQ(applied.count(), 1);
  EXPECT_EQ(ini(), file);
  EXPECT_FALSE(form().isOpen());
}

// Quitting checks only nicknames: dontUseDatabase2 is not consulted, and the message tells the
// user to remove the file rather than tick the checkbox.
TEST_F(SetupFormTest, QuitWithoutSavingMakesOnlyTheNicknameChecks) {
  rig.dir.write("dance_data_isr.txt", fileOfNames({"Zemer"}));
  form().open(SetupForm::Opening::ByUser);
  form().values().dontUseDatabase2 = true;  // ignored when quitting
  EXPECT_FALSE(form().quitWithoutSaving());
  EXPECT_EQ(
      rig.dialogs.lastText(),
      "Must have a nickname for Database 2\n\nIf you do not intend to use 'dance_data_isr.txt' "
      "for a second database, then remove it now.  (Otherwise, give it a reference name)");
  EXPECT_TRUE(form().isOpen());
  // An empty file needs no nickname, and blank type captions are no reason to stay.
  rig.dir.write("dance_data_isr.txt", "");
  typeCaption(form().values(), Db::International, 1).clear();
  EXPECT_TRUE(form().quitWithoutSaving());
}

// A first run with no files at all: choosing Guest asks for a setup save, and the first successful
// save brings back the chooser instead of the main window.
TEST(SetupFormFirstRun, TheFirstSaveAsksForANicknameThenShowsTheChooser) {
  SessionRig rig;
  rig.session.selection().setView(&rig.view);
  ASSERT_EQ(rig.session.startUp(rig.host), Session::StartOutcome::ChooserShown);
  QSignalSpy setupSaves(&rig.session.selection(), &DatabaseSelection::setupSaveRequested);
  rig.session.selection().chooseProgrammer("Guest");
  ASSERT_EQ(setupSaves.count(), 1);
  // The signal's argument is true on this first-run request.
  EXPECT_TRUE(setupSaves.at(0).at(0).toBool());
  EXPECT_FALSE(rig.session.changeDatabaseEnabled());

  SetupForm& form = rig.session.setupForm();
  form.open(SetupForm::Opening::ByUser);
  // The form starts with the chosen "Guest" and an "Unused" repertoire caption.
  EXPECT_EQ(form.values().programmerNames[0], "Guest");
  EXPECT_EQ(form.values().repertoireCaptions[0], "Unused");
  rig.dialogs.clear();
  EXPECT_EQ(form.save(), SetupForm::SaveResult::Refused);
  EXPECT_EQ(rig.dialogs.lastText(), "Please enter a Nickname for at least one of the databases");
  // A refused first save writes no settings file at all.
  EXPECT_FALSE(rig.dir.exists("kestra_player.ini"));

  form.values().databaseNicknames[0] = "Folk";
  form.values().programmerNames[1] = "Ann";
  typeCaption(form.values(), Db::International, 1) = "Line";
  // The distinct result value lets the caller tell a first-run save from an ordinary one.
  EXPECT_EQ(form.save(), SetupForm::SaveResult::SavedFirstRun);
  EXPECT_TRUE(rig.dir.exists("kestra_player.ini"));
  // The chooser asks again, with the names just given; the main window waits.
  EXPECT_TRUE(rig.view.chooser);
  EXPECT_FALSE(rig.view.mainWindow);
  EXPECT_TRUE(rig.view.programmerButtons);
  EXPECT_EQ(rig.view.heading, DatabaseSelection::kHeadingProgrammer);
  EXPECT_EQ(rig.view.captions[1], "Ann");
  EXPECT_EQ(rig.view.database1, "Folk");
  // Changing databases is disabled until the first save succeeds.
  EXPECT_TRUE(rig.session.changeDatabaseEnabled());
  EXPECT_TRUE(form.fileExistedAtLoad());
}

// refusal returns nothing for accepted text, or a result whose message explains the refusal; the
// empty expected message stands for acceptance.
TEST(SetupFormRules, BoxesRefuseWhatTheSettingsFileCannotHold) {
  using K = SetupForm::TextKind;
  struct Case {
    QString text;
    K kind;
    QString message;  // empty: accepted
  };
  const QString quote = "'\"' cannot be stored in the settings file - ignored";
  const QString lineBreak =
      "Line breaks and other control characters cannot be stored in the settings file - ignored";
  const std::vector<Case> cases = {
      {"Cou\"ple", K::Quoted, quote},
      {"Cou\"ple", K::Line, ""},
      {"Two\nlines", K::Line, lineBreak},
      {"Tab\there", K::Quoted, lineBreak},
      {QString::fromUtf8("Čoček €"), K::Quoted,
       QString::fromUtf8("'Č' is not a Western European (Windows-1252) character and cannot be "
                         "stored in the settings file - ignored")},
      {QString::fromUtf8("Café €"), K::Quoted, ""},
      {QString::fromUtf8("Dance 🎵"), K::Line,
       QString::fromUtf8("'🎵' is not a Western European (Windows-1252) character and cannot be "
                         "stored in the settings file - ignored")},
      {"Ann: Bob", K::ProgrammerName, "':' is an illegal character for Programmer name - ignored"},
      {"Rock & Roll", K::ProgrammerName, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const auto refusal = SetupForm::refusal(c.text, c.kind);
    EXPECT_EQ(refusal ? refusal->message : QString(), c.message);
  }
  // Paths may hold double quotes but not line breaks.
  EXPECT_FALSE(SetupForm::pathRefusal("/music/Say \"hi\""));
  EXPECT_TRUE(SetupForm::pathRefusal("/music/two\nlines"));
}

// Colours are built as red + 256 × green + 65536 × blue, so the panel here is 240 in each channel.
TEST(SetupFormRules, ColoursTooCloseToThePanelAndTheSampleText) {
  const int panel = 240 + 256 * 240 + 65536 * 240;
  EXPECT_TRUE(SetupForm::tooClose(panel, 0xFFFFFF));
  // A red difference of 119 (240 − 121) with green and blue 89 and 119 away is still too close,
  // while one more in red (120) passes.
  EXPECT_TRUE(SetupForm::tooClose(panel, 121 + 256 * 151 + 65536 * 121));
  EXPECT_FALSE(SetupForm::tooClose(panel, 120 + 256 * 151 + 65536 * 121));  // red far enough
  EXPECT_FALSE(SetupForm::tooClose(panel, 0x0000FF));
  EXPECT_TRUE(SetupForm::sampleTextBlack(0x80FFFF));                        // light yellow
  EXPECT_FALSE(SetupForm::sampleTextBlack(0x800000));                       // dark blue
  // Mid grey at 128 in each channel gets white sample text, not black.
  EXPECT_FALSE(SetupForm::sampleTextBlack(128 + 256 * 128 + 65536 * 128));  // 128: white
}

}  // namespace
