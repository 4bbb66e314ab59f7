/*
 * Runs the built player as a separate process with scripted commands, reads the values it reports
 * and then kills it. The tests then check the saved data file and start a new process to confirm
 * that the added dances are still there. One test imports a folder tree whose names include some
 * the data file refuses; the other adds a file and a synonym of it while a dance plays.
 */
#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// New music beside the collection, with names the data files cannot hold.
QString makeNewMusic(const TempDir& dir) {
  // Writes seven one-second 440 Hz wave files: four with accepted names, three whose names hold a
  // quote, a line break or Greek letters, plus a subfolder with a Greek name.
  const QString root = dir.file("new");
  QDir().mkpath(root + "/sub");
  QDir().mkpath(root + QString::fromUtf8("/Ελλάδα"));
  for (const QString& name : {QString("Hora.wav"), QString("Song#12.wav"), QString("Say \"hi\".wav"),
                              QString("Two\nlines.wav"), QString::fromUtf8("Σύρτος.wav"),
                              QString("sub/Kolo.wav"), QString::fromUtf8("Ελλάδα/Syrtos.wav")})
    writeWav(root + "/" + name, tone(440, 1.0));
  return root;
}

int linesOf(const TempDir& dir) {
  const auto lines = textfile::readLines(dir.file("dance_data_int.txt"));
  // A data file that cannot be read gives -1, so it fails the line-count checks instead of looking
  // empty.
  return lines ? static_cast<int>(lines->size()) : -1;
}

}  // namespace

TEST(AddDancesBinary, AFolderWithSubfoldersIsAddedAndSurvivesAKill) {
  TempDir dir;
  makeCollection(dir);
  const QString root = makeNewMusic(dir);
  {
    PlayerProcess first(dir, {"choose Ann", "add-folder --subfolders " + root});
    ASSERT_TRUE(first.waitFor("added", [](const QString& v) { return !v.isEmpty(); }))
        << first.last.join("\n").toStdString();
    // Only the three files with accepted names are added, so the four-dance collection grows to 7.
    // The three rejected names are counted in the message, and the Greek folder is skipped as a
    // whole.
    EXPECT_EQ(first.value("added"), "Hora | Song#12 | Kolo");
    EXPECT_EQ(first.value("dances"), "7");
    const QString messages = first.value("messages");
    EXPECT_TRUE(messages.contains("A subdirectory with invalid characters was found and ignored."));
    EXPECT_TRUE(messages.contains("There were  3 attempts to import dances that contained unsupported characters."));
    first.kill();
  }
  // Saved once at the end of the run, before the kill.
  EXPECT_EQ(linesOf(dir), 7);
  const QByteArray file = dir.read("dance_data_int.txt");
  EXPECT_FALSE(file.contains("Say"));
  EXPECT_FALSE(file.contains("lines"));
  EXPECT_TRUE(file.contains("\"Song#12.wav\""));
  const QByteArray report = dir.read("db_probs.txt");
  // The report shows the line break in the rejected file name as a question mark and ends each
  // line with CR LF.
  EXPECT_TRUE(report.contains("File missing or has unsupported letters/accents in " +
                              root.toLatin1() + "/Two?lines.wav\r\n"));

  PlayerProcess second(dir, {"choose Ann"});
  ASSERT_TRUE(second.waitFor("dances", [](const QString& v) { return v == "7"; }))
      << second.last.join("\n").toStdString();
}

TEST(AddDancesBinary, OneDanceAndASynonymSurviveAKillWhilePlaying) {
  TempDir dir;
  makeCollection(dir);
  const QString root = makeNewMusic(dir);
  {
    // The same file is added twice, the second time under a synonym name, and the synonym is
    // queued behind a dance that is playing.
    PlayerProcess first(dir, {"choose Ann", "queue Dance 1", "play", "add-file " + root + "/Hora.wav",
                              "add-file " + root + "/Hora.wav as Hora Fast", "queue Hora Fast"});
    ASSERT_TRUE(first.waitFor("queue", [](const QString& v) { return v.endsWith("Hora Fast"); }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("added"), "Hora Fast");
    EXPECT_EQ(first.value("dances"), "6");
    EXPECT_EQ(first.value("now playing"), "Dance 1");
    first.kill();
  }
  // Each dance was saved when it was added.
  EXPECT_EQ(linesOf(dir), 6);
  const QByteArray file = dir.read("dance_data_int.txt");
  // Both the dance and its synonym point to the same wave file, so the data file names it twice; 4
  // + 2 gives 6 lines.
  EXPECT_EQ(file.count("\"Hora.wav\""), 2);
  EXPECT_TRUE(file.contains(",1,\"\",1,1,1,"));  // the measured length, 1 s

  // The second run gets no commands, so finding the synonym in its queue shows that the queue
  // itself was restored.
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("queue", [](const QString& v) { return v.contains("Hora Fast"); }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("dances"), "6");
}
