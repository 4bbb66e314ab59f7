/*
 * Tests that StateFiles saves the ProgramQueue and Holder texts to queue.txt and holder.txt in a
 * temporary folder, one CRLF-terminated line per entry, and that it reads them back into a fresh
 * rig. Each Rig's database holds three dances, and the second one gets type 3 and its own type
 * colour, so a read-back Holder entry shows which colour it took. The other tests cover empty
 * lists, suspension, a missing file, skipping writes whose content is unchanged, and failed
 * writes. A failed write leaves the old file whole and is reported once through WriteFailures
 * until a write succeeds again.
 */
#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "core/WriteFailures.h"

#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/Holder.h"
#include "programming/NoticeBoard.h"
#include "programming/ProgramQueue.h"
#include "programming/StateFiles.h"
#include "support/DanceLines.h"
#include "support/FileTimes.h"
#include "support/FakeDialogs.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Members are built in declaration order, so queue, holder and files only refer to members
// declared above them. failures appends each report message to reports.
struct Rig {
  Rig() {
    // The names hold quotes and commas, and the round trip shows they are written as plain,
    // unquoted lines.
    for (const char* n : {"Ali \"Pasha\", 2", "Hora", "Kolo, slow"}) db.append(dance(n, "x.mp3"));
    // Index 1 is Hora. Type 3 with its own colour lets the round trip tell a colour taken from the
    // dance's type apart from the type 1 colour.
    db[1].danceType = 3;
    settings.typeColors[static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, 3))] = 0x4455;
  }
  TempDir dir;
  Settings settings = Settings::fresh();
  DanceDatabase db;
  FakeDialogs dialogs;
  NoticeBoard notices;
  ProgramQueue queue{settings, db, dialogs, notices};
  Holder holder{settings, db};
  QStringList reports;
  WriteFailures failures{[this](const QString& m) { reports << m; }};
  StateFiles files{dir.path(), queue, holder, failures};
};



}  // namespace

TEST(StateFiles, QueueAndHolderSurviveARoundTrip) {
  Rig rig;
  rig.queue.insertAt(0, "Ali \"Pasha\", 2", 1);
  rig.queue.appendStop();
  rig.queue.insertAt(2, "Kolo, slow", 1);
  rig.queue.append("SHOW:Break, then \"Mayim\"", std::nullopt);
  // The Holder gets a known dance, a name not in the database and an empty text, and all three are
  // written as lines, the empty one included.
  rig.holder.insertSlot(0, {"Hora", 1, false, false});
  rig.holder.insertSlot(1, {"Not in this database", 1, false, false});
  rig.holder.insertSlot(2, {"", 1, false, false});
  rig.files.write();
  EXPECT_EQ(rig.dir.read("queue.txt"),
            "Ali \"Pasha\", 2\r\nSTOP\r\nKolo, slow\r\nSHOW:Break, then \"Mayim\"\r\n");
  EXPECT_EQ(rig.dir.read("holder.txt"), "Hora\r\nNot in this database\r\n\r\n");

  // A second rig with its own folder reads copies of the files, so everything it holds comes from
  // the files.
  Rig back;
  QFile::copy(rig.dir.file("queue.txt"), back.dir.file("queue.txt"));
  QFile::copy(rig.dir.file("holder.txt"), back.dir.file("holder.txt"));
  back.files.readBack();
  EXPECT_EQ(back.queue.texts(), rig.queue.texts());
  EXPECT_EQ(back.holder.size(), 3);
  EXPECT_EQ(back.holder.slot(0).color, 0x4455);  // by the dance's type
  // The name that is not in the database falls back to the type 1 colour.
  EXPECT_EQ(back.holder.slot(1).color, back.settings.typeColor(DatabaseId::International, 1));
}

TEST(StateFiles, EmptyListsWriteEmptyFilesAndSuspensionWritesNothing) {
  Rig rig;
  rig.files.write();
  EXPECT_TRUE(rig.dir.exists("queue.txt"));
  EXPECT_EQ(rig.dir.read("queue.txt"), "");
  EXPECT_EQ(rig.dir.read("holder.txt"), "");
  // While suspended, write leaves the files untouched even though the queue has changed.
  rig.files.setSuspended(true);
  rig.queue.insertAt(0, "Hora", 1);
  rig.files.write();
  EXPECT_EQ(rig.dir.read("queue.txt"), "");
}

TEST(StateFiles, AMissingFileLeavesItsListAsItWas) {
  Rig rig;
  rig.holder.insertSlot(0, {"Hora", 1, false, false});
  // Only queue.txt exists, so the Holder keeps the slot it already had.
  rig.dir.write("queue.txt", "Hora\r\n");
  rig.files.readBack();
  EXPECT_EQ(rig.queue.texts(), QStringList({"Hora"}));
  EXPECT_EQ(rig.holder.size(), 1);
}

TEST(StateFiles, AreRewrittenOnlyWhenTheirContentChanges) {
  Rig rig;
  rig.queue.insertAt(0, "Hora", 1);
  rig.files.write();
  // Both files are backdated, and five more writes with unchanged content must leave that date in
  // place.
  ASSERT_TRUE(ageFile(rig.dir.file("queue.txt")));
  ASSERT_TRUE(ageFile(rig.dir.file("holder.txt")));
  for (int tick = 0; tick < 5; ++tick) rig.files.write();
  EXPECT_EQ(writtenOn(rig.dir.file("queue.txt")), agedDate());
  EXPECT_EQ(writtenOn(rig.dir.file("holder.txt")), agedDate());

  rig.queue.insertAt(1, "Kolo, slow", 1);
  rig.files.write();
  EXPECT_NE(writtenOn(rig.dir.file("queue.txt")), agedDate());
  EXPECT_EQ(rig.dir.read("queue.txt"), "Hora\r\nKolo, slow\r\n");
  EXPECT_EQ(writtenOn(rig.dir.file("holder.txt")), agedDate());
}

TEST(StateFiles, AFileThatCannotBeWrittenIsReportedOnceUntilItCanAgain) {
  Rig rig;
  rig.files.write();
  const QString cannot =
      "Cannot write queue.txt. File locked, read-only, or another program is accessing this file";
  {
    // While full is in scope, file writes fail part way through. Both writes fail, but only one
    // report is made.
    const auto full = textfile::SimulatedWriteFailure::partWay(3);
    rig.queue.insertAt(0, "Hora", 1);
    rig.files.write();
    rig.queue.insertAt(1, "Kolo, slow", 1);
    rig.files.write();
  }
  EXPECT_EQ(rig.reports, QStringList({cannot}));
  EXPECT_EQ(rig.dir.read("queue.txt"), "");  // the old content, whole
  // Once writing works again, the current content is written, and the next failure is reported
  // again.
  rig.files.write();
  EXPECT_EQ(rig.dir.read("queue.txt"), "Hora\r\nKolo, slow\r\n");
  {
    // This time the failure comes at sync, after the content is written, and the file still keeps
    // its old content.
    const auto full = textfile::SimulatedWriteFailure::atSync();
    rig.queue.clear();
    rig.files.write();
  }
  EXPECT_EQ(rig.reports, QStringList({cannot, cannot}));
  EXPECT_EQ(rig.dir.read("queue.txt"), "Hora\r\nKolo, slow\r\n");
}
