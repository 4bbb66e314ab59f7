/*
 * Checks the JSON that remote_state builds for the remote display page. state() combines a
 * DisplayContent (the text and coloured rows on screen) with a PlayerState (clock, progress,
 * status, tempo) into one object whose "type" is "state". tick() keeps only the fast-changing
 * player fields, and withoutTick() is compared to tell a real change from a moving clock. The
 * cases cover colour conversion, trimming, row lists, clamping, hidden parts, and a round trip
 * through compact JSON.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "remote/RemoteState.h"

using namespace kestra;

namespace {

// Colours are written as 0xBBGGRR, with red in the low byte. Up Next rows 0, 1, 2 and 4 are
// filled, so row 3 is an empty gap and every row after 4 is empty.
DisplayContent sample() {
  DisplayContent c;
  c.title = display_content::kTitle;
  c.heading = "Now Playing:";
  c.fromHeading = "  From:";
  c.bigText = "Hambo";
  c.fromText = "Sweden";
  c.duration = "3:05";
  c.previous[0] = {"Lesnoto", 0x8080FF, "Macedonia", false};
  c.previous[1] = {"<img src=x onerror=alert(1)>", 0xFFFFFF, "", false};
  c.upNext[0] = {display_content::kTeachingMarker, DisplayContent::kCyan, "", true};
  c.upNext[1] = {"Alunelul", 0x00FF00, "Romania", false};
  c.upNext[2] = {display_content::kPrepareMarker, DisplayContent::kCyan, "", true};
  c.upNext[4] = {"Cimpoi", 0x123456, "Romania", false};  // row 3 empty, row 5 empty
  c.key = {{"Couple", 0xC0C0FF, true}, {"Line", 0x400000, false}};
  return c;
}

// Player values for a dance a quarter of the way through: 46 seconds of a 3:05 total.
remote_state::PlayerState playing() {
  remote_state::PlayerState p;
  p.clock = "8:05pm";
  p.progress = 0.25;
  p.status = "Playing";
  p.tempo = "-4.2";
  p.elapsed = "0:46";
  p.total = "3:05";
  return p;
}

}  // namespace

TEST(RemoteState, CarriesWhatTheDisplayShows) {
  const QJsonObject s = remote_state::state(sample(), playing());
  EXPECT_EQ(s["type"].toString(), "state");
  EXPECT_EQ(s["heading"].toString(), "Now Playing:");
  EXPECT_EQ(s["bigText"].toString(), "Hambo");
  EXPECT_FALSE(s["message"].toBool());
  // The two leading spaces of "  From:" are trimmed away in the output.
  EXPECT_EQ(s["fromHeading"].toString(), "From:");
  EXPECT_EQ(s["fromText"].toString(), "Sweden");
  EXPECT_EQ(s["duration"].toString(), "3:05");
  EXPECT_EQ(s["clock"].toString(), "8:05pm");
  EXPECT_DOUBLE_EQ(s["progress"].toDouble(), 0.25);
  EXPECT_EQ(s["status"].toString(), "Playing");
  EXPECT_EQ(s["tempo"].toString(), "-4.2");

  // Previously: colours from 0xBBGGRR; the text goes as it is (the page
  // puts it in a text node).
  const QJsonArray previous = s["previous"].toArray();
  ASSERT_EQ(previous.size(), 2);
  // For 0x8080FF the low byte FF is red and both higher bytes are 80, which gives "#FF8080".
  EXPECT_EQ(previous[0]["color"].toString(), "#FF8080");
  EXPECT_EQ(previous[0]["column"].toString(), "Macedonia");
  EXPECT_EQ(previous[1]["text"].toString(), "<img src=x onerror=alert(1)>");

  // Up Next: markers named, an empty row inside kept, trailing ones dropped.
  const QJsonArray next = s["upNext"].toArray();
  // Five rows come out: index 3 stays because index 4 (Cimpoi) follows it, and the empty rows
  // after index 4 are dropped.
  ASSERT_EQ(next.size(), 5);
  EXPECT_EQ(next[0]["marker"].toString(), "teaching");
  EXPECT_EQ(next[0]["color"].toString(), "#00FFFF");
  EXPECT_TRUE(next[0]["overlay"].toBool());
  EXPECT_EQ(next[1]["marker"].toString(), "");
  EXPECT_EQ(next[1]["color"].toString(), "#00FF00");
  EXPECT_EQ(next[2]["marker"].toString(), "prepare");
  EXPECT_EQ(next[3]["text"].toString(), "");
  // Cimpoi's 0x123456 has its bytes reversed into CSS order: 56 red, 34 green, 12 blue.
  EXPECT_EQ(next[4]["color"].toString(), "#563412");

  const QJsonArray key = s["key"].toArray();
  ASSERT_EQ(key.size(), 2);
  EXPECT_EQ(key[0]["caption"].toString(), "Couple");
  EXPECT_EQ(key[0]["color"].toString(), "#FFC0C0");
  EXPECT_TRUE(key[0]["darkText"].toBool());
  EXPECT_FALSE(key[1]["darkText"].toBool());

  // The markup survives the trip as text, escaped only as JSON escapes it.
  const QByteArray wire = QJsonDocument(s).toJson(QJsonDocument::Compact);
  // Comparing the parsed object with the original shows the markup text came through unchanged.
  EXPECT_EQ(QJsonDocument::fromJson(wire).object(), s);
}

TEST(RemoteState, MessageHiddenClockAndHiddenKey) {
  DisplayContent c = sample();
  c.heading.clear();
  c.bigText = "Break: 10 minutes";
  c.keyHidden = true;  // coloured by difficulty
  remote_state::PlayerState p = playing();
  p.message = true;
  p.showClock = false;
  p.progress = 1.7;  // never beyond the bar
  const QJsonObject s = remote_state::state(c, p);
  EXPECT_TRUE(s["message"].toBool());
  // With message set, both headings come out empty, and the message text travels in bigText.
  EXPECT_EQ(s["heading"].toString(), "");
  EXPECT_EQ(s["fromHeading"].toString(), "");
  EXPECT_EQ(s["bigText"].toString(), "Break: 10 minutes");
  EXPECT_EQ(s["clock"].toString(), "");
  EXPECT_FALSE(s["showClock"].toBool());
  EXPECT_FALSE(s["showLegend"].toBool());
  EXPECT_TRUE(s["key"].toArray().isEmpty());
  // Progress is clamped, so 1.7 arrives as 1.0.
  EXPECT_DOUBLE_EQ(s["progress"].toDouble(), 1.0);

  p.showLegend = false;
  c.keyHidden = false;
  // Either keyHidden or a cleared showLegend is enough to empty the key list.
  EXPECT_TRUE(remote_state::state(c, p)["key"].toArray().isEmpty());
}

TEST(RemoteState, TickIsTheMovingPartsOnly) {
  const QJsonObject s = remote_state::state(sample(), playing());
  const QJsonObject t = remote_state::tick(s);
  // QJsonObject keeps its keys sorted, so this list is alphabetical and not in insertion order.
  EXPECT_EQ(t.keys(), QStringList({"clock", "elapsed", "progress", "status", "total", "type"}));
  EXPECT_EQ(t["type"].toString(), "tick");
  remote_state::PlayerState later = playing();
  later.progress = 0.3;
  later.clock = "8:06pm";
  later.elapsed = "0:47";
  // Only tick fields changed here, so the rest must compare equal. A new bigText or a status
  // change must make the rest differ.
  EXPECT_EQ(remote_state::withoutTick(remote_state::state(sample(), later)), remote_state::withoutTick(s));
  DisplayContent next = sample();
  next.bigText = "Lesnoto";
  EXPECT_NE(remote_state::withoutTick(remote_state::state(next, playing())), remote_state::withoutTick(s));
  remote_state::PlayerState paused = playing();
  paused.status = "Paused";
  EXPECT_NE(remote_state::withoutTick(remote_state::state(sample(), paused)), remote_state::withoutTick(s));
}

TEST(RemoteState, CssColours) {
  // Black and white read the same either way round, so only the last two lines really test the
  // byte swap.
  EXPECT_EQ(remote_state::cssColor(0x000000), "#000000");
  EXPECT_EQ(remote_state::cssColor(0xFFFFFF), "#FFFFFF");
  EXPECT_EQ(remote_state::cssColor(0x0000FF), "#FF0000");  // red is the low byte
  EXPECT_EQ(remote_state::cssColor(0xFF0000), "#0000FF");
}
