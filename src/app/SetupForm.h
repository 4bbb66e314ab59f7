#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/DatabaseId.h"
#include "db/Settings.h"

namespace kestra {

class Session;

// The setup screen's values and rules: what it shows when it opens, the
// edits that act at once (and their undoing by "Quit Without Saving"), and
// the checks and order of "Save these settings". The window is thin over
// it: it shows values() and hands every edit to the matching call.
//
// The form holds its own copy of the settings. Edits that act at once go
// to the session's settings too, and the session's settings as they were
// when the screen opened come back when it is left without saving.
class SetupForm : public QObject {
  Q_OBJECT
 public:
  enum class Opening { ByUser, Silent };
  enum class SaveResult {
    Refused,        // a check failed; its message was shown
    WriteFailed,    // the file could not be written; its message was shown
    Saved,          // written and applied; the screen closes
    SavedFirstRun,  // the first settings file: the start-up chooser follows
  };
  enum class DisplayOption {
    ShowDuration,
    HideLegend,
    HighContrast,
    HideClock,
    CountriesForPrevious,
    ShowComplexity
  };
  // Quoted: an item of a record line (nicknames, style and repertoire
  // captions). Line: a line of its own (type captions). ProgrammerName: a
  // quoted item that also names files.
  enum class TextKind { Quoted, Line, ProgrammerName };

  static constexpr int kMaxPause = 50;
  static constexpr int kMaxTeaser = 50;
  static constexpr int kMinYear = 1000;
  static constexpr int kMaxYear = 2999;

  explicit SetupForm(Session& session, QObject* parent = nullptr);

  // Fills the form: the session's settings, then every value the screen
  // edits as the settings file holds it. A programmer name with a
  // character a file name cannot hold gets a hyphen in its place.
  void open(Opening how);
  bool isOpen() const { return m_open; }
  Opening opening() const { return m_opening; }
  const Settings& values() const { return m_values; }
  // Edits without an immediate effect (captions, names, paths, colours,
  // the general check boxes) go straight into the values.
  Settings& values() { return m_values; }
  // "dance_data_isr.txt" exists and is not empty (found at opening).
  bool haveIsrDb() const { return m_haveIsrDb; }
  bool fileExistedAtLoad() const { return m_fileExisted; }

  // Edits that act at once; each returns the text its box is to show.
  QString editPause(DatabaseId db, const QString& text);
  QString editTeaser(bool play, const QString& text);
  QString editWeeks(const QString& text);
  QString editWheel(const QString& text);
  void editDuplicateWarning(DatabaseId db, bool on);
  void editColorsByDifficulty(DatabaseId db, bool on);
  void editDisplayOption(DisplayOption option, bool on);
  // A click on the drag icon shows the next picture.
  void editDragIcon(int index);
  // `shown`: the screen is visible (the warning is only given then).
  void editDontUseDatabase2(bool on, bool shown);
  // The window got the focus: these boxes follow the session's values.
  void refreshFromSession();

  SaveResult save();
  // The nickname checks; when they pass, the session's settings are put
  // back as they were at opening and the form is closed.
  bool quitWithoutSaving();
  // The program ends with the screen open: what acted at once is put back
  // (it must not reach the settings file with the session's part), with
  // neither checks nor messages.
  void abandon();

  // The first character of `text` a box of this kind refuses, with the
  // message that says why; nullopt when the text may be stored.
  struct Refusal {
    QChar character;
    QString message;
  };
  static std::optional<Refusal> refusal(QStringView text, TextKind kind);
  // A folder whose path the settings file cannot hold; its message.
  static std::optional<QString> pathRefusal(const QString& path);
  // A type colour too close to the panel colour to be read on it.
  static bool tooClose(int panelColor, int typeColor);
  // The colour sample's own rule: black text above 128.
  static bool sampleTextBlack(int color);
  // "These color(s) are too close ..." for the captions named, or empty.
  QString colorsTooCloseMessage() const;

  // The session's settings as the screen found them when it opened.
  const Settings& sessionAtOpening() const { return m_atOpening; }

 Q_SIGNALS:
  // The values changed other than through the window (opening, refreshes).
  void valuesReset();
  // The form was left: saved, or quit without saving.
  void closed();

 private:
  bool nicknameChecks(bool forQuit);
  bool databaseFileHasData(DatabaseId db) const;
  void applyToSession();
  void repairProgrammerNames();

  Session& m_session;
  Settings m_values;
  Settings m_atOpening;
  QString m_atOpeningPauseBox;
  Opening m_opening = Opening::ByUser;
  bool m_open = false;
  bool m_haveIsrDb = false;
  bool m_fileExisted = false;
};

}  // namespace kestra
