/*
 * Drives the setup screen through the shell's test rig: opening it from its menu entry, typing
 * into its boxes, and pressing Save or Quit. The Fixture opens a two-dance database, stores a
 * caption, type colours and a programmer name, and shows the main window, so every test starts
 * from known settings. Each edit is checked in up to three places: the live session settings or
 * the setup form's pending values, the widgets of the main screen, and the bytes of
 * kestra_player.ini. Refused characters and warnings show up as texts in the scripted dialogs,
 * which the tests compare.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <tuple>

#include <gtest/gtest.h>

#include "app/ui/SetupWindow.h"
#include "app/ui/StartupChooser.h"
#include "playback/CdDrive.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

using Db = DatabaseId;

struct Fixture : ShellRig {
  // Every test starts from a shown main window, a written settings file and an empty dialog
  // record.
  Fixture() {
    openWith(linesOfNames({"Hora", "Kolo"}));
    Settings& s = session.settings();
    // Type slot 1 of the International database gets "Line", which the setup screen later shows in
    // types[0].
    s.typeCaptions[static_cast<std::size_t>(Settings::typeSlot(Db::International, 1))] = "Line";
    // Every type colour gets the same value; the slider test reads its red part back as 255.
    s.typeColors.fill(0x0000FF);
    s.programmerNames[0] = "Ann";
    // Written to the file, because opening the setup screen shows the file's values.
    session.settingsStore().writeAll(s);
    showMain();
    // Cleared so that each test sees only the dialog texts its own steps produce.
    dialogs.clear();
  }
  SetupWindow& setup() { return shell.setupWindow(); }
  // The screen shown and active, so that keys reach it.
  void openSetup() {
    menuEntry("Setup Screen")->trigger();
    QApplication::setActiveWindow(&setup());
  }
  // Selects the whole text first and then types key by key, so the box's per-keystroke checks run
  // as they would for a user.
  void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
};

}  // namespace

// Besides the shortcut and the stored values, this checks that the nickname retitles its group box
// as it is typed and that an out-of-range pause is capped.
TEST(SetupWindow, CtrlIShowsTheSettingsAndSavingAppliesThem) {
  Fixture f;
  QAction* entry = f.menuEntry("Setup Screen");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+I"));
  f.openSetup();
  SetupWindow& w = f.setup();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Setup Program Defaults");
  const SetupWindow::Section& s1 = w.section(Db::International);
  EXPECT_EQ(s1.nickname->text(), "Folk");
  EXPECT_EQ(s1.box->title(), "Folk");
  EXPECT_EQ(w.section(Db::Israeli).box->title(), "Database 2");
  EXPECT_EQ(s1.types[0]->text(), "Line");
  EXPECT_EQ(w.programmerBox(0)->text(), "Ann");
  EXPECT_EQ(s1.duplicate->toolTip(),
            " Show a line thru dance name after played; helps avoid programming same dance ");

  f.type(s1.nickname, "Folk Dances");
  EXPECT_EQ(s1.box->title(), "Folk Dances");
  f.type(s1.types[1], "Circle");
  // Typing 75 leaves 50 in the box, and the sequencer's pause box follows at once, before any
  // save.
  f.type(s1.pause, "75");
  EXPECT_EQ(s1.pause->text(), "50");
  EXPECT_EQ(f.session.sequencer().view().pauseBox, "50");
  // Saving closes the screen without any dialog and carries the new caption and nickname to the
  // main screen and the ini file.
  QTest::mouseClick(w.saveButton(), Qt::LeftButton);

  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(f.dialogs.texts().isEmpty()) << f.dialogs.texts().join("\n").toStdString();
  QAbstractButton* type2 = f.shell.selectorPanel().filters()->typeButton(2);
  EXPECT_EQ(type2->text(), "Circle");
  EXPECT_TRUE(f.main().windowTitle().endsWith("Database is: Folk Dances"));
  const QByteArray ini = f.dir.read("kestra_player.ini");
  // The ini lines end in CRLF and hold quoted, comma-separated items; one line holds the new
  // nickname, and the other holds the capped pause of 50.
  EXPECT_TRUE(ini.contains("\r\n\"\",\"Folk Dances\"\r\n"));
  EXPECT_TRUE(ini.contains("\r\n\"50\",\"5\"\r\n"));
}

// A double quote cannot sit inside a quoted item of the settings file, so the style box refuses it
// and keeps its earlier text.
TEST(SetupWindow, AQuotePastedIntoACaptionIsRefusedWithItsReason) {
  Fixture f;
  f.openSetup();
  QLineEdit* style = f.setup().section(Db::International).styles[0];
  style->setFocus();
  style->setText("Trad");
  QApplication::clipboard()->setText("Cou\"ple");
  // A paste goes through the same check as typing, so the text stays "Trad".
  QTest::keySequence(style, QKeySequence::Paste);
  // Lets the queued paste and its check run before the text is read.
  QApplication::processEvents();
  EXPECT_EQ(style->text(), "Trad");
  EXPECT_EQ(f.dialogs.texts(), QStringList{"'\"' cannot be stored in the settings file - ignored"});

  // A programmer name refuses the characters a file name cannot hold.
  f.dialogs.clear();
  // Only the colon is dropped, so "A:B" leaves "AB".
  f.type(f.setup().programmerBox(1), "A:B");
  QApplication::processEvents();
  EXPECT_EQ(f.setup().programmerBox(1)->text(), "AB");
  EXPECT_EQ(f.dialogs.texts(),
            QStringList{"':' is an illegal character for Programmer name - ignored"});
  // A type caption is a line of its own: a quote is harmless there.
  f.dialogs.clear();
  f.type(f.setup().section(Db::International).types[2], "Say \"hi\"");
  EXPECT_EQ(f.setup().section(Db::International).types[2]->text(), "Say \"hi\"");
  EXPECT_TRUE(f.dialogs.texts().isEmpty());
}

// Some edits act at once on the live session: the pause box, the duplicate-warning action,
// difficulty colouring, the clock, the drag icon and the nickname. Quit must undo each of these
// and leave the ini file unchanged, byte for byte.
TEST(SetupWindow, QuitWithoutSavingTakesBackWhatActedAtOnce) {
  Fixture f;
  QAction* duplicate = f.main().duplicateWarningAction();
  const bool duplicateBefore = duplicate->isChecked();
  // Kept to prove that Quit writes nothing.
  const QByteArray ini = f.dir.read("kestra_player.ini");
  f.openSetup();
  SetupWindow& w = f.setup();
  const SetupWindow::Section& s1 = w.section(Db::International);
  f.type(s1.pause, "12");
  s1.duplicate->click();
  // The checkbox flips the main window's action immediately, before any save.
  EXPECT_NE(duplicate->isChecked(), duplicateBefore);
  s1.colorsDifficulty->click();
  EXPECT_TRUE(f.session.settings().coloredByDifficulty(Db::International));
  w.displayBox(SetupForm::DisplayOption::HideClock)->click();
  w.dragIconButton()->click();
  f.type(s1.nickname, "Other");
  EXPECT_EQ(f.session.sequencer().view().pauseBox, "12");

  QTest::mouseClick(w.quitButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(f.session.sequencer().view().pauseBox, "5");
  EXPECT_EQ(duplicate->isChecked(), duplicateBefore);
  EXPECT_FALSE(f.session.settings().coloredByDifficulty(Db::International));
  EXPECT_FALSE(f.session.settings().hideClock);
  EXPECT_EQ(f.session.settings().dragIcon, 1);
  EXPECT_EQ(f.session.settings().nickname(Db::International), "Folk");
  // The file is identical, so none of the live edits reached it.
  EXPECT_EQ(f.dir.read("kestra_player.ini"), ini);

  // Opened again, the screen shows the file's values, not the edits.
  f.openSetup();
  EXPECT_EQ(s1.pause->text(), "5");
  EXPECT_EQ(s1.nickname->text(), "Folk");
}

// Clicking a type box makes it the target of the sliders. Each slider move updates the form's
// pending colour and picks white or black text to suit the colour's darkness.
TEST(SetupWindow, TypeColoursFromTheSlidersAndTheirReadableText) {
  Fixture f;
  f.openSetup();
  SetupWindow& w = f.setup();
  QLineEdit* line = w.section(Db::International).types[0];
  QTest::mouseClick(line, Qt::LeftButton);
  EXPECT_EQ(w.colorSample()->text(), "Color will look like this");
  EXPECT_EQ(w.slider(0)->value(), 255);  // red, as stored
  w.slider(0)->setValue(0);
  w.slider(2)->setValue(128);  // dark blue: white text
  // The stored value keeps red in its low byte and blue in its high byte. Red 0, green 0 from the
  // fixture's value and blue 128 therefore give 128 * 65536.
  EXPECT_EQ(f.session.setupForm().values().typeColor(Db::International, 1), 128 * 65536);
  EXPECT_TRUE(line->styleSheet().contains("color: white")) << line->styleSheet().toStdString();
  w.slider(0)->setValue(255);
  w.slider(1)->setValue(255);
  w.slider(2)->setValue(128);  // light yellow: black text
  EXPECT_TRUE(line->styleSheet().contains("color: black"));

  // The sample itself is the panel colour; one too close blocks the save.
  QTest::mouseClick(w.colorSample(), Qt::LeftButton);
  EXPECT_EQ(w.colorSample()->text(), "Use sliders to adjust backcolor");
  w.slider(0)->setValue(255);
  w.slider(1)->setValue(250);
  w.slider(2)->setValue(140);
  // pressSave returns Refused and keeps the screen open. The message names each caption that is
  // too close, with its database number.
  EXPECT_EQ(w.pressSave(), SetupForm::SaveResult::Refused);
  EXPECT_EQ(
      f.dialogs.lastText(),
      "These color(s) are too close to background color: \n\"Line\" for database: 1\n   These "
      "settings will not be saved");
  EXPECT_TRUE(w.isVisible());
}

// The warning comes once for each caption that is too long. The later keystrokes of the same
// caption do not repeat it, but a new long caption typed after a short one warns again.
TEST(SetupWindow, ACaptionTooWideForItsButtonIsSaidOnceWhileTyping) {
  Fixture f;
  f.openSetup();
  QLineEdit* type = f.setup().section(Db::International).types[3];
  f.type(type, "A very long type caption indeed");
  const QString message = "Type name might be too long.  May not fit on main program screen";
  EXPECT_EQ(f.dialogs.texts(), QStringList{message});
  f.type(type, "Short");
  f.type(type, "Another caption far too long to fit");
  EXPECT_EQ(f.dialogs.texts(), QStringList({message, message}));
}

// With no settings file, choosing a programmer opens the setup screen first and asks for a
// nickname. Saving writes the file and returns to the chooser, which now lists the new programmer.
// Only picking a programmer there shows the main window.
TEST(SetupWindow, AFirstRunAsksForTheNicknamesAndThenShowsTheChooser) {
  ShellRig rig;  // no settings file, no database
  ASSERT_TRUE(rig.shell.start());
  StartupChooser& chooser = rig.shell.chooser();
  ASSERT_TRUE(chooser.isVisible());
  rig.dialogs.clear();
  chooser.programmerButton(0)->click();  // "Guest"
  SetupWindow& w = rig.shell.setupWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(rig.dialogs.lastText(), "Please enter a Nickname for at least one of the databases");
  // The name picked on the chooser fills the first programmer box.
  EXPECT_EQ(w.programmerBox(0)->text(), "Guest");

  w.section(Db::International).nickname->setText("Folk");
  w.programmerBox(1)->setText("Ann");
  w.section(Db::International).types[0]->setText("Line");
  QTest::mouseClick(w.saveButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(rig.dir.exists("kestra_player.ini"));
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_FALSE(rig.main().isVisible());
  EXPECT_EQ(chooser.heading(), "Please select today's programmer");
  EXPECT_EQ(chooser.programmerButton(1)->text(), "Ann");
  chooser.programmerButton(1)->click();
  EXPECT_TRUE(rig.main().isVisible());
  EXPECT_EQ(rig.session.programmer(), "Ann");
  EXPECT_TRUE(rig.main().windowTitle().endsWith("Database is: Folk"));
  EXPECT_FALSE(w.isVisible());
}

// setField finds a box by its name, followed by the database and slot numbers. It returns false
// only for an unknown field, so a value that is refused still counts as handled. It also shows the
// screen.
TEST(SetupWindow, TheAutomationFieldsWorkTheBoxes) {
  Fixture f;
  SetupWindow& w = f.setup();
  EXPECT_TRUE(w.setField("nickname2", "Israeli"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.setField("type2.1", "Circle"));
  EXPECT_TRUE(w.setField("style1.2", "Cou\"ple"));  // refused as typed
  // The wheel box then reads 2, not the 1 that was given.
  EXPECT_TRUE(w.setField("wheel", "1"));
  // duplicateWarning[0] belongs to database 1.
  EXPECT_TRUE(w.setField("duplicate1", "off"));
  EXPECT_TRUE(w.setField("colors2", "difficulty"));
  EXPECT_TRUE(w.setField("type-color1.1", "#00ff00"));
  EXPECT_TRUE(w.setField("drag-icon", "4"));
  EXPECT_FALSE(w.setField("nonsense", "1"));
  const Settings& v = f.session.setupForm().values();
  EXPECT_EQ(v.nickname(Db::Israeli), "Israeli");
  EXPECT_EQ(v.typeCaption(Db::Israeli, 1), "Circle");
  // The refused value leaves the style caption empty.
  EXPECT_EQ(v.styleCaption(Db::International, 2), "");
  EXPECT_EQ(f.dialogs.lastText(), "'\"' cannot be stored in the settings file - ignored");
  EXPECT_EQ(w.wheelBox()->text(), "2");
  EXPECT_EQ(v.duplicateWarning[0], 0);
  EXPECT_TRUE(v.coloredByDifficulty(Db::Israeli));
  EXPECT_EQ(v.typeColor(Db::International, 1), 0x00FF00);
  EXPECT_EQ(v.dragIcon, 4);
}

// Closing the main window with the screen open rewrites the session part of the ini with the
// values from before the live edits, and it closes the form.
TEST(SetupWindow, LeavingTheProgramWithTheScreenOpenKeepsItsEditsOutOfTheFile) {
  Fixture f;
  f.openSetup();
  SetupWindow& w = f.setup();
  w.setField("show", "complexity");
  w.setField("hide-clock", "on");
  ASSERT_TRUE(f.session.settings().hideClock);
  ASSERT_TRUE(f.main().close());
  // The exit's rewrite of the session part took the values from before.
  const QList<QByteArray> lines = f.dir.read("kestra_player.ini").split('\n');
  // The lines are split at LF and counted from 0, so lines[33] is the file's 34th line.
  EXPECT_EQ(lines[33].split(',')[2], "0");        // display flags: countries
  EXPECT_EQ(lines[35].split(',')[4], "#FALSE#");  // hide clock
  EXPECT_FALSE(f.session.setupForm().isOpen());
}

namespace {

// Stands in for the CD drive with two devices, the second being the default; read returns empty
// contents.
class TwoCdDrives : public CdDrive {
 public:
  QStringList devices() const override { return {"/dev/sr0", "/dev/sr1"}; }
  QString defaultDevice() const override { return "/dev/sr1"; }
  Contents read(const QString&) const override { return {}; }
};

}  // namespace

TEST(SetupWindow, TheCdDriveBoxListsTheDrivesAndAnEmptySettingTakesTheDefault) {
  Fixture f;
  TwoCdDrives drives;
  // Reset to nullptr at the end, because drives is a local that goes away with the test.
  f.session.setCdDrive(&drives);
  auto* box = f.setup().findChild<QComboBox*>("cdDrive");
  ASSERT_TRUE(box);
  const auto items = [box] {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  };
  // Each row lists the stored setting, the text the box shows and the items it lists. An empty
  // setting shows the default device, and an unknown stored value is shown and listed first.
  for (const auto& [stored, shown, listed] :
       {std::tuple<QString, QString, QStringList>{"", "/dev/sr1", {"/dev/sr0", "/dev/sr1"}},
        // An old settings file's drive letter stays until another is chosen.
        {"e:", "e:", {"e:", "/dev/sr0", "/dev/sr1"}}}) {
    f.session.settings().cdDrive = stored;
    f.session.settingsStore().writeAll(f.session.settings());
    f.openSetup();
    EXPECT_EQ(box->currentText(), shown) << stored.toStdString();
    EXPECT_EQ(items(), listed) << stored.toStdString();
    // Quit closes the screen, so the next openSetup fills the box again from the file.
    f.setup().pressQuit();
  }
  f.session.setCdDrive(nullptr);
}
