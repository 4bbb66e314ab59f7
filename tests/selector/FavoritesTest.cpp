/*
 * Checks Favorites, which keeps one sorted text file per programmer under a favorites folder.
 * Dropped dances join that file; the penguin button either switches a favorites mode on the
 * Selector's filter or opens a remove list. The bubble text, its timer and the border show the
 * mode. In favorites mode every applyFilters limits the found dances to the current programmer's
 * file, then applies the other filters. The Rig opens a six-dance table and names the programmers
 * Ann and Boris.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/Session.h"
#include "core/TextFile.h"
#include "selector/Favorites.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// The dances differ in type, country, choreographer case and preferred flag, so each filter case
// has something to separate.
struct Rig : SessionRig {
  Rig() {
    QStringList lines;
    const struct {
      const char* name;
      int type;
      const char* country;
      const char* choreographer;
      // Only Bavno Oro is preferred, which the final check of the favorites-off case relies on.
      int preferred;
    } dances[] = {
        {"Ajde Jano", 1, "Serbia", "Traditional", 0},     {"alunelul", 2, "Romania", "Traditional", 0},
        {"Bavno Oro", 1, "Macedonia", "Pece", 1},         {"Hambo", 3, "Sweden", "traditional", 0},
        {"Pravo Horo", 1, "Bulgaria", "Traditional", 0},  {"Zorba", 1, "Greece", "", 0},
    };
    for (const auto& d : dances) {
      DanceRecord r = dance(d.name);
      r.danceType = static_cast<std::uint8_t>(d.type);
      r.country = d.country;
      r.choreographer = d.choreographer;
      r.preferred = static_cast<std::uint8_t>(d.preferred);
      lines << lineOf(r);
    }
    openWith(lines);
    // Programmer 0, Ann, is the current one, so her file is the one that is read and written by
    // default.
    session.settings().programmerNames[0] = "Ann";
    session.settings().programmerNames[1] = "Boris";
  }
  Favorites& fav() { return session.favorites(); }
  Selector& sel() { return session.selector(); }
  // Turns the Selector's found indexes into display names, keeping the Selector's order.
  QStringList found() {
    QStringList out;
    for (int i : sel().found()) out << session.database().at(i).displayName;
    return out;
  }
  // Writes a favorites file directly, as another session might have left it.
  void writeFavorites(const QString& programmer, const QStringList& lines) {
    QDir(dir.path()).mkpath("favorites");
    textfile::writeLines(dir.file("favorites/" + programmer + ".txt"), lines);
  }
  // Only the source and the text vary; the other payload fields are fixed.
  DragPayload drop(const QString& text, DragPayload::Source source = DragPayload::Source::Selector) {
    return {source, 0, text, 0, false};
  }
};

}  // namespace

TEST(Favorites, AddingKeepsTheFileSortedAndEatsEachDanceOnce) {
  Rig rig;
  // Drops from the Selector, Holder and Program lists are accepted. The bubble reports the add and
  // hides after 5000 ms.
  EXPECT_EQ(rig.fav().addDropped(rig.drop("Pravo Horo")), Favorites::AddResult::Added);
  EXPECT_EQ(rig.fav().addDropped(rig.drop("alunelul", DragPayload::Source::Holder)),
            Favorites::AddResult::Added);
  EXPECT_EQ(rig.fav().bubbleText(), "I am a king penguin.  I like to eat small fish but your dance was tasty");
  EXPECT_TRUE(rig.fav().bubbleShown());
  EXPECT_EQ(rig.fav().bubbleTimer().interval(), 5000);
  EXPECT_EQ(rig.fav().addDropped(rig.drop("Ajde Jano", DragPayload::Source::Program)),
            Favorites::AddResult::Added);
  // A dance already in the file gives AlreadyThere, whatever the source, and a different bubble
  // line.
  EXPECT_EQ(rig.fav().addDropped(rig.drop("alunelul", DragPayload::Source::Tabular)),
            Favorites::AddResult::AlreadyThere);
  EXPECT_EQ(rig.fav().bubbleText(), " Sorry, I only eat fresh fish.");
  // Alphabetical without regard to case, CR LF, one line each.
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Ajde Jano\r\nalunelul\r\nPravo Horo\r\n");
  // The timer handler hides the bubble.
  rig.fav().onBubbleTimer();
  EXPECT_FALSE(rig.fav().bubbleShown());
}

TEST(Favorites, OnlyDancesOfTheTableBecomeFavorites) {
  Rig rig;
  using S = DragPayload::Source;
  // Markers, CD tracks, names carrying a "Bad File" or dotted suffix, unknown names, star lines,
  // and drops from the Playlist or Other sources are all ignored.
  const std::vector<DragPayload> drops = {
      rig.drop("STOP", S::Program),        rig.drop("SHOW:Break", S::Program),
      rig.drop("TEASER", S::Holder),       rig.drop("cd track 3", S::Program),
      rig.drop("Hambo  ----Bad File", S::Program), rig.drop("Hambo     .", S::Program),
      rig.drop("Nowhere Dance"),           rig.drop("    * * * * * * *", S::Holder),
      rig.drop("Hambo", S::Playlist),      rig.drop("Hambo", S::Other),
  };
  for (const DragPayload& p : drops)
    EXPECT_EQ(rig.fav().addDropped(p), Favorites::AddResult::Ignored) << p.text.toStdString();
  // Ignored drops neither create the file nor show a dialog.
  EXPECT_FALSE(rig.dir.exists("favorites/Ann.txt"));
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST(Favorites, AProgrammerNameNeverLeavesTheFavoritesFolder) {
  Rig rig;
  // Empty or blank names, "." and "..", either slash, and a tab all give an empty path.
  for (const QString& name : {QString(), QString("   "), QString(".."), QString("."), QString("../Ann"),
                              QString("a/b"), QString("..\\x"), QString("Tab\tName")})
    EXPECT_TRUE(rig.fav().pathFor(name).isEmpty()) << name.toStdString();
  // Other punctuation, and ".." inside a longer name, are allowed.
  EXPECT_EQ(rig.fav().pathFor("Rock & Roll"), rig.dir.file("favorites/Rock & Roll.txt"));
  EXPECT_EQ(rig.fav().pathFor("Ann..Lee"), rig.dir.file("favorites/Ann..Lee.txt"));

  // With a name that pathFor refuses, the add fails. The dialog still names the joined path, and
  // nothing is written outside the folder.
  rig.session.setProgrammer("../../escape");
  EXPECT_EQ(rig.fav().addDropped(rig.drop("Hambo")), Favorites::AddResult::WriteFailed);
  EXPECT_EQ(rig.dialogs.lastText(),
            "Cannot write " + rig.dir.file("favorites/../../escape.txt") +
                ". File locked, read-only, or another program is accessing this file");
  EXPECT_FALSE(QFile::exists(rig.dir.file("../escape.txt")));
  EXPECT_FALSE(rig.fav().read("../../escape"));
}

TEST(Favorites, AFailedWriteLeavesTheOldFileAndSaysSo) {
  Rig rig;
  rig.writeFavorites("Ann", {"Hambo"});
  {
    // The failure is limited to this block. The old file keeps its single "Hambo" line.
    const auto failure = textfile::SimulatedWriteFailure::atSync();
    EXPECT_EQ(rig.fav().addDropped(rig.drop("Zorba")), Favorites::AddResult::WriteFailed);
  }
  EXPECT_EQ(rig.dialogs.lastText(), "Cannot write " + rig.dir.file("favorites/Ann.txt") +
                                        ". File locked, read-only, or another program is accessing "
                                        "this file");
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Hambo\r\n");
}

TEST(Favorites, FavoritesModeShowsTheFavoritesThatPassTheFiltersInAlphabeticalOrder) {
  Rig rig;
  // Out of order, with a dance the table no longer has and trailing blanks.
  rig.writeFavorites("Ann", {"Zorba  ", "Removed Dance", "Pravo Horo", "alunelul", "Ajde Jano", "Bavno Oro"});
  // typeChoice 1 is set before the mode starts, so favorites are limited to type 1.
  rig.sel().filter().typeChoice = 1;
  rig.fav().penguinPressed(true);
  EXPECT_TRUE(rig.sel().filter().favoritesOn);
  EXPECT_TRUE(rig.fav().borderShown());
  EXPECT_EQ(rig.fav().bubbleText(), "Favs are ON!\r\nClick the Penguin to turn off favorites");
  EXPECT_FALSE(rig.fav().bubbleTimer().isActive());
  // The order is alphabetical: Removed Dance is skipped, "Zorba  " matches after trimming, and
  // alunelul (type 2) is filtered out.
  EXPECT_EQ(rig.found(), QStringList({"Ajde Jano", "Bavno Oro", "Pravo Horo", "Zorba"}));

  // Every filter change shows the favorites again; "Show preferred" is not theirs.
  rig.sel().filter().preferredOnly = true;
  // preferredOnly does not apply in favorites mode, so the list is unchanged.
  rig.sel().applyFilters();
  EXPECT_EQ(rig.found(), QStringList({"Ajde Jano", "Bavno Oro", "Pravo Horo", "Zorba"}));
  // Country and choreographer follow the normal filter's rules.
  rig.sel().filter().countryText = " Balkans (Bulgaria, Macedonia)";
  rig.sel().applyFilters();
  // The Balkans entry keeps only the Bulgarian and Macedonian favorites.
  EXPECT_EQ(rig.found(), QStringList({"Bavno Oro", "Pravo Horo"}));
  rig.sel().filter().countryText = SelectorFilter::kAllCountries;
  rig.sel().filter().typeChoice = 0;
  rig.sel().filter().choreographerText = "TRADITIONAL";
  rig.sel().applyFilters();
  // Choreographer matching ignores case. alunelul returns because typeChoice is 0, and Bavno Oro
  // (Pece) and Zorba drop out.
  EXPECT_EQ(rig.found(), QStringList({"Ajde Jano", "alunelul", "Pravo Horo"}));

  // Off again: with a selection still active the bubble says so.
  rig.fav().penguinPressed(true);
  // With favorites off, the wide bubble stays up for 15000 ms. The normal filter then applies
  // preferredOnly, and Bavno Oro, the only preferred dance, fails the TRADITIONAL choreographer
  // filter, so nothing is found.
  EXPECT_FALSE(rig.sel().filter().favoritesOn);
  EXPECT_FALSE(rig.fav().borderShown());
  EXPECT_EQ(rig.fav().bubbleText(), "Favorites now OFF.  But selector is\r\nstill filtering!!  Remember to "
                                    "click Clear or Super Clear to see all your dances");
  EXPECT_TRUE(rig.fav().bubbleWide());
  EXPECT_EQ(rig.fav().bubbleTimer().interval(), 15000);
  // The normal filter again, "Show preferred" with it.
  EXPECT_TRUE(rig.found().isEmpty());
}

TEST(Favorites, AnotherProgrammersListFromTheMenuThenAFilterShowsTheCurrentOnes) {
  Rig rig;
  rig.writeFavorites("Ann", {"Hambo"});
  rig.writeFavorites("Boris", {"Zorba", "Ajde Jano"});
  // The menu lists the programmer names, and the third slot is empty.
  EXPECT_EQ(rig.fav().menuNames().mid(0, 3), QStringList({"Ann", "Boris", ""}));
  // Entry 1 shows Boris's file, though Ann stays the current programmer.
  rig.fav().menuEntry(1);
  EXPECT_TRUE(rig.sel().filter().favoritesOn);
  EXPECT_EQ(rig.found(), QStringList({"Ajde Jano", "Zorba"}));
  rig.sel().filter().energyChoice = 0;
  rig.sel().applyFilters();
  // The next applyFilters goes back to the current programmer's file, so only Ann's Hambo shows.
  EXPECT_EQ(rig.found(), QStringList({"Hambo"}));
  // Clear Major Selections ends the mode, border and bubble with it.
  rig.sel().clearMajorSelections();
  // Clearing the major selections switches the mode off, and all six dances show again.
  EXPECT_FALSE(rig.sel().filter().favoritesOn);
  EXPECT_FALSE(rig.fav().borderShown());
  EXPECT_EQ(rig.found().size(), 6);
}

TEST(Favorites, WithoutAFileTheModeStaysOffAndSaysSo) {
  Rig rig;
  // With no file for Ann, the mode stays off and a compact notice names her. The found list keeps
  // all six dances.
  rig.fav().penguinPressed(true);
  EXPECT_FALSE(rig.sel().filter().favoritesOn);
  EXPECT_FALSE(rig.fav().borderShown());
  EXPECT_FALSE(rig.fav().bubbleShown());
  EXPECT_TRUE(rig.session.notices().isVisible());
  EXPECT_TRUE(rig.session.notices().isCompact());
  EXPECT_EQ(rig.session.notices().text(), "Programmer (Ann) has no favorites yet");
  EXPECT_EQ(rig.found().size(), 6);
}

TEST(Favorites, AGuestWithAnEmptyFirstNameGetsTheGuestListNotTheWholeDatabase) {
  Rig rig;
  // With the first name empty, the Guest programmer's own file is used, and the mode does not fall
  // back to every dance.
  rig.session.settings().programmerNames[0].clear();
  rig.session.setProgrammer("Guest");
  EXPECT_EQ(rig.fav().menuNames().first(), "Guest");
  rig.writeFavorites("Guest", {"Hambo"});
  rig.fav().penguinPressed(true);
  ASSERT_TRUE(rig.sel().filter().favoritesOn);
  EXPECT_EQ(rig.found(), QStringList({"Hambo"}));
  rig.sel().filter().typeChoice = 1;
  rig.sel().applyFilters();
  // Hambo is type 3, so typeChoice 1 leaves nothing.
  EXPECT_TRUE(rig.found().isEmpty());
}

TEST(Favorites, TheRemoveListTakesAwayAndSaves) {
  Rig rig;
  rig.writeFavorites("Ann", {"Zorba", "Hambo", "Ajde Jano"});
  // Passing false opens the remove frame with the sorted file contents, not the mode.
  rig.fav().penguinPressed(false);
  ASSERT_TRUE(rig.fav().removeFrameOpen());
  EXPECT_EQ(rig.fav().removeCaption(), "Ann's Favorites");
  EXPECT_EQ(rig.fav().removeList(), QStringList({"Ajde Jano", "Hambo", "Zorba"}));
  // Removes index 1 (Hambo) from the list only; the file changes on save.
  rig.fav().removeSelected(1);
  // A dance dropped on the open list joins it (and the file).
  rig.fav().addDropped(rig.drop("Bavno Oro"));
  // A drop while the frame is open joins the sorted list as well as the file.
  EXPECT_EQ(rig.fav().removeList(), QStringList({"Ajde Jano", "Bavno Oro", "Zorba"}));
  // Saving writes the list and closes the frame.
  rig.fav().saveRemoveList();
  EXPECT_FALSE(rig.fav().removeFrameOpen());
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Ajde Jano\r\nBavno Oro\r\nZorba\r\n");
  // "Exit; No Save" keeps the file.
  rig.fav().penguinPressed(false);
  // Closing without saving throws away this removal, so the file keeps all three dances.
  rig.fav().removeSelected(0);
  rig.fav().closeRemoveFrame();
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Ajde Jano\r\nBavno Oro\r\nZorba\r\n");
}
