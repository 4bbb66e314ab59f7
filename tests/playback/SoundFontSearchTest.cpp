/*
 * Checks how MidiSource::findSoundFont picks a soundfont when given the program's bin folder. Each
 * candidate folder is tried inside its own TempDir prefix, so only one font exists per run. The
 * search may climb from bin to the prefix's share folders. soundFontFolders exposes the ordered
 * list the search walks, ending in system folders.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "playback/engine/MidiSource.h"
#include "support/TempDir.h"

using kestra::audio::MidiSource;
using kestra::test::TempDir;

namespace {

// A soundfont shipped beside the program or under its install prefix wins over
// the system's, so an installed or unpacked player uses the one it came with.
TEST(SoundFontSearch, TheProgramsOwnFoldersComeBeforeTheSystems) {
  // Paths are relative to the prefix, while the search is given prefix/bin, so the share entries
  // are reached through bin's parent.
  const char* places[] = {"bin/soundfonts", "share/kestra-player/soundfonts", "share/sounds/sf2",
                          "share/soundfonts"};
  for (const char* place : places) {
    // Tags any failure with the folder being tried, because the loop body is otherwise identical
    // for all four.
    SCOPED_TRACE(place);
    TempDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QString::fromLatin1(place)));
    const QString font = prefix.file(QString::fromLatin1(place) + QStringLiteral("/TimGM6mb.sf2"));
    prefix.write(QString::fromLatin1(place) + QStringLiteral("/TimGM6mb.sf2"), "RIFF");
    EXPECT_EQ(MidiSource::findSoundFont(prefix.file(QStringLiteral("bin"))), font);
  }
}

TEST(SoundFontSearch, APrefixWithoutASoundfontFallsBackToTheSystemsFolders) {
  TempDir prefix;
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
  const QString bin = prefix.file(QStringLiteral("bin"));
  // Comparing against a search with an empty path makes the result independent of which system
  // fonts this machine has.
  EXPECT_EQ(MidiSource::findSoundFont(bin), MidiSource::findSoundFont(QString()));
  const QStringList folders = MidiSource::soundFontFolders(bin);
  EXPECT_EQ(folders.first(), QDir(bin).filePath(QStringLiteral("soundfonts")));
  EXPECT_TRUE(folders.contains(QStringLiteral("/usr/share/sounds/sf2")));
}

}  // namespace
