/*
 * Backs the setup screen. open copies the session's settings into a working copy (m_values) and
 * into a snapshot (m_atOpening), then overlays what the settings file holds. The edit methods each
 * check one field's text and write most of those values into both the working copy and the live
 * session settings, so they act at once. save runs its checks in order, writes the file through
 * the SettingsStore, and only then hands the values to the session. abandon and quitWithoutSaving
 * put the immediately acting values back from the snapshot. refusal and pathRefusal screen typed
 * text against what the settings file can store.
 */
#include "app/SetupForm.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"
#include "db/SettingsStore.h"
#include "playback/CdDrive.h"

namespace kestra {
namespace {

// Indices into the per-database arrays: Database 1 is the International file and Database 2 the
// Israeli one, as nicknameChecks pairs them.
constexpr std::size_t kDb1 = 0;
constexpr std::size_t kDb2 = 1;
// These characters are turned into hyphens in programmer names at opening, and refused while the
// programmer types.
const QString kProgrammerIllegal = QStringLiteral("\"\\/|:<>*?");

// A value made only of whitespace counts as blank.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The values the screen edits, from `from` into `to`; the rest of `to`
// (the display's place and size, the region lines ...) stays as it is.
void copyEditedValues(const Settings& from, Settings& to) {
  to.repertoireCaptions = from.repertoireCaptions;
  to.databaseNicknames = from.databaseNicknames;
  to.styleCaptions = from.styleCaptions;
  to.showCountryNotChoreographer = from.showCountryNotChoreographer;
  to.initialMusicPath = from.initialMusicPath;
  to.pauseBetweenDances = from.pauseBetweenDances;
  to.playedTodayPath = from.playedTodayPath;
  to.cdDrive = from.cdDrive;
  to.typeCaptions = from.typeCaptions;
  to.duplicateWarning = from.duplicateWarning;
  to.typeColors = from.typeColors;
  to.programmerNames = from.programmerNames;
  to.teaserPlaySeconds = from.teaserPlaySeconds;
  to.teaserHoldoffSeconds = from.teaserHoldoffSeconds;
  to.rememberedRepertoire = from.rememberedRepertoire;
  to.autoRecordTeaching = from.autoRecordTeaching;
  to.yearSliderRange = from.yearSliderRange;
  to.recentlyTaughtWeeks = from.recentlyTaughtWeeks;
  to.dragIcon = from.dragIcon;
  // Only the complexity bit is taken from `from`; the other display flags stay as `to` has them.
  to.displayFlags = (to.displayFlags & ~Settings::kDisplayShowsComplexity) |
                    (from.displayFlags & Settings::kDisplayShowsComplexity);
  to.colorMode = from.colorMode;
  to.panelBackColor = from.panelBackColor;
  to.screenSaverMode = from.screenSaverMode;
  to.doTradPopups = from.doTradPopups;
  to.showDanceDuration = from.showDanceDuration;
  to.doPathTooltips = from.doPathTooltips;
  to.wheelScrollAmount = from.wheelScrollAmount;
  to.countriesForPrevious = from.countriesForPrevious;
  to.hideLegend = from.hideLegend;
  to.highContrast = from.highContrast;
  to.hideClock = from.hideClock;
  to.dontUseDatabase2 = from.dontUseDatabase2;
}

// The values whose edits act at once, which leaving without saving puts back.
void copyImmediateValues(const Settings& from, Settings& to) {
  // These are the fields the edit methods also write into the session's settings; everything else
  // in the form waits for save.
  to.pauseBetweenDances = from.pauseBetweenDances;
  to.teaserPlaySeconds = from.teaserPlaySeconds;
  to.teaserHoldoffSeconds = from.teaserHoldoffSeconds;
  to.recentlyTaughtWeeks = from.recentlyTaughtWeeks;
  to.wheelScrollAmount = from.wheelScrollAmount;
  to.duplicateWarning = from.duplicateWarning;
  to.colorMode = from.colorMode;
  to.displayFlags = (to.displayFlags & ~Settings::kDisplayShowsComplexity) |
                    (from.displayFlags & Settings::kDisplayShowsComplexity);
  to.showDanceDuration = from.showDanceDuration;
  to.hideLegend = from.hideLegend;
  to.highContrast = from.highContrast;
  to.hideClock = from.hideClock;
  to.countriesForPrevious = from.countriesForPrevious;
  to.dragIcon = from.dragIcon;
}

// Eight type colours that read well on the light grey panels, for a screen
// that starts without a settings file.
constexpr std::array<int, 8> kFirstRunTypeColors = {0x8080FF, 0x80FF80, 0xFF8080, 0x80FFFF,
                                                    0xFF80FF, 0xFFFF80, 0x4080C0, 0xC08040};

// colorMode holds one bit per database: 2 for International, 1 for any other.
int colorBit(DatabaseId db) { return db == DatabaseId::International ? 2 : 1; }

}  // namespace

SetupForm::SetupForm(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

bool SetupForm::databaseFileHasData(DatabaseId db) const {
  const QFileInfo info(m_session.dataPath(database_id::fileName(db)));
  // An empty file counts the same as a missing one.
  return info.exists() && info.size() > 0;
}

void SetupForm::open(Opening how) {
  m_opening = how;
  SettingsStore& store = m_session.settingsStore();
  store.warnIfGarbageForSetup(QStringLiteral("4"));
  // Taken once at opening; colorsTooCloseMessage and save's caption check use this value, while
  // the other checks look at the file again.
  m_haveIsrDb = databaseFileHasData(DatabaseId::Israeli);
  // Decides whether file values overlay the form, and whether a save writes the first settings
  // file.
  m_fileExisted = QFileInfo::exists(store.path());
  if (m_fileExisted) store.warnIfGarbageForSetup(QStringLiteral("5"));

  // The pause box text is kept as well because editPause changes the sequencer's box directly, and
  // quitWithoutSaving puts it back.
  m_atOpening = m_session.settings();
  m_atOpeningPauseBox = m_session.sequencer().view().pauseBox;
  m_values = m_atOpening;
  // readForSetup fills a copy, and only the edited values are taken from it, so the display's
  // place and the other fields the screen does not edit stay as the session has them.
  if (m_fileExisted) {
    Settings file = m_values;
    store.readForSetup(file);
    copyEditedValues(file, m_values);
  } else if (how == Opening::ByUser) {
    // The boxes' first texts, and type colours the panels do not swallow.
    if (m_values.programmerNames[0].isEmpty())
      m_values.programmerNames[0] = QStringLiteral("Guest");
    for (QString& caption : m_values.repertoireCaptions)
      if (caption.isEmpty()) caption = QStringLiteral("Unused");
    // Only colours still equal to the fresh defaults are replaced; one the session already changed
    // stays. The modulo repeats the eight if there are more types.
    for (std::size_t i = 0; i < m_values.typeColors.size(); ++i)
      if (m_values.typeColors[i] == Settings::fresh().typeColors[i])
        m_values.typeColors[i] = kFirstRunTypeColors[i % kFirstRunTypeColors.size()];
  }
  // The drive's default is offered only when no drive is set and a CdDrive is attached.
  if (m_values.cdDrive.isEmpty() && m_session.cdDrive())
    m_values.cdDrive = m_session.cdDrive()->defaultDevice();
  // This runs after the file overlay so names read from the file are repaired as well.
  repairProgrammerNames();
  m_open = true;
  Q_EMIT valuesReset();
}

// Each illegal character becomes '-', e.g. "A/B" becomes "A-B", with one message per changed name.
// Only the form's copy changes; the session and the file keep the old name until a save.
void SetupForm::repairProgrammerNames() {
  for (QString& name : m_values.programmerNames) {
    bool changed = false;
    for (QChar& c : name)
      if (kProgrammerIllegal.contains(c)) {
        c = QLatin1Char('-');
        changed = true;
      }
    if (!changed) continue;
    m_session.dialogs().inform(
        QStringLiteral("Programmer name [") + name +
        (m_opening == Opening::ByUser
             ? QStringLiteral("] contained illegal character(s) - replaced with hyphen - be sure "
                              "to save when done")
             : QStringLiteral("] contained illegal character(s) - replaced with hyphen "
                              "temporarily. Bring up setup screen and save")));
  }
}

// Only these four fields are copied from the live settings; the form's other values keep their
// edits.
void SetupForm::refreshFromSession() {
  const Settings& s = m_session.settings();
  m_values.doTradPopups = s.doTradPopups;
  m_values.doPathTooltips = s.doPathTooltips;
  m_values.showDanceDuration = s.showDanceDuration;
  m_values.countriesForPrevious = s.countriesForPrevious;
}

// Every change that acts at once reaches the windows through applySettings.
void SetupForm::applyToSession() { m_session.applySettings(); }

// Text that is not a number stores 0 but is shown as typed; values outside 0..kMaxPause are
// clamped and shown clamped, e.g. "-3" stores and shows "0". The stored text is the number's
// normal form, e.g. "2.50" becomes "2.5".
QString SetupForm::editPause(DatabaseId db, const QString& text) {
  bool ok = false;
  double value = text.toDouble(&ok);
  if (!ok) value = 0;
  QString shown = text;
  if (value > kMaxPause) {
    value = kMaxPause;
    shown = QString::number(kMaxPause);
  } else if (value < 0) {
    value = 0;
    shown = QStringLiteral("0");
  }
  const QString stored = QString::number(value);
  const auto i = static_cast<std::size_t>(database_id::index(db));
  m_values.pauseBetweenDances[i] = stored;
  m_session.settings().pauseBetweenDances[i] = stored;
  // Only the open database's countdown box follows; the other database's pause is only stored.
  if (m_session.databaseOpened() && m_session.currentDatabase() == db)
    // A pause of nothing would leave the countdown at its old length.
    m_session.sequencer().setPauseBoxText(value > 0 ? stored : QStringLiteral(".001"));
  return shown;
}

// Text that does not parse stores nothing. The play time has a minimum of 1 and the hold-off a
// minimum of 0, e.g. a play time of "0" stores 1 and shows "1".
QString SetupForm::editTeaser(bool play, const QString& text) {
  bool ok = false;
  int value = text.toInt(&ok);
  if (!ok) return text;  // empty while the programmer types
  const int lowest = play ? 1 : 0;
  QString shown = text;
  if (value > kMaxTeaser || value < lowest) {
    value = std::clamp(value, lowest, kMaxTeaser);
    shown = QString::number(value);
  }
  int& form = play ? m_values.teaserPlaySeconds : m_values.teaserHoldoffSeconds;
  int& session =
      play ? m_session.settings().teaserPlaySeconds : m_session.settings().teaserHoldoffSeconds;
  form = session = value;
  return shown;
}

QString SetupForm::editWeeks(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return text;
  // Truncated, then clamped: "2.7" gives 2 and shows "2"; "150" gives 99. The typed text is kept
  // only when it already equals the stored whole number.
  const int weeks = std::clamp(static_cast<int>(value), 0, 99);
  m_values.recentlyTaughtWeeks = m_session.settings().recentlyTaughtWeeks = weeks;
  return weeks == value ? text : QString::number(weeks);
}

// Blank text stores nothing. A negative number is stored as typed, which the header's
// skipWheelHook reads as keeping wheel support off. Otherwise the value is clamped to 2..999, e.g.
// "1" becomes "2", "1500" becomes "999" and "007" becomes "7".
QString SetupForm::editWheel(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return text;
  bool ok = false;
  const long long value = t.toLongLong(&ok);
  if (!ok) {
    m_session.dialogs().inform(QStringLiteral("Value not a number - please fix"));
    return text;
  }
  QString shown;
  if (value < 0) {
    m_session.dialogs().inform(
        QStringLiteral("Easter egg for developers to skip over mousewheel hook is in effect") +
        QStringLiteral("\n") + QStringLiteral("Changes take effect only after program re-start"));
    shown = t;
  } else {
    shown = QString::number(std::clamp<long long>(value < 2 ? 2 : value, 2, 999));
  }
  m_values.wheelScrollAmount = m_session.settings().wheelScrollAmount = shown;
  return shown;
}

// Stored as 1 or 0 in both copies and applied at once.
void SetupForm::editDuplicateWarning(DatabaseId db, bool on) {
  const auto i = static_cast<std::size_t>(database_id::index(db));
  m_values.duplicateWarning[i] = m_session.settings().duplicateWarning[i] = on ? 1 : 0;
  applyToSession();
}

// The form's bit always changes; the session's bit changes only when db is the open database.
void SetupForm::editColorsByDifficulty(DatabaseId db, bool on) {
  const int bit = colorBit(db);
  m_values.colorMode = on ? (m_values.colorMode | bit) : (m_values.colorMode & ~bit);
  // The open database's lists follow at once; the other's at its opening.
  if (m_session.currentDatabase() == db) {
    int& mode = m_session.settings().colorMode;
    mode = on ? (mode | bit) : (mode & ~bit);
    applyToSession();
  }
}

// Each option is written into both copies; ShowComplexity is a single bit of displayFlags rather
// than a field of its own.
void SetupForm::editDisplayOption(DisplayOption option, bool on) {
  Settings& s = m_session.settings();
  switch (option) {
    case DisplayOption::ShowDuration:
      m_values.showDanceDuration = s.showDanceDuration = on;
      break;
    case DisplayOption::HideLegend:
      m_values.hideLegend = s.hideLegend = on;
      break;
    case DisplayOption::HighContrast:
      m_values.highContrast = s.highContrast = on;
      break;
    case DisplayOption::HideClock:
      m_values.hideClock = s.hideClock = on;
      break;
    case DisplayOption::CountriesForPrevious:
      m_values.countriesForPrevious = s.countriesForPrevious = on;
      if (on)
        m_session.notices().showNotice(
            QStringLiteral("Showing countries for dances previously played hides the 'country "
                           "picture' to make room.  Uncheck if you want the picture instead."));
      break;
    case DisplayOption::ShowComplexity: {
      const int bit = Settings::kDisplayShowsComplexity;
      m_values.displayFlags = on ? (m_values.displayFlags | bit) : (m_values.displayFlags & ~bit);
      s.displayFlags = on ? (s.displayFlags | bit) : (s.displayFlags & ~bit);
      break;
    }
  }
  applyToSession();
}

// The index is stored as given, without a range check.
void SetupForm::editDragIcon(int index) {
  m_values.dragIcon = m_session.settings().dragIcon = index;
  applyToSession();
}

// Only the form changes, so this takes effect at save; the message appears only when ticked on a
// visible screen and the Israeli file has data.
void SetupForm::editDontUseDatabase2(bool on, bool shown) {
  m_values.dontUseDatabase2 = on;
  if (on && shown && databaseFileHasData(DatabaseId::Israeli))
    m_session.dialogs().inform(
        QStringLiteral("This means we will NOT use your 'Israeli' db (dance_data_isr.txt)"));
}

// Database 1 needs a nickname whenever its file has data. Database 2 needs one when its file has
// data and either this is a quit or the "don't use" box is unticked, so quitting asks even with
// the box ticked. Only the first failure is shown.
bool SetupForm::nicknameChecks(bool forQuit) {
  Dialogs& dialogs = m_session.dialogs();
  if (blank(m_values.databaseNicknames[kDb1]) && databaseFileHasData(DatabaseId::International)) {
    dialogs.inform(QStringLiteral("Must have a nickname for Database 1") + QStringLiteral("\n\n") +
                   QStringLiteral("If you do not intend to use 'dance_data_int.txt' for your "
                                  "first database, then remove it now.  ") +
                   QStringLiteral("(Otherwise, give it a reference name)"));
    return false;
  }
  if (blank(m_values.databaseNicknames[kDb2]) && databaseFileHasData(DatabaseId::Israeli) &&
      (forQuit || !m_values.dontUseDatabase2)) {
    dialogs.inform(
        QStringLiteral("Must have a nickname for Database 2") + QStringLiteral("\n\n") +
        (forQuit ? QStringLiteral("If you do not intend to use 'dance_data_isr.txt' for a second "
                                  "database, then remove it now.  ")
                 : QStringLiteral("If you do not intend to use 'dance_data_isr.txt' for a second "
                                  "database, click then 'Don't use db #2' checkbox.  ")) +
        QStringLiteral("(Otherwise, give it a reference name)"));
    return false;
  }
  return true;
}

// Every channel must be within its threshold. For example, 0x969696 against 0xC8C8C8 differs by 50
// in each channel, so it is too close; 0x000000 against 0xC8C8C8 differs by 200 and is not.
bool SetupForm::tooClose(int panelColor, int typeColor) {
  const auto part = [](int c, int shift) { return (c >> shift) & 0xFF; };
  return std::abs(part(panelColor, 0) - part(typeColor, 0)) < 120 &&
         std::abs(part(panelColor, 8) - part(typeColor, 8)) < 90 &&
         std::abs(part(panelColor, 16) - part(typeColor, 16)) < 120;
}

// The standard luma weights applied to red (low byte), green and blue (bits 16–23). White 0xFFFFFF
// gives 255 and black text; 0x000080 gives about 38 and white text.
bool SetupForm::sampleTextBlack(int color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return 0.299 * r + 0.587 * g + 0.114 * b > 128;
}

// A panel colour that is not an integer skips the check entirely. Types 1 to 8 are checked, and
// Database 2 only when it had data at opening and is in use.
QString SetupForm::colorsTooCloseMessage() const {
  bool ok = false;
  const int panel = m_values.panelBackColor.toInt(&ok);
  if (!ok) return {};
  QString list;
  const auto check = [&](DatabaseId db, const QString& number) {
    for (int t = 1; t <= 8; ++t) {
      const QString caption = m_values.typeCaption(db, t);
      // A type without a caption is never shown, whatever its colour.
      if (caption.trimmed().isEmpty() || !tooClose(panel, m_values.typeColor(db, t))) continue;
      list += QLatin1Char('"') + caption + QLatin1Char('"') + QStringLiteral(" for database: ") +
              number + QLatin1Char('\n');
    }
  };
  check(DatabaseId::International, QStringLiteral("1"));
  if (m_haveIsrDb && !m_values.dontUseDatabase2) check(DatabaseId::Israeli, QStringLiteral("2"));
  if (list.isEmpty()) return {};
  return QStringLiteral("These color(s) are too close to background color: ") + QLatin1Char('\n') +
         list + QStringLiteral("   These settings will not be saved");
}

// The checks run in order; the first failure shows its message and refuses, and nothing is
// written.
SetupForm::SaveResult SetupForm::save() {
  Dialogs& dialogs = m_session.dialogs();
  const Settings& f = m_values;
  if (blank(f.databaseNicknames[kDb1]) && blank(f.databaseNicknames[kDb2])) {
    dialogs.inform(QStringLiteral("Please enter a Nickname for at least one of the databases"));
    return SaveResult::Refused;
  }
  if (!nicknameChecks(false)) return SaveResult::Refused;
  const auto allBlank = [&](DatabaseId db) {
    for (int t = 1; t <= 8; ++t)
      if (!blank(f.typeCaption(db, t))) return false;
    return true;
  };
  if (databaseFileHasData(DatabaseId::International) && allBlank(DatabaseId::International)) {
    dialogs.inform(
        QStringLiteral("For Database 1, put a name in at least one of the Type Captions"));
    return SaveResult::Refused;
  }
  if (databaseFileHasData(DatabaseId::Israeli) && allBlank(DatabaseId::Israeli) && m_haveIsrDb &&
      !f.dontUseDatabase2) {
    dialogs.inform(
        QStringLiteral("For Database 2, put a name in at least one of the Type Captions"));
    return SaveResult::Refused;
  }
  if (const QString tooCloseText = colorsTooCloseMessage(); !tooCloseText.isEmpty()) {
    dialogs.inform(tooCloseText);
    return SaveResult::Refused;
  }
  // The year check covers both databases, even when Database 2 is unused or has no file.
  for (DatabaseId db : {DatabaseId::International, DatabaseId::Israeli}) {
    const int from = f.yearMin(db), to = f.yearMax(db);
    if (from < kMinYear || to > kMaxYear || from > to) {
      dialogs.inform(QStringLiteral("For Database %1, the Year Slider needs a Min and a Max year "
                                    "from %2 to %3, the Min not after the Max")
                         .arg(database_id::index(db) + 1)
                         .arg(kMinYear)
                         .arg(kMaxYear));
      return SaveResult::Refused;
    }
  }

  // What the screen does not edit (the display's place and size, the
  // region lines ...) is written as the session has it now.
  Settings out = m_session.settings();
  copyEditedValues(m_values, out);
  // On a failed write neither the session's settings nor the form's open state change.
  if (!m_session.settingsStore().writeAll(out)) return SaveResult::WriteFailed;

  // The session takes the new values only after the file was written, then applies them without
  // reloading anything.
  m_session.settings() = out;
  m_session.applySavedSettings();
  m_open = false;
  Q_EMIT closed();
  // The first settings file of a first run (or after an unusable one was
  // set aside): the chooser asks again, now that there are names to choose.
  // A save unseen comes after a database was chosen: nothing to ask again.
  const bool firstFile = !m_fileExisted && m_opening == Opening::ByUser;
  // Set so that a second save in the same run is not treated as a first file.
  m_fileExisted = true;
  if (!firstFile) return SaveResult::Saved;
  m_session.selection().restartAfterFirstSetup();
  return SaveResult::SavedFirstRun;
}

// Does nothing when the form is not open. Unlike quitWithoutSaving it runs no nickname check,
// leaves the pause box as it is, does not apply settings and emits no closed signal.
void SetupForm::abandon() {
  if (!m_open) return;
  copyImmediateValues(m_atOpening, m_session.settings());
  m_open = false;
}

// A failed nickname check keeps the screen open and changes nothing. The pause box is put back
// only when a database is open.
bool SetupForm::quitWithoutSaving() {
  if (!nicknameChecks(true)) return false;
  copyImmediateValues(m_atOpening, m_session.settings());
  if (m_session.databaseOpened()) m_session.sequencer().setPauseBoxText(m_atOpeningPauseBox);
  m_session.applySettings();
  m_open = false;
  Q_EMIT closed();
  return true;
}

// Programmer names are checked against the illegal set first. Then each character, or surrogate
// pair, goes through safe_text (Text for a Line, Path otherwise). The first problem found is
// returned along with its character.
std::optional<SetupForm::Refusal> SetupForm::refusal(QStringView text, TextKind kind) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (kind == TextKind::ProgrammerName && kProgrammerIllegal.contains(c))
      return Refusal{c,
                     QStringLiteral("'") + c +
                         QStringLiteral("' is an illegal character for Programmer name - ignored")};
    // A pair of surrogates is one character to the eye.
    const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    // A high surrogate at the very end has no partner and is checked on its own.
    const QStringView one = text.mid(i, n);
    const auto field = kind == TextKind::Line ? safe_text::Field::Text : safe_text::Field::Path;
    switch (safe_text::check(one, field)) {
      case safe_text::Problem::None:
        break;
      case safe_text::Problem::DoubleQuote:
        return Refusal{c, QStringLiteral("'\"' cannot be stored in the settings file - ignored")};
      case safe_text::Problem::LineBreak:
      case safe_text::Problem::ControlCharacter:
        return Refusal{c, QStringLiteral("Line breaks and other control characters cannot be "
                                         "stored in the settings file - ignored")};
      case safe_text::Problem::OutsideCodePage:
      case safe_text::Problem::Decomposed:
        return Refusal{c, QStringLiteral("'") + one.toString() +
                              QStringLiteral("' is not a Western European (Windows-1252) "
                                             "character and cannot be stored in the settings "
                                             "file - ignored")};
    }
    // Skips the low half of a pair that was just checked together.
    i += n - 1;
  }
  return std::nullopt;
}

// The whole path is checked as Text, not Path; nullopt means it can be stored, and the message
// shows the name through forReport.
std::optional<QString> SetupForm::pathRefusal(const QString& path) {
  if (safe_text::storable(path, safe_text::Field::Text)) return std::nullopt;
  return QStringLiteral("The folder ") + safe_text::forReport(path) +
         QStringLiteral(
             " cannot be stored in the settings file: its name holds a line break or "
             "a character outside Western European (Windows-1252).  Please rename it "
             "or choose another folder.");
}

}  // namespace kestra
