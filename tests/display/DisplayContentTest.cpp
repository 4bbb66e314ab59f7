/*
 * Tests the display_content helpers and the DisplayContent built from a session. Rig opens four
 * dances with country, type, complexity and duration, and gives captions and colours only to types
 * 1 and 3 of the International database. build hands the previous result back to
 * display_content::build and keeps the new one in last. This is why later builds can carry values
 * over, which the teaser case relies on. Table-driven cases cover the Previously rows, and a
 * temporary folder covers picture lookup.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/Session.h"
#include "display/DisplayContent.h"
#include "support/SessionRig.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : SessionRig {
  Rig() {
    QStringList lines;
    const struct {
      const char* name;
      const char* country;
      int type, complexity;
      double seconds;
    } dances[] = {{"Alunelul", "Romania", 1, 1, 125}, {"Bourree", "France", 2, 2, 183},
                  {"Hambo", "Sweden", 3, 3, 200}, {"Polka", "Czech Republic", 3, 0, 61}};
    for (const auto& d : dances) {
      DanceRecord r = dance(d.name);
      r.country = d.country;
      r.danceType = static_cast<std::uint8_t>(d.type);
      r.complexity = static_cast<std::uint8_t>(d.complexity);
      r.durationSeconds = d.seconds;
      lines << lineOf(r);
    }
    openWith(lines);
    Settings& s = session.settings();
    const DatabaseId db = DatabaseId::International;
    // typeSlot turns a database and a type number into the index shared by typeCaptions and
    // typeColors; type 2 is left without a caption.
    s.typeCaptions[static_cast<std::size_t>(Settings::typeSlot(db, 1))] = "Line";
    s.typeCaptions[static_cast<std::size_t>(Settings::typeSlot(db, 3))] = "Couple";
    s.typeColors[static_cast<std::size_t>(Settings::typeSlot(db, 1))] = 0x80C0FF;
    s.typeColors[static_cast<std::size_t>(Settings::typeSlot(db, 3))] = 0x800000;
  }
  // Passing last back in is what lets a build keep fields from the one before it.
  DisplayContent build() { return last = display_content::build(session, last); }
  QStringList upNext() {
    QStringList out;
    for (const auto& r : last.upNext) out << r.text;
    return out;
  }

  DisplayContent last;
};

}  // namespace

TEST(DisplayContent, PreviouslyRowsWalkBackToTheProgrammerLine) {
  struct Case {
    QStringList played;
    QString nowPlaying;
    QStringList want;
  };
  const std::vector<Case> cases = {
      {{}, "", {}},
      {{"Programmer: Ann"}, "", {}},
      {{"Programmer: Ann", "Alunelul", "Hambo"}, "Hambo", {"Alunelul"}},
      // The same dance twice in a row shows once.
      {{"Programmer: Ann", "Alunelul", "Hambo", "Hambo"}, "", {"Hambo", "Alunelul"}},
      // Blank boxes at the end are passed over; another programmer's part stops the walk.
      {{"Polka", "programmer: Bob", "Alunelul", "Bourree", ""}, "", {"Bourree", "Alunelul"}},
      // Only the last ten boxes count, and five rows at most.
      {{"Polka", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "", {"10", "9", "8", "7", "6"}},
  };
  for (const Case& c : cases) {
    // In the third case Hambo is now playing, so only Alunelul remains; the fifth stops at
    // "programmer: Bob" even in lower case; in the last, eleven boxes leave Polka outside the ten
    // counted, and five rows from the end remain.
    std::vector<QString> got = display_content::previousTexts(c.played, c.nowPlaying);
    EXPECT_EQ(QStringList(got.begin(), got.end()), c.want) << c.played.join(",").toStdString();
  }
}

TEST(DisplayContent, UpNextSpellsOutTheMarkersInCyan) {
  Rig rig;
  ProgramQueue& q = rig.session.queue();
  // STOP and TEASER become spelled-out marker rows, while ANNOUNCEMENTS keeps its text but still
  // takes the cyan colour.
  for (const char* t : {"Alunelul", "STOP", "Hambo", "TEASER", "Polka", "ANNOUNCEMENTS"}) q.append(t, 0x80C0FF);
  rig.build();
  EXPECT_EQ(rig.upNext(), QStringList({"Alunelul", "v--- Teaching ---v", "Hambo", "v--- Prepare for ---v",
                                       "Polka", "ANNOUNCEMENTS"}));
  const auto& rows = rig.last.upNext;
  EXPECT_EQ(rows[1].color, DisplayContent::kCyan);
  EXPECT_EQ(rows[3].color, DisplayContent::kCyan);
  EXPECT_EQ(rows[5].color, DisplayContent::kCyan);
  EXPECT_EQ(rows[0].color, 0x80C0FF);
  // A dance row shows its country; a marker row spans the column instead.
  EXPECT_EQ(rows[0].column, "Romania");
  EXPECT_FALSE(rows[0].overlay);
  EXPECT_TRUE(rows[1].overlay);
  EXPECT_EQ(rows[1].column, "");
  // Or the complexity, when the column shows it.
  rig.session.settings().displayFlags |= Settings::kDisplayShowsComplexity;
  rig.build();
  // Alunelul has complexity 1, which shows as "Easy".
  EXPECT_EQ(rig.last.upNext[0].column, "Easy");
  EXPECT_EQ(rig.last.upNext[4].column, "");  // complexity 0
}

TEST(DisplayContent, TheBandShowsTheDanceOrTheMessage) {
  Rig rig;
  Sequencer& seq = rig.session.sequencer();
  rig.session.queue().append("Bourree", 0);
  seq.setNowPlaying("Hambo");
  rig.build();
  EXPECT_EQ(rig.last.bigText, "Hambo");
  EXPECT_EQ(rig.last.heading, "Now Playing:");
  EXPECT_EQ(rig.last.fromHeading, "  From:");
  // Hambo lasts 200 seconds: 3 minutes and 20 seconds.
  EXPECT_EQ(rig.last.duration, "3:20");
  EXPECT_EQ(rig.last.title, display_content::kTitle + QString(41, ' ') + "Programmer is: Ann");

  // "By:" when the database names choreographers.
  rig.session.settings().showCountryNotChoreographer = {false, false};
  seq.setNowPlaying("Alunelul");
  rig.build();
  EXPECT_EQ(rig.last.fromHeading, "  By:");
  // Alunelul's 125 seconds give 2:05.
  EXPECT_EQ(rig.last.duration, "2:05");

  // A teaser leaves the big box and duration as they were.
  seq.setNowPlaying("TEASER");
  rig.build();
  EXPECT_EQ(rig.last.bigText, "Alunelul");
  EXPECT_EQ(rig.last.duration, "2:05");
  EXPECT_EQ(rig.last.fromText, "");

  // A message: the big box shows it, the headings empty, the dance waiting
  // after it leads Up Next.
  seq.setNowPlaying("SHOW:Tea break");
  seq.setNowPlaying("Polka");
  rig.build();
  EXPECT_EQ(rig.last.bigText, "Tea break");
  EXPECT_EQ(rig.last.heading, "");
  EXPECT_EQ(rig.last.fromHeading, "");
  EXPECT_EQ(rig.last.fromText, "");
  EXPECT_EQ(rig.upNext().mid(0, 3), QStringList({"Polka", "Bourree", ""}));
}

TEST(DisplayContent, ThePictureIsTheLastCandidateThatExists) {
  TempDir dir;
  const QString pictures = dir.path() + "/pictures";
  QDir().mkpath(pictures);
  // With no candidate file present, the result is an empty string.
  EXPECT_EQ(display_content::pictureFor(pictures, "France"), "");
  dir.write("pictures/default.jpg", "x");
  EXPECT_EQ(display_content::pictureFor(pictures, "France"), pictures + "/default.jpg");
  dir.write("pictures/France.jpg", "x");
  EXPECT_EQ(display_content::pictureFor(pictures, "France"), pictures + "/France.jpg");
  dir.write("pictures/france.gif", "x");
  // Each later candidate wins over earlier ones: default.jpg, then the country's .jpg, then the
  // lower-case .gif.
  EXPECT_EQ(display_content::pictureFor(pictures, "France"), pictures + "/france.gif");
  // A name that would lead out of the folder is not looked up.
  dir.write("secret.jpg", "x");
  // The ../ name falls back to default.jpg even though secret.jpg exists one folder up.
  EXPECT_EQ(display_content::pictureFor(pictures, "../secret"), pictures + "/default.jpg");
}

TEST(DisplayContent, TheKeyListsTheTypeCaptionsThatAreNotBlank) {
  Rig rig;
  rig.build();
  // Only types 1 and 3 have captions, so the key has exactly two boxes, in type order.
  ASSERT_EQ(rig.last.key.size(), 2u);
  EXPECT_EQ(rig.last.key[0], (DisplayContent::KeyBox{"Line", 0x80C0FF, true}));
  EXPECT_EQ(rig.last.key[1], (DisplayContent::KeyBox{"Couple", 0x800000, false}));
}
