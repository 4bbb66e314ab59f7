/*
 * Tests the settings file store. readAtStart reads the file at start-up and may set a bad file
 * aside, copy the backup in and ask to be called again. saveSessionSettings rewrites only the
 * session lines, writeAll rewrites every line, and readForSetup reads into existing settings. Each
 * test writes a file into its own temporary folder, runs the store and checks the outcome, the
 * settings, the bytes written and the dialog texts shown by the fake dialogs. A sample file built
 * line by line is the common input.
 */
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "db/SettingsCodec.h"
#include "db/SettingsStore.h"
#include "support/FakeDialogs.h"
#include "support/TempDir.h"

using namespace kestra;
using kestra::test::FakeDialogs;
using kestra::test::TempDir;

namespace {

// Messages that end in this prefix and a code ("1b", "2", "3" or "6") tell which check failed.
const QString kDebug = "Tell KestraPlayer developers Debug number ";

// A settings file as the partial rewrite leaves it: quoted digit in line 29,
// real display sizes, commas and quotes-free texts with commas inside,
// a fractional ratio, two region lines.
QStringList sampleLines() {
  // Index 0 is the header, 12–27 hold type captions, 33 the display line, 34 and 35 option lines
  // and 36–51 the sixteen region lines, 52 lines in all.
  QStringList l;
  l << "KestraPlayer settings, keep this line"
    << R"("Core","Party, late","","","","","","","Basic","","","","","","","")"
    << R"("Israeli Dances","Folk, World")"
    << R"("Line","Circle","","","","","","","Hora","","","","","","","")"
    << "#FALSE#,#TRUE#"
    << "INI-version-2"
    << "/home/ann/Music/folk"
    << "/home/ann/Music/israeli"
    << R"("5","7.5")"
    << "/home/ann/played/isr"
    << "/home/ann/played/int"
    << "e:";
  // The first eight captions are read for the Israeli list and the rest for the International
  // list, as the checks at the captions show.
  for (int k = 0; k < 16; ++k)
    l << (k < 8 ? QString("Isr type %1").arg(k + 1) : QString("Type %1").arg(k - 7));
  l << R"(1,"0")"
    << "255,65280,16711680,16777215,12632256,8421504,0,65535,"
       "255,65280,16711680,16777215,12632256,8421504,0,65535"
    << R"("Ann","Rock & Roll","","","","","","","","","","","","","","")"
    << "10,12"
    << "3,1,1950,2024,1960,2025,6,2"
    << "-14400,1500,2,12000,16000,1,2,0"
    << R"("","15790320","OFF",#TRUE#,#TRUE#,#FALSE#,"3",0.45,#FALSE#)"
    << R"("0","800",#FALSE#,#TRUE#,#FALSE#,#FALSE#,"Future_use","Future_use")"
    << " Balkans (Bulgaria, Serbia)"
    << " Nordic (Sweden, Norway)";
  // The other fourteen region slots are blank lines, so the sample is a complete file.
  for (int k = 2; k < 16; ++k) l << "";
  return l;
}

QByteArray bytesOf(const QStringList& lines) {
  QByteArray b;
  // Latin-1 with CRLF after every line, the last included, which is the form the store writes
  // back.
  for (const QString& l : lines) b += l.toLatin1() + "\r\n";
  return b;
}

// The fixed clock makes the forty-second recovery rule give the same result on each run, and
// recovery carries the last attempt from one read to the next.
struct Fixture {
  TempDir dir;
  FakeDialogs dialogs;
  SettingsStore store{dir.path(), dialogs};
  SettingsStore::Recovery recovery;
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(19, 30));

  // A Restart outcome means the bad file was set aside and the backup copied in, so the read has
  // to be repeated to load.
  SettingsStore::StartResult start() {
    SettingsStore::StartResult r;
    do {
      r = store.readAtStart(recovery, now);
    } while (r.outcome == SettingsStore::Outcome::Restart);
    return r;
  }
};

}  // namespace

TEST(SettingsFile, ReadsEveryLineIntoItsSetting) {
  Fixture f;
  f.dir.write("kestra_player.ini", bytesOf(sampleLines()));
  const auto r = f.start();
  ASSERT_EQ(r.outcome, SettingsStore::Outcome::Loaded);
  const Settings& s = r.settings;
  EXPECT_EQ(s.nickname(DatabaseId::International), "Folk, World");
  EXPECT_EQ(s.nickname(DatabaseId::Israeli), "Israeli Dances");
  EXPECT_EQ(s.repertoireCaption(DatabaseId::International, 1), "Party, late");
  EXPECT_EQ(s.repertoireCaption(DatabaseId::Israeli, 0), "Basic");
  EXPECT_EQ(s.styleCaption(DatabaseId::Israeli, 1), "Hora");
  // The flags line is "#FALSE#,#TRUE#", so slot 0 holds the second item.
  EXPECT_TRUE(s.showCountryNotChoreographer[0]);
  EXPECT_FALSE(s.showCountryNotChoreographer[1]);
  // The pause stays the text "7.5", not a number.
  EXPECT_EQ(s.pauseBetweenDances[1], "7.5");
  EXPECT_EQ(s.playedTodayPath[0], "/home/ann/played/int");
  EXPECT_EQ(s.typeCaption(DatabaseId::Israeli, 1), "Isr type 1");
  EXPECT_EQ(s.typeCaption(DatabaseId::International, 8), "Type 8");
  EXPECT_EQ(s.typeColor(DatabaseId::International, 2), 65280);
  EXPECT_EQ(s.duplicateWarning[0], 1);
  EXPECT_EQ(s.duplicateWarning[1], 0);
  EXPECT_EQ(s.programmerNames[1], "Rock & Roll");
  EXPECT_EQ(s.teaserHoldoffSeconds, 12);
  EXPECT_EQ(s.yearMax(DatabaseId::Israeli), 2025);
  EXPECT_EQ(s.displayLeft, -14400);
  // Of the display line "-14400,1500,2,12000,16000,…" the first field is the left edge and the
  // fifth is the width.
  EXPECT_EQ(s.displayWidth, 16000);
  EXPECT_TRUE(s.doTradPopups);
  EXPECT_DOUBLE_EQ(s.displayCenterRatio, 0.45);
  EXPECT_TRUE(s.highContrast);
  EXPECT_EQ(s.countryRegions[1], " Nordic (Sweden, Norway)");
  EXPECT_TRUE(f.dialogs.shown.empty());
}

// The 3 passed matches the first field of line index 32, so nothing differs and the file keeps its
// bytes, quoted "0" included.
TEST(SettingsFile, PartialRewriteKeepsAPartialFileByteForByte) {
  Fixture f;
  const QByteArray original = bytesOf(sampleLines());
  f.dir.write("kestra_player.ini", original);
  auto r = f.start();
  ASSERT_TRUE(f.store.saveSessionSettings(r.settings, 3, true));
  EXPECT_EQ(f.dir.read("kestra_player.ini"), original);
  // A good save leaves no test_file.txt behind.
  EXPECT_FALSE(f.dir.exists("test_file.txt"));
}

TEST(SettingsFile, FullRewriteReadsBackToTheSameBytes) {
  Fixture f;
  f.dir.write("kestra_player.ini", bytesOf(sampleLines()));
  auto r = f.start();
  ASSERT_TRUE(f.store.writeAll(r.settings));
  const QByteArray written = f.dir.read("kestra_player.ini");
  const QStringList lines = *textfile::readLines(f.dir.file("kestra_player.ini"));
  // A full rewrite drops the quotes of "1,\"0\"". Reading that file back and writing it again must
  // give the same bytes.
  EXPECT_EQ(lines[28], "1,0");                      // both items plain
  EXPECT_EQ(lines[33], "-14400,1500,2,12000,16000,1,2,0");
  auto again = f.start();
  ASSERT_TRUE(f.store.writeAll(again.settings));
  EXPECT_EQ(f.dir.read("kestra_player.ini"), written);
}

TEST(SettingsFile, TheFullRewriteKeepsTheDisplaySizeAndTheSubstringBoxOfTheSession) {
  // The silent save after a database change, then a crash: the next start
  // finds the display's size and the substring box as they were.
  struct Case {
    // line34 is the display line at index 33.
    int height, width, substring;
    const char* line34;
    int readHeight, readWidth;
  };
  for (const Case& c : {Case{9000, 12345, 1, "-14400,1500,2,9000,12345,1,2,0", 9000, 12345},
                        Case{7000, 12000, 0, "-14400,1500,2,8000,10000,0,2,0", 8000, 10000}}) {
    Fixture f;
    f.dir.write("kestra_player.ini", bytesOf(sampleLines()));
    Settings memory = f.start().settings;
    memory.displayHeight = c.height;
    memory.displayWidth = c.width;
    memory.substringSearch = c.substring;
    ASSERT_TRUE(f.store.writeAll(memory));
    EXPECT_EQ(textfile::readLines(f.dir.file("kestra_player.ini"))->at(33), c.line34);
    const Settings next = f.start().settings;
    EXPECT_EQ(next.displayHeight, c.readHeight);
    EXPECT_EQ(next.displayWidth, c.readWidth);
    EXPECT_EQ(next.substringSearch, c.substring);
  }
}

TEST(SettingsFile, PartialRewriteWritesSessionStateAndTakesBackFileValues) {
  Fixture f;
  f.dir.write("kestra_player.ini", bytesOf(sampleLines()));
  Settings memory = f.start().settings;
  // The settings below are changed in memory only, so the save shows which lines take session
  // state and which keep the file's values.
  memory.pauseBetweenDances[0] = "12";  // typed into the pause box, never saved
  memory.recentlyTaughtWeeks = 9;       // a setup edit that was not saved
  memory.typeCaptions[0] = "changed";   // only the setup screen writes captions
  memory.displayLeft = 300000;          // far off any screen: written as 0
  memory.displayHeight = 5000;          // too small: written as 8000 by 10000
  memory.highContrast = false;
  memory.countryRegions[0] = " Alps (Austria)";
  ASSERT_TRUE(f.store.saveSessionSettings(memory, 5, true));

  const QStringList lines = *textfile::readLines(f.dir.file("kestra_player.ini"));
  EXPECT_EQ(lines[12], "Isr type 1");
  // The partial rewrite leaves this line quoted as it was, unlike writeAll.
  EXPECT_EQ(lines[28], "1,\"0\"");
  EXPECT_EQ(lines[32], "5,1,1950,2024,1960,2025,6,2");  // remembered mask is the current one
  // The left edge of 300000 becomes 0, the 5000 height becomes 8000 by 10000, and the substring
  // field keeps its 1.
  EXPECT_EQ(lines[33], "0,1500,2,8000,10000,1,2,0");
  // The fourth item now holds highContrast, which was set false.
  EXPECT_EQ(lines[35], R"("0","800",#FALSE#,#FALSE#,#FALSE#,#FALSE#,"Future_use","Future_use")");
  EXPECT_EQ(lines[36], " Alps (Austria)");
  // Values the partial save does not write are read back from the file into memory, so the typed
  // "12" turns back into "5".
  EXPECT_EQ(memory.pauseBetweenDances[0], "5");
  EXPECT_EQ(memory.recentlyTaughtWeeks, 6);
}

TEST(SettingsFile, RememberingOffKeepsMinusOne) {
  Fixture f;
  QStringList l = sampleLines();
  // A first field of -1 means no remembered value, and saving with 5 must not replace it.
  l[32] = "-1,1,1950,2024,1960,2025,6,2";
  f.dir.write("kestra_player.ini", bytesOf(l));
  Settings memory = f.start().settings;
  ASSERT_TRUE(f.store.saveSessionSettings(memory, 5, true));
  EXPECT_EQ(textfile::readLines(f.dir.file("kestra_player.ini"))->at(32),
            "-1,1,1950,2024,1960,2025,6,2");
}

TEST(SettingsFile, BareLineFeedsAreRewrittenWithCrLf) {
  Fixture f;
  QByteArray lf;
  for (const QString& line : sampleLines()) lf += line.toLatin1() + "\n";
  f.dir.write("kestra_player.ini", lf);
  ASSERT_EQ(f.start().outcome, SettingsStore::Outcome::Loaded);
  // Loading a file with bare line feeds rewrites it at once with CRLF.
  EXPECT_EQ(f.dir.read("kestra_player.ini"), bytesOf(sampleLines()));
}

TEST(SettingsFile, AFileEndingAfterLine36IsValidWithoutRegions) {
  Fixture f;
  // Indices 0 to 35 are enough; every region then stays empty.
  f.dir.write("kestra_player.ini", bytesOf(sampleLines().mid(0, 36)));
  const auto r = f.start();
  ASSERT_EQ(r.outcome, SettingsStore::Outcome::Loaded);
  for (const QString& region : r.settings.countryRegions) EXPECT_TRUE(region.isEmpty());
}

TEST(SettingsFile, SanityRulesForWheelSizeAndPosition) {
  struct Case {
    QString wheel, line34, wantWheel;
    int height, width, left;
  };
  // A wheel amount of 0 or 1 becomes "2", 5000 becomes "999", and "42 lines" keeps its leading 42.
  // All-zero sizes give 11000 by 15000, and a width of 9000 gives 8000 by 10000. A left edge of
  // 2000000 becomes 0, but -1400000 is kept.
  for (const Case& c : {Case{"1", "0,0,0,0,0,0,0,0", "2", 11000, 15000, 0},
                        Case{"5000", "2000000,0,0,5000,20000,0,0,0", "999", 8000, 10000, 0},
                        Case{"0", "-1400000,0,0,9000,9000,0,0,0", "2", 8000, 10000, -1400000},
                        Case{"42 lines", "0,0,0,12000,16000,0,0,0", "42", 12000, 16000, 0}}) {
    Fixture f;
    QStringList l = sampleLines();
    l[33] = c.line34;
    // The wheel amount is the seventh, quoted item of the option line at index 34.
    l[34] = QString(R"("","15790320","OFF",#TRUE#,#TRUE#,#FALSE#,"%1",0.45,#FALSE#)").arg(c.wheel);
    f.dir.write("kestra_player.ini", bytesOf(l));
    const auto r = f.start();
    ASSERT_EQ(r.outcome, SettingsStore::Outcome::Loaded) << c.wheel.toStdString();
    EXPECT_EQ(r.settings.wheelScrollAmount, c.wantWheel);
    EXPECT_EQ(r.settings.displayHeight, c.height) << c.line34.toStdString();
    EXPECT_EQ(r.settings.displayWidth, c.width) << c.line34.toStdString();
    EXPECT_EQ(r.settings.displayLeft, c.left) << c.line34.toStdString();
    EXPECT_FALSE(r.skipWheelHook);
  }
}

TEST(SettingsFile, ANegativeWheelAmountIsTheDevelopersEasterEgg) {
  Fixture f;
  QStringList l = sampleLines();
  // A wheel amount of -1 sets skipWheelHook and brings up the restart message.
  l[34] = R"("","15790320","OFF",#TRUE#,#TRUE#,#FALSE#,"-1",0.45,#FALSE#)";
  f.dir.write("kestra_player.ini", bytesOf(l));
  const auto r = f.start();
  EXPECT_TRUE(r.skipWheelHook);
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Easter egg for developers to skip over mousewheel hook is in effect\n"
                         "Changes take effect only after program re-start"}));
}

TEST(SettingsFile, NeitherFileMeansAFirstRunWithFreshSettings) {
  Fixture f;
  const auto r = f.start();
  EXPECT_EQ(r.outcome, SettingsStore::Outcome::FirstRun);
  EXPECT_EQ(r.settings.pauseBetweenDances[0], "5");
  EXPECT_EQ(r.settings.teaserPlaySeconds, 10);
  EXPECT_EQ(r.settings.cdDrive, "e:");
  // -1 is the "nothing remembered" value also kept at line index 32.
  EXPECT_EQ(r.settings.rememberedRepertoire, -1);
  EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(SettingsFile, AMissingLineSetsTheFileAsideAndStartsAgainFromTheBackup) {
  Fixture f;
  // Indices 0 to 34 only, so the option line at index 35 is missing.
  const QByteArray shortFile = bytesOf(sampleLines().mid(0, 35));
  f.dir.write("kestra_player.ini", shortFile);
  f.dir.write("kestra_player_bu.ini", bytesOf(sampleLines()));
  int passes = 0;
  SettingsStore::StartResult r;
  do {
    r = f.store.readAtStart(f.recovery, f.now);
    ++passes;
  } while (r.outcome == SettingsStore::Outcome::Restart);
  // The first pass copies the short file to _bad.ini, copies the backup in and returns Restart;
  // the second pass loads.
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(r.outcome, SettingsStore::Outcome::Loaded);
  EXPECT_EQ(f.dir.read("kestra_player_bad.ini"), shortFile);
  EXPECT_EQ(f.dir.read("kestra_player.ini"), bytesOf(sampleLines()));
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Ini file was unusable.  Starting over with backup copy"}));
}

TEST(SettingsFile, MessagesOfEachUnusableFile) {
  const QString startAnyway =
      "   Program will start anyway.  Select 'Setup Screen' from the 'Options' menu to create one";
  const QString zeroLength =
      "Ini file is not usable: 0-length.  Find a backup of the ini file (kestra_player_bu.ini) and "
      "copy it to kestra_player.ini or get a fresh ini file from the distribution package.  \n\n"
      "Do you remember doing anything unusual in the Player before shutting down last time??  " +
      kDebug + "1b";
  const QString garbage =
      "Contents of Ini file are garbage!  Do you remember doing anything unusual in the Player "
      "before shutting down last time??  " +
      kDebug + "2";
  const QString missing =
      "Ini file does not exist.  Will try looking for backup (kestra_player_bu.ini)";
  const QByteArray good = bytesOf(sampleLines());
  // Sixty-four zero bytes count as garbage, which is a different case from a zero-length file.
  const QByteArray zeros(64, '\0');
  struct Case {
    const char* what;
    // nullopt leaves that file uncreated, while an empty QByteArray creates it with no bytes.
    std::optional<QByteArray> ini, backup;
    SettingsStore::Outcome outcome;
    QStringList messages;
  };
  const std::vector<Case> cases = {
      {"empty file, no backup",
       QByteArray(),
       std::nullopt,
       SettingsStore::Outcome::Unusable,
       {zeroLength, "Cannot find kestra_player.ini file." + startAnyway}},
      {"empty file, good backup", QByteArray(), good, SettingsStore::Outcome::Loaded, {zeroLength}},
      {"garbage, no backup",
       zeros,
       std::nullopt,
       SettingsStore::Outcome::Unusable,
       {garbage, "Cannot find kestra_player.ini file." + startAnyway}},
      {"missing, good backup", std::nullopt, good, SettingsStore::Outcome::Loaded, {missing}},
      {"short file, short backup",
       good.left(40),
       good.left(60),
       SettingsStore::Outcome::Unusable,
       {"Ini file was unusable.  Starting over with backup copy",
        "Problem with backup kestra_player.ini file." + startAnyway}},
  };
  for (const Case& c : cases) {
    Fixture f;
    if (c.ini) f.dir.write("kestra_player.ini", *c.ini);
    if (c.backup) f.dir.write("kestra_player_bu.ini", *c.backup);
    const auto r = f.start();
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(f.dialogs.texts(), c.messages) << c.what;
  }
}

TEST(SettingsFile, RecoveryIsNotRepeatedWithinFortySeconds) {
  Fixture f;
  // Twenty seconds after the last attempt is inside the forty-second window, so no recovery runs:
  // the result is Unusable and no _bad.ini is made.
  f.recovery.lastAttempt = f.now.addSecs(-20);
  f.dir.write("kestra_player.ini", QByteArray("short\r\n"));
  f.dir.write("kestra_player_bu.ini", bytesOf(sampleLines()));
  EXPECT_EQ(f.store.readAtStart(f.recovery, f.now).outcome, SettingsStore::Outcome::Unusable);
  EXPECT_FALSE(f.dir.exists("kestra_player_bad.ini"));
}

TEST(SettingsFile, ReportsAFileThatCannotBeWritten) {
  Fixture f;
  Settings memory = Settings::fresh();
  // A folder where the file should be cannot be written, whoever runs the test.
  QDir(f.dir.path()).mkdir("kestra_player.ini");
  EXPECT_FALSE(f.store.saveSessionSettings(memory, 0, true));
  EXPECT_EQ(f.dialogs.lastText(),
            "Could not save .ini file. File locked, read only or another program is accessing "
            "the file");
  EXPECT_FALSE(f.store.writeAll(memory));
  EXPECT_EQ(f.dialogs.lastText(),
            "Could not save .ini file. File locked, read only or another program is accessing "
            "the file. \n\nPlease fix the problem. If you hit OK and then exit the setup screen, "
            "all changes will be discarded");
}

TEST(SettingsFile, PartialRewriteOfAGarbageFileWarnsAndRefusesToCopyTheGarbage) {
  Fixture f;
  f.dir.write("kestra_player.ini", bytesOf(sampleLines()));
  Settings memory = f.start().settings;
  const QByteArray garbage(20, '\0');
  // The file turns to zero bytes after loading, so the partial save reads garbage, shows codes 6
  // and then 3, returns false and leaves the file untouched.
  f.dir.write("kestra_player.ini", garbage);
  EXPECT_FALSE(f.store.saveSessionSettings(memory, 0, true));
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Contents of Ini file are garbage!  Do you remember doing anything "
                         "unusual in the Player?? " +
                             kDebug + "6",
                         "Ini file contents would be garbage!  Do you remember doing anything "
                         "unusual in the Player??  " +
                             kDebug + "3"}));
  EXPECT_EQ(f.dir.read("kestra_player.ini"), garbage);
  EXPECT_FALSE(f.dir.exists("test_file.txt"));
}

TEST(SettingsFile, SetupReadingKeepsValuesOfUnreadableLines) {
  Fixture f;
  QStringList l = sampleLines();
  l[31] = "ten,twelve";  // teaser seconds unreadable
  l[2] = R"("New Isr","New Int")";
  f.dir.write("kestra_player.ini", bytesOf(l.mid(0, 34)));
  Settings s = Settings::fresh();
  s.teaserPlaySeconds = 33;
  s.highContrast = true;  // line 36 is missing from the file
  f.store.readForSetup(s);
  EXPECT_EQ(s.teaserPlaySeconds, 33);
  EXPECT_TRUE(s.highContrast);
  EXPECT_EQ(s.nickname(DatabaseId::Israeli), "New Isr");
}

TEST(SettingsCodec, CentreRatioIsTruncatedToTwoDecimals) {
  // The ratio is truncated, not rounded, so 0.456 and 0.999 drop to 0.45 and 0.99 and 0.29 stays
  // 0.29.
  EXPECT_DOUBLE_EQ(settings_codec::truncateToHundredths(0.456), 0.45);
  EXPECT_DOUBLE_EQ(settings_codec::truncateToHundredths(0.29), 0.29);
  EXPECT_DOUBLE_EQ(settings_codec::truncateToHundredths(0.999), 0.99);
}
