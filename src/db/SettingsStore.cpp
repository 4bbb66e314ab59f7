/*
 * Loads and saves the player's settings file, turning each failure into a user message and, at
 * start-up, into one attempt to restore from the backup file. readAtStart checks existence, size
 * and garbage content, rewrites files split only by line feeds, parses the 36 fixed lines strictly
 * and the region lines leniently, then applies the size, position and wheel-amount rules. Any
 * failure goes to recover, whose Recovery state the caller carries across the restart it asks for.
 * readForSetup and saveSessionSettings parse leniently into existing values, and both save paths
 * go through write, which first tries two lines on a test file.
 */
#include "db/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "db/SettingsCodec.h"

namespace kestra {
namespace {

const QString kDebug = QStringLiteral("Tell KestraPlayer developers Debug number ");
const QString kTwoBreaks = QStringLiteral("\n\n");
const QString kGarbageRemember = QStringLiteral(
    "Contents of Ini file are garbage!  Do you remember doing anything unusual in the Player?? ");
const QString kStartAnyway = QStringLiteral(
    "   Program will start anyway.  Select 'Setup Screen' from the 'Options' menu to create one");
const QString kCouldNotSave = QStringLiteral(
    "Could not save .ini file. File locked, read only or another program is accessing the file");

// Val() of the old runtime: the number at the start of the text, 0 if none.
long long leadingInteger(const QString& text) {
  // Whitespace at both ends is dropped first, so " -42x" gives -42; a lone sign or text with no
  // leading digit gives 0.
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  long long value = 0;
  // Only ASCII digits count. The loop stops once the value passes one billion, e.g. "12345678901"
  // stops after ten digits at 1234567890.
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
    value = value * 10 + (t[i].unicode() - '0');
    if (value > 1'000'000'000) break;
  }
  return negative ? -value : value;
}

}  // namespace

SettingsStore::SettingsStore(QString dataDir, Dialogs& dialogs)
    : m_dir(std::move(dataDir)), m_dialogs(dialogs) {}

QString SettingsStore::path() const { return QDir(m_dir).filePath(kFileName); }
QString SettingsStore::backupPath() const { return QDir(m_dir).filePath(kBackupName); }

// Returns true only for a negative leading number, leaving the text untouched and amount at 10.
// Otherwise the number is clamped to 2..999 and the text rewritten as that number, e.g. "abc"
// gives 0 and then 2, and "5000" gives 999.
bool SettingsStore::normaliseWheelAmount(QString& text, int& amount) {
  const long long value = leadingInteger(text);
  if (value < 0) {
    amount = 10;
    return true;
  }
  amount = static_cast<int>(std::min<long long>(value, 999));
  if (amount < 2) amount = 2;
  text = QString::number(amount);
  return false;
}

// A height or width that is positive but below its minimum resets both to 8000 by 10000; a zero
// size takes 11000 or 15000 instead. E.g. height 500 with width 0 becomes 8000 by 10000, while
// height 0 with width 0 becomes 11000 by 15000.
void SettingsStore::applySanityRules(Settings& s) {
  if ((s.displayHeight > 0 && s.displayHeight < 8000) ||
      (s.displayWidth > 0 && s.displayWidth < 10000)) {
    s.displayHeight = 8000;
    s.displayWidth = 10000;
  }
  if (s.displayHeight == 0) s.displayHeight = 11000;
  if (s.displayWidth == 0) s.displayWidth = 15000;
  // Positions more than 1,500,000 from zero in either direction go back to 0.
  if (std::abs(static_cast<long long>(s.displayLeft)) > 1'500'000) s.displayLeft = 0;
  if (std::abs(static_cast<long long>(s.displayTop)) > 1'500'000) s.displayTop = 0;
}

// Missing both files counts as a first run with fresh settings and no message. Every other failure
// passes to recover, with messageShown telling it whether a message was already given so that its
// backup notice is not added.
SettingsStore::StartResult SettingsStore::readAtStart(Recovery& recovery, const QDateTime& now) {
  const QFileInfo file(path());
  const bool backupExists = QFileInfo::exists(backupPath());
  if (!file.exists() && !backupExists) return {Outcome::FirstRun, Settings::fresh(), false};

  bool messageShown = false;
  if (!file.exists()) {
    m_dialogs.inform(QStringLiteral(
        "Ini file does not exist.  Will try looking for backup (kestra_player_bu.ini)"));
    return recover(recovery, now, true);
  }
  if (file.size() == 0) {
    m_dialogs.inform(
        QStringLiteral("Ini file is not usable: 0-length.  ") +
        QStringLiteral("Find a backup of the ini file (kestra_player_bu.ini) and copy it to "
                       "kestra_player.ini or ") +
        QStringLiteral("get a fresh ini file from the distribution package.  ") + kTwoBreaks +
        QStringLiteral("Do you remember doing anything unusual in the Player before shutting "
                       "down last time??  ") +
        kDebug + QStringLiteral("1b"));
    return recover(recovery, now, true);
  }
  // A garbage file is only warned about here; reading still goes on.
  if (textfile::isGarbageFile(path())) {
    m_dialogs.inform(QStringLiteral("Contents of Ini file are garbage!  Do you remember doing "
                                    "anything unusual in the Player before shutting down last "
                                    "time??  ") +
                     kDebug + QStringLiteral("2"));
    messageShown = true;
  }

  auto lines = textfile::readLines(path());
  if (!lines) return recover(recovery, now, messageShown);
  // A file split only by line feeds is re-split and written back before any parsing, so the next
  // read finds it already split.
  if (textfile::usesBareLineFeeds(*lines)) {
    *lines = textfile::splitAtLineFeeds(*lines);
    textfile::writeLines(path(), *lines);
  }
  // Fewer than 36 lines, or any of the first 36 that fails to parse, sends the whole start to
  // recover, and the values parsed so far are dropped.
  if (lines->size() < settings_codec::kFixedLines) return recover(recovery, now, messageShown);

  StartResult result{Outcome::Loaded, Settings::fresh(), false};
  for (int n = 1; n <= settings_codec::kFixedLines; ++n) {
    if (!settings_codec::parseLine(n, lines->at(n - 1), result.settings))
      return recover(recovery, now, messageShown);
  }
  // The region lines are optional; a file may end after line 36.
  const int last = std::min<int>(static_cast<int>(lines->size()), settings_codec::kAllLines);
  // Failures here are ignored; a bad region line keeps its fresh value.
  for (int n = settings_codec::kFixedLines + 1; n <= last; ++n)
    settings_codec::parseLine(n, lines->at(n - 1), result.settings);

  applySanityRules(result.settings);
  int amount = 0;
  // Only at start-up does a negative wheel amount have an effect, through the result's flag and
  // this message; the other callers discard the return value.
  result.skipWheelHook = normaliseWheelAmount(result.settings.wheelScrollAmount, amount);
  if (result.skipWheelHook) {
    m_dialogs.inform(
        QStringLiteral("Easter egg for developers to skip over mousewheel hook is in effect") +
        QStringLiteral("\n") + QStringLiteral("Changes take effect only after program re-start"));
  }
  return result;
}

SettingsStore::StartResult SettingsStore::recover(Recovery& recovery, const QDateTime& now,
                                                  bool messageShown) {
  // With no earlier attempt lastAttempt is empty, so tooSoon is false.
  const bool tooSoon = recovery.lastAttempt && recovery.lastAttempt->secsTo(now) < 40;
  if (!recovery.attempted && !tooSoon) {
    recovery.attempted = true;
    recovery.lastAttempt = now;
    // The unusable file is moved to the _bad name, replacing any earlier one, so that the backup
    // copy can take its place.
    const QString bad = QDir(m_dir).filePath(kBadName);
    if (QFileInfo::exists(path())) {
      QFile::remove(bad);
      QFile::rename(path(), bad);
    }
    // A successful copy asks the caller to restart. retryingWithBackup stays set in Recovery, so a
    // failure on the restarted read reports a problem with the backup rather than a missing file.
    if (QFileInfo::exists(backupPath()) && textfile::copyFile(backupPath(), path())) {
      if (!messageShown)
        m_dialogs.inform(QStringLiteral("Ini file was unusable.  Starting over with backup copy"));
      recovery.retryingWithBackup = true;
      return {Outcome::Restart, Settings::fresh(), false};
    }
  }
  // Reached when the backup was already tried, tried within 40 seconds, absent, or could not be
  // copied.
  m_dialogs.inform((recovery.retryingWithBackup
                        ? QStringLiteral("Problem with backup kestra_player.ini file.")
                        : QStringLiteral("Cannot find kestra_player.ini file.")) +
                   kStartAnyway);
  return {Outcome::Unusable, Settings::fresh(), false};
}

// Parses every line up to 52 leniently, never rewrites the file and shows no message. A missing or
// unreadable file leaves settings as passed in.
void SettingsStore::readForSetup(Settings& settings) const {
  const auto lines = textfile::readLines(path());
  if (!lines) return;
  const QStringList cut =
      textfile::usesBareLineFeeds(*lines) ? textfile::splitAtLineFeeds(*lines) : *lines;
  const int last = std::min<int>(static_cast<int>(cut.size()), settings_codec::kAllLines);
  for (int n = 1; n <= last; ++n) settings_codec::parseLine(n, cut.at(n - 1), settings);
  applySanityRules(settings);
  int amount = 0;
  // The return value is dropped, so a negative amount leaves the text as it was.
  normaliseWheelAmount(settings.wheelScrollAmount, amount);
}

// The session flag picks the format mode, the debug numbers and the wording of the save-failure
// message.
bool SettingsStore::write(const Settings& settings, bool session) {
  const QStringList lines = settings_codec::format(
      settings, session ? settings_codec::WriteMode::Session : settings_codec::WriteMode::Full);
  const QString test = QDir(m_dir).filePath(kTestName);
  // If the test file cannot be written, the check is skipped and the real write still goes ahead.
  // If it reads as garbage, the real file is not touched.
  if (textfile::writeLines(test, lines.mid(0, 2)) && textfile::isGarbageFile(test)) {
    m_dialogs.inform(QStringLiteral("Ini file contents would be garbage!  Do you remember doing "
                                    "anything unusual in the Player??  ") +
                     kDebug + (session ? QStringLiteral("3") : QStringLiteral("1")));
    QFile::remove(test);
    return false;
  }
  QFile::remove(test);

  if (!textfile::writeLines(path(), lines)) {
    m_dialogs.inform(session ? kCouldNotSave
                             : kCouldNotSave + QStringLiteral(". ") + kTwoBreaks +
                                   QStringLiteral("Please fix the problem. If you hit OK and then "
                                                  "exit the setup screen, all changes will be "
                                                  "discarded"));
    return false;
  }
  // A garbage result after a successful write is reported but still returns true.
  if (textfile::isGarbageFile(path())) {
    m_dialogs.inform(
        QStringLiteral("Contents of Ini file are garbage!  What exact steps did you just do??  ") +
        kDebug + (session ? QStringLiteral("11") : QStringLiteral("10")));
  }
  return true;
}

bool SettingsStore::writeAll(const Settings& settings) { return write(settings, false); }

void SettingsStore::warnIfGarbageForSetup(const QString& debugNumber) {
  if (textfile::isGarbageFile(path())) m_dialogs.inform(kGarbageRemember + kDebug + debugNumber);
}

// Starts from the memory values, overlays whatever the first 36 file lines hold, then copies the
// session's display and window fields back from memory, so lines that only the setup screen edits
// keep the file's values.
bool SettingsStore::saveSessionSettings(Settings& memory, int currentRepertoireMask,
                                        bool usableFileAtStart) {
  if (usableFileAtStart && textfile::isGarbageFile(path()))
    m_dialogs.inform(kGarbageRemember + kDebug + QStringLiteral("6"));

  // What the file holds; a line that cannot be read keeps the memory's value.
  Settings fromFile = memory;
  // Only the fixed lines are read; the region lines are taken from memory below.
  if (const auto lines = textfile::readLines(path())) {
    const int last = std::min<int>(static_cast<int>(lines->size()), settings_codec::kFixedLines);
    for (int n = 1; n <= last; ++n) settings_codec::parseLine(n, lines->at(n - 1), fromFile);
  }

  Settings out = fromFile;
  // A -1 in the file turns remembering off and is kept; any other value is replaced by the current
  // repertoire mask.
  if (fromFile.rememberedRepertoire != -1) out.rememberedRepertoire = currentRepertoireMask;
  out.displayLeft = memory.displayLeft;
  out.displayTop = memory.displayTop;
  out.displayFlags = memory.displayFlags;
  out.displayHeight = memory.displayHeight;
  out.displayWidth = memory.displayWidth;
  out.substringSearch = memory.substringSearch;
  out.colorMode = memory.colorMode;
  out.displayWindowState = memory.displayWindowState;
  out.reserved35 = memory.reserved35;
  out.screenSaverMode = memory.screenSaverMode;
  out.doTradPopups = memory.doTradPopups;
  out.showDanceDuration = memory.showDanceDuration;
  out.doPathTooltips = memory.doPathTooltips;
  out.wheelScrollAmount = memory.wheelScrollAmount;
  out.displayCenterRatio = memory.displayCenterRatio;
  out.countriesForPrevious = memory.countriesForPrevious;
  out.displayCustomize = memory.displayCustomize;
  out.displayReserved = memory.displayReserved;
  out.hideLegend = memory.hideLegend;
  out.highContrast = memory.highContrast;
  out.hideClock = memory.hideClock;
  out.dontUseDatabase2 = memory.dontUseDatabase2;
  out.countryRegions = memory.countryRegions;

  // Reading the file puts its values back for these, as it always has.
  memory.initialMusicPath = fromFile.initialMusicPath;
  memory.pauseBetweenDances = fromFile.pauseBetweenDances;
  memory.cdDrive = fromFile.cdDrive;
  memory.autoRecordTeaching = fromFile.autoRecordTeaching;
  memory.recentlyTaughtWeeks = fromFile.recentlyTaughtWeeks;

  return write(out, true);
}

}  // namespace kestra
