/*
 * Checks ExportList, which writes the Selector's found dances or the open playlist to a
 * tab-separated text file in a chosen folder. A Rig opens a three-dance database and applies the
 * filters, so found() is ready before write() runs. Bad names and failed writes are reported
 * through the dialog recorder and return false. PrintZoneLine, which lays out the tabular view, is
 * tested on its own with 14-column print zones.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "selector/ExportList.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// The header expected from a Selector export; lines end in CR LF and a blank line follows.
const QByteArray kSelectorHeader =
    "Files chosen by the Selector settings\r\nDisplayName\tCountry\tChoreographer\tFilename (tab "
    "separated)\r\n\r\n";

// applyFilters fills the found list that export reads. Clearing the dialog recorder afterwards
// lets later checks see only export messages.
struct Rig : SessionRig {
  Rig() {
    DanceRecord a = dance("Alunelul");
    a.country = "Romania";
    // The export must turn this tab into a space, or it would add an extra column.
    a.choreographer = "Ann\tSmith";  // a tab inside a field
    DanceRecord h = dance("Hora");
    h.comment = "Lines\nthen circle";
    h.repertoireMask = 0b101;
    h.yearReleased = 1965;
    h.style = 1;
    h.energy = 3;
    h.complexity = 2;
    openWith({lineOf(a), lineOf(h), lineOf(dance("Kolo"))});
    session.selector().applyFilters();
    dialogs.clear();
  }
  // playlist asks for the playlist export, and onlyDances leaves markers out of it.
  bool write(const QString& name, bool playlist = false, bool onlyDances = false) {
    return ExportList(session).write(dir.path(), name, playlist, onlyDances);
  }
};

QString spaces(int n) { return QString(n, ' '); }

}  // namespace

TEST(ExportList, NormalViewWritesTheFoundDancesWithTheirFields) {
  Rig rig;
  // Hora and Kolo are expected with country Bulgaria, an empty choreographer, and the name plus
  // ".mp3" as the file.
  ASSERT_TRUE(rig.write("Kestra_Player_Export_list"));
  EXPECT_EQ(rig.dir.read("Kestra_Player_Export_list.txt"),
            kSelectorHeader +
                "Alunelul\tRomania\tAnn Smith\tAlunelul.mp3\r\n"
                "Hora\tBulgaria\t\tHora.mp3\r\n"
                "Kolo\tBulgaria\t\tKolo.mp3\r\n");
  // A name ending in ".txt" in any case is used as typed.
  ASSERT_TRUE(rig.write("List.TXT"));
  // ".TXT" counts as the extension, so no second ".txt" is added.
  EXPECT_TRUE(rig.dir.exists("List.TXT"));
  EXPECT_FALSE(rig.dir.exists("List.TXT.txt"));
}

TEST(ExportList, RefusesBadNamesAndReportsAFileThatCannotBeWritten) {
  Rig rig;
  struct Case {
    const char* name;
    const char* message;
  };
  // A name that is empty after trimming the extension and spaces asks for a name. A path separator
  // or a control character is refused as illegal.
  const Case cases[] = {
      {"", "Please specify a file name"},
      {"  .txt", "Please specify a file name"},
      {"../elsewhere", "Error: File name contains illegal character(s) for filenames"},
      {"a\nb", "Error: File name contains illegal character(s) for filenames"},
  };
  for (const Case& c : cases) {
    rig.dialogs.clear();
    EXPECT_FALSE(rig.write(c.name)) << c.name;
    EXPECT_EQ(rig.dialogs.lastText(), c.message) << c.name;
  }
  // None of the refused names left a file behind; only the database file is there.
  EXPECT_EQ(QDir(rig.dir.path()).entryList({"*.txt"}), QStringList({"dance_data_int.txt"}));

  // A folder named taken.txt stops the file from being written, so the "Cannot write" message must
  // appear.
  QDir(rig.dir.path()).mkdir("taken.txt");  // a folder where the file would go
  rig.dialogs.clear();
  EXPECT_FALSE(rig.write("taken"));
  EXPECT_EQ(rig.dialogs.lastText(),
            "Cannot write " + rig.dir.file("taken.txt") +
                ". File locked, read-only, or another program is accessing this file");
  {
    // The failure holds only inside this block, and the write fails at sync with no partial
    // full.txt left.
    const auto full = textfile::SimulatedWriteFailure::atSync();
    EXPECT_FALSE(rig.write("full"));
  }
  EXPECT_FALSE(rig.dir.exists("full.txt"));
}

TEST(ExportList, PrintZonesEveryFourteenColumns) {
  // An item ending just before a zone start is followed at the zone after
  // it, so that items never run together; an empty item still takes a zone.
  PrintZoneLine line;
  // Zones start at columns 1, 15, 29 and 43. The 14 digits end at 28, so the next item goes to 43,
  // not 29; the empty item takes 43, and "x" lands at 57.
  line.print("ab");
  line.nextZone();
  line.print("12345678901234");  // columns 15..28
  line.nextZone();
  line.print("");
  line.nextZone();
  line.print("x");
  EXPECT_EQ(line.finish(), QStringList({"ab" + spaces(12) + "12345678901234" + spaces(28) + "x"}));
  // A tab to a column already reached starts a new line filled up to it.
  PrintZoneLine wrapped;
  // The 24 n's reach column 24, so tabTo(25) adds nothing. After the 30 c's the cursor is past 25,
  // so the second tabTo starts a new line padded with 24 spaces.
  wrapped.print(QString(24, 'n'));
  wrapped.tabTo(25);
  wrapped.print("X");
  wrapped.print(QString(30, 'c'));
  wrapped.tabTo(25);
  wrapped.print("y");
  EXPECT_EQ(wrapped.finish(),
            QStringList({QString(24, 'n') + "X" + QString(30, 'c'), spaces(24) + "y"}));
}

TEST(ExportList, TabularViewLaysOutTheTableInItsOrder) {
  Rig rig;
  Selector& selector = rig.session.selector();
  selector.setTabularView(true);
  ASSERT_TRUE(rig.write("table"));
  const QStringList lines = QString::fromLatin1(rig.dir.read("table.txt")).split("\r\n");
  // Three header lines, three dances, and an empty string left by splitting after the final CR LF.
  ASSERT_EQ(lines.size(), 3 + 3 + 1);
  EXPECT_EQ(lines.mid(0, 3),
            QStringList({"Files chosen by the Selector settings",
                         "DisplayName\tCountry\tChoreographer\tFilename (tab separated)", ""}));
  const Settings& s = rig.session.settings();
  const QString type = s.typeCaption(DatabaseId::International, 1);
  const QString style = s.styleCaption(DatabaseId::International, 1);
  // Name, marks from column 25, then type, energy, complexity, style and
  // choreographer by zones, the year at column 120, country and comment.
  QString hora = "Hora" + spaces(20) + "X-X-----";  // to column 32
  hora += spaces(10) + type;                        // column 43
  // Pads to the next zone start strictly after the cursor. A text of 42 characters (cursor at 43)
  // gets 14 spaces and the next item starts at 57.
  const auto toZone = [](QString& text) {
    const int column = text.size() + 1;
    text += QString(((column - 1) / 14 + 1) * 14 + 1 - column, ' ');
  };
  toZone(hora);
  hora += "Fast";
  toZone(hora);
  hora += "Medium";
  toZone(hora);
  hora += style;
  toZone(hora);
  // The year starts at column 120, so the text is padded to 119 characters first.
  hora += QString(119 - hora.size(), ' ') + "1965";
  toZone(hora);
  hora += "Bulgaria";
  toZone(hora);
  hora += "Lines then circle";
  EXPECT_EQ(lines[4], hora);
  // Alunelul has no repertoire bits, so all eight marks are dashes.
  EXPECT_TRUE(lines[3].startsWith("Alunelul" + spaces(16) + "--------"));
  EXPECT_TRUE(lines[3].contains("Ann Smith"));
  EXPECT_EQ(lines[6], "");
}

TEST(ExportList, PlaylistModeListsDancesMarkersAndStrangers) {
  Rig rig;
  // With the editor open, playlist mode exports the playlist entries, not the Selector's found
  // list.
  rig.session.playlistEditor().open();
  for (const char* t : {"Hora", "SHOW:Circle up", "STOP", "TEASER", "Zemer Atik", "Kolo"})
    rig.session.playlist().append({t, 1, false, false});
  ASSERT_TRUE(rig.write("pl", true));
  EXPECT_EQ(rig.dir.read("pl.txt"),
            "Files listed in the Playlist\r\nDisplayName\tCountry\tChoreographer\tFilename (tab "
            "separated)\r\n\r\n"
            "Hora\tBulgaria\t\tHora.mp3\r\nSHOW:Circle up\r\nSTOP\r\nTEASER\r\n"
            "Dance not in current db: Zemer Atik\r\nKolo\tBulgaria\t\tKolo.mp3\r\n");
  // onlyDances drops SHOW:, STOP and TEASER, but the name missing from the database is still
  // listed.
  ASSERT_TRUE(rig.write("dances", true, true));
  EXPECT_EQ(rig.dir.read("dances.txt"),
            "Files listed in the Playlist\r\nDisplayName\tCountry\tChoreographer\tFilename (tab "
            "separated)\r\n\r\n"
            "Hora\tBulgaria\t\tHora.mp3\r\nDance not in current db: Zemer "
            "Atik\r\nKolo\tBulgaria\t\tKolo.mp3\r\n");
  // With the editor closed the Selector's dances go out.
  rig.session.playlistEditor().quit();
  // Clearing the recorder first means the closed-editor write is checked on its own.
  rig.dialogs.clear();
  ASSERT_TRUE(rig.write("closed", true));
  EXPECT_TRUE(rig.dir.read("closed.txt").startsWith(kSelectorHeader));
}
