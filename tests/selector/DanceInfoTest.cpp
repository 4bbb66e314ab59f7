/*
 * Checks the dance_info text helpers behind the dance popup and the hover strip. lengthText
 * formats seconds, popupText builds the CR LF separated popup from a DanceRecord and Settings
 * captions, and popupPointSize picks a font size from the text length. hover looks a name up in a
 * DanceDatabase and returns the strip's fields, or nothing for an unknown name. Expected dates use
 * the current locale's short format.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "selector/DanceInfo.h"
#include "support/DanceLines.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Fills only the captions that the popup expects: type 3, style slot 1, and repertoire slots 0 and
// 2.
Settings captions() {
  Settings s = Settings::fresh();
  const DatabaseId db = DatabaseId::International;
  s.typeCaptions[static_cast<std::size_t>(Settings::typeSlot(db, 3))] = "Couple";
  s.styleCaptions[static_cast<std::size_t>(Settings::captionSlot(db, 1))] = "Traditional";
  s.repertoireCaptions[static_cast<std::size_t>(Settings::captionSlot(db, 0))] = "Beginners";
  s.repertoireCaptions[static_cast<std::size_t>(Settings::captionSlot(db, 2))] = "Workshop";
  return s;
}

// Formats with the test machine's locale, so the expected date strings match popupText whatever
// the system settings.
QString shortDate(const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat); }

}  // namespace

TEST(DanceInfo, LengthsRoundHalfUpAndUnknownLengthsSaySo) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},    {0.49, "0:00"},  {0.5, "0:01"},         {59.5, "1:00"},
               {185.2, "3:05"}, {3600, "60:00"}, {-1, "<Unknown>"}, {-0.6, "<Unknown>"}};
  // Seconds round half up: 0.49 gives 0:00, 59.5 becomes 60 and prints 1:00, and 185.2 gives 3:05.
  // Any negative value, even -0.6, prints "<Unknown>".
  for (const auto& c : cases) EXPECT_EQ(dance_info::lengthText(c.seconds), c.text) << c.seconds;
}

TEST(DanceInfo, ThePopupShowsEveryFieldItHasInItsOwnLines) {
  const Settings s = captions();
  DanceRecord d = dance("Hambo");
  d.country = "Sweden";
  d.durationSeconds = 185.4;
  d.choreographer = "Traditional";
  d.yearReleased = 1985;
  d.danceType = 3;
  d.complexity = 2;
  d.style = 2;
  // Bits 0 and 2 are set, so the Beginners and Workshop captions appear, each followed by ", ".
  d.repertoireMask = 0b101;
  d.energy = 4;
  d.lastPlayed = DateStamp(QDate(2026, 11, 1));
  d.lastTaught = DateStamp(QDate(2025, 3, 2));
  d.comment = "couple turn";
  // The popup expects style 2 to read caption slot 1 and 185.4 seconds to show as 3:05.
  EXPECT_EQ(dance_info::popupText(d, s, DatabaseId::International),
            "Dance:\tHambo\r\nFrom:\t\tSweden\r\nLength:\t\t3:05\r\nChoreo/Teacher:\tTraditional\r\n"
            "Date:\t\t1985\r\nType:\t\tCouple\r\nComplexity: \tMedium\r\nStyle:            \tTraditional\r\n"
            "Repertoire:\tBeginners, Workshop, \r\nEnergy:\tMedium - Slow\r\nLast Played:\t" +
                shortDate(QDate(2026, 11, 1)) + "\r\nLast Taught:\t" + shortDate(QDate(2025, 3, 2)) +
                "\r\nComment:\tcouple turn");

  // Without the optional fields, and a length nobody measured.
  DanceRecord bare = dance("Untold");
  bare.country.clear();
  bare.durationSeconds = -1;
  bare.complexity = bare.danceType = 0;
  bare.energy = 2;
  // The From line stays even when empty. The Type and Complexity lines are left out when they are
  // 0, and energy 2 reads "Medium".
  EXPECT_EQ(dance_info::popupText(bare, s, DatabaseId::International),
            "Dance:\tUntold\r\nFrom:\t\t\r\nLength:\t\t<Unknown>\r\nEnergy:\t\tMedium\r\nLast Played:\t" +
                shortDate(QDate(2020, 1, 1)));
}

TEST(DanceInfo, ALongTextGetsTheSmallerFontAndMarkupStaysText) {
  DanceRecord d = dance("<b>Bold</b> Hora");
  d.comment = "<img src=\"/etc/passwd\"> see <a href='x'>here</a>";
  const QString text = dance_info::popupText(d, Settings::fresh(), DatabaseId::International);
  EXPECT_TRUE(text.contains("Dance:\t<b>Bold</b> Hora"));
  EXPECT_TRUE(text.endsWith("Comment:\t<img src=\"/etc/passwd\"> see <a href='x'>here</a>"));
  // A short popup keeps the larger size of 12.
  EXPECT_EQ(dance_info::popupPointSize(text), 12);
  d.comment = QString(500, 'x');
  // A 500-character comment pushes the whole popup past the limit, so it drops to 10.
  EXPECT_EQ(dance_info::popupPointSize(dance_info::popupText(d, Settings::fresh(), DatabaseId::International)), 10);
  EXPECT_EQ(dance_info::popupPointSize(QString(500, 'x')), 12);
  // The boundary: exactly 500 characters stays at 12, and 501 switches to 10.
  EXPECT_EQ(dance_info::popupPointSize(QString(501, 'x')), 10);
}

TEST(DanceInfo, TheHoverStripFollowsTheRowUnderThePointer) {
  Settings s = Settings::fresh();
  DanceDatabase db;
  DanceRecord a = dance("Ajde Jano");
  a.energy = 5;
  a.complexity = 3;
  a.choreographer = "  Pece";
  a.country = "Serbia";
  a.durationSeconds = -1;
  db.append(a);
  DanceRecord b = dance("Bavno Oro");
  b.energy = 0;
  b.complexity = 0;
  b.choreographer = "Choreographer unknown";
  b.comment = QString(150, 'c');
  db.append(b);

  // The choreographer "  Pece" comes back trimmed. With no measured length the strip shows
  // "<Unknown>".
  const auto ha = dance_info::hover("Ajde Jano", db, s);
  ASSERT_TRUE(ha);
  EXPECT_TRUE(ha->labelsShown);
  EXPECT_EQ(ha->energy, "Medium - Fast");
  EXPECT_EQ(ha->complexity, "Difficult");
  EXPECT_EQ(ha->choreographer, "Pece");
  EXPECT_EQ(ha->fourth, "Serbia");
  EXPECT_EQ(ha->length, "<Unknown>");
  EXPECT_FALSE(ha->commentShown);

  // With both flags false, the fourth field shows the choreographer in place of the country, and
  // the choreographer field holds one space.
  s.showCountryNotChoreographer = {false, false};
  const auto hb = dance_info::hover("Bavno Oro", db, s);
  ASSERT_TRUE(hb);
  EXPECT_FALSE(hb->energy);  // left as it was
  EXPECT_FALSE(hb->complexity);
  EXPECT_EQ(hb->choreographer, " ");
  EXPECT_EQ(hb->fourth, "Choreographer unknown");
  EXPECT_TRUE(hb->commentShown);
  // The 150-character comment sets the position and width: left is 10680 − 6300 = 4380 and width
  // is 6300 − 345 = 5955.
  EXPECT_EQ(hb->commentLeft, 10680 - 42 * 150);
  EXPECT_EQ(hb->commentWidth, 42 * 150 - 345);

  // An empty name and the STOP, TEASER, ANNOUNCEMENTS and SHOW: markers still get a strip, but
  // with the labels and comment hidden.
  for (const QString& marker : {QString(), QString("STOP"), QString("TEASER"), QString("ANNOUNCEMENTS"),
                                QString("SHOW:Break time")}) {
    const auto h = dance_info::hover(marker, db, s);
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->labelsShown) << marker.toStdString();
    EXPECT_FALSE(h->commentShown);
  }
  // A name that is not in the database gives no strip at all.
  EXPECT_FALSE(dance_info::hover("Not A Dance", db, s));
}
