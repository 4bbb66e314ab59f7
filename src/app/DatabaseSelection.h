#pragma once

#include <array>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/ChooserView.h"
#include "db/DatabaseId.h"
#include "db/DatabaseLoader.h"

namespace kestra {

class Session;

// Today's programmer and the open database: the start-up chooser at a
// fresh start, "Change Programmer" (Ctrl+P) and "Change Database" (Ctrl+D).
// Opening a database is the one place where its settings are applied and
// its table is (re)loaded; the other subsystems join in through signals.
class DatabaseSelection : public QObject {
  Q_OBJECT
 public:
  enum class Mode { FreshStart, ChangeProgrammer, ChangeDatabase };

  DatabaseSelection(Session& session, QObject* parent = nullptr);

  void setView(ChooserView* view) { m_view = view; }

  // Shows the chooser at a fresh start.
  void showAtStart();
  // A programmer button was pressed (its caption as shown).
  void chooseProgrammer(const QString& caption);
  // A database button was pressed, or a database is opened by the rules.
  void openDatabase(DatabaseId id);
  // A resumed start: the database's settings and its table, without the
  // chooser's other opening steps.
  DatabaseLoader::Status loadForResume(DatabaseId id);
  void changeProgrammer();
  void changeDatabase();
  // The chooser's close box.
  void closeChooser();
  // The first settings file was saved: the chooser asks again, now with
  // the programmers and nicknames just given.
  void restartAfterFirstSetup();

  // The names of the crossed-out dances of the open table, and putting the
  // marks back after a reload.
  QStringList saveCrossOuts() const;
  void restoreCrossOuts(const QStringList& names);

  Mode mode() const { return m_mode; }
  std::optional<DatabaseId> homeDatabase() const { return m_home; }

  // "&" shows as a shortcut mark on a button: a single one is doubled.
  static QString buttonCaption(const QString& programmer);
  static QString programmerFromCaption(const QString& caption);
  // A nickname that is empty or a single blank names no database.
  static bool hasNickname(const QString& nickname);

  static inline const QString kHeadingProgrammer = QStringLiteral("Please select today's programmer");
  static inline const QString kHeadingDatabase = QStringLiteral("Please choose a database to open:");

 Q_SIGNALS:
  // Each opening: the pause of the database (its text, in seconds).
  void pauseBetweenDancesChanged(const QString& seconds);
  // After the load: the Selector's filters and list.
  void databaseLoaded();
  // "Dance Program on 2nd Monitor" may show the display now.
  void displayMayShow();
  // From the second opening on: clear every Selector filter.
  void superClearRequested();
  // The setup screen's "&Save these settings"; `firstRun` when no database
  // has a nickname yet (it then asks for one).
  void setupSaveRequested(bool firstRun);
  // The crossed-out marks changed after a reload.
  void crossOutsRestored();
  // "Change Database" keeps the display's state for its return.
  void rememberDisplayState();
  // Once per run, when the chooser closes.
  void reverbNoticeDue();
  // The database cannot be loaded and the program must end at once.
  void programMustEnd();
  // The chooser was closed before any database was open.
  void quitWithoutSaving();

 private:
  void showProgrammerStep();
  void open(DatabaseId id);
  // Saves the open table when the file lacks its changes; false when that
  // failed.
  bool saveOpenDatabase();

  Session& m_session;
  ChooserView* m_view = nullptr;
  Mode m_mode = Mode::FreshStart;
  std::optional<DatabaseId> m_home;
  QStringList m_homeCrossOuts;
  int m_openings = 0;
  bool m_reverbNoticeShown = false;
};

}  // namespace kestra
