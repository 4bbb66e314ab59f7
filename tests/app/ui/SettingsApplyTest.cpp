/*
 * Checks that restoring a backup puts its saved captions and nickname back on the live screens,
 * and that a resumed start with an oversized database refuses to run. The first test saves a
 * caption, backs up, then changes the caption and nicknames before restoring. The second seeds the
 * data directory so that start() reports failure.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Returns a reference into the flat typeCaptions array, so the caller can assign one International
// type's caption in place.
QString& typeCaption(Settings& s, int type) {
  return s.typeCaptions[static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, type))];
}

}  // namespace

TEST(SettingsApply, RestoringTheSettingsShowsTheirCaptionsAndTitle) {
  ShellRig rig;
  rig.openWith(linesOfNames({"Hora", "Kolo"}));
  Settings& s = rig.session.settings();
  typeCaption(s, 1) = "Couple";
  rig.session.settingsStore().writeAll(s);
  rig.session.writeBackup();

  typeCaption(s, 1) = "Line";
  s.databaseNicknames = {"Changed", ""};
  rig.session.settingsStore().writeAll(s);
  rig.session.selection().openDatabase(DatabaseId::International);
  QAbstractButton* type1 = rig.shell.selectorPanel().filters()->typeButton(1);
  ASSERT_EQ(type1->text(), "Line");

  // Queues one true answer for the scripted dialogs before the restore runs.
  rig.dialogs.script({true});
  rig.session.restoreWithSettings();
  EXPECT_EQ(type1->text(), "Couple");
  EXPECT_TRUE(rig.main().windowTitle().endsWith("Database is: Folk"));
}

TEST(SettingsApply, AResumedStartWhoseDatabaseIsTooLargeEndsTheProgram) {
  ShellRig rig;
  // One record more than kMaxRecords makes the database too large to load.
  rig.dir.write("dance_data_int.txt", fileOfNumberedDances(DanceDatabase::kMaxRecords + 1));
  // A temp file holding a name, a database and a time makes this a resumed start.
  rig.dir.write("temp.txt", "Ann\r\ninternational\r\n20:15:00\r\n");
  EXPECT_FALSE(rig.shell.start());
  EXPECT_TRUE(rig.dialogs.lastText().endsWith("Program will end now"));
}
