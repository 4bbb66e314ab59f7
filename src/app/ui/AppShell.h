/*
 * Declares the application shell, a QObject that serves as both ShellHost and ChooserView for the
 * Session it keeps by reference. Through these overrides the session drives the splash, the
 * start-up chooser, the main window and shutdown. The first windows are owned through unique_ptr,
 * while the rest are raw pointers that start null. The private add methods wire windows to each
 * other and to session objects, so their order matters. The finished signal tells its receiver to
 * end the event loop.
 */
#pragma once

#include <QObject>
#include <memory>

#include "app/ChooserView.h"
#include "app/Session.h"
#include "app/ShellHost.h"
#include "db/DatabaseRecheck.h"

class QAction;

namespace kestra {

class AccentedKeyboard;
class Automation;
class AddDancesWindow;
class CountryHierarchyWindow;
class FileDropWindows;
class UpdateDanceWindow;
class DanceHallDisplay;
class ExportListWindow;
class DanceInfoPopup;
class NowPlayingPanel;
class QueueCdWindow;
class TabEditorWindow;
class HistoryWindows;
class FindDancesWindow;
class SetupWindow;
class MainWindow;
class QtWindowServices;
class ProgrammingPanels;
class SelectorPanel;
class SplashWindow;
class StartupChooser;
class ToneControlWindow;

// The windows of the application shell and how they answer the session:
// splash, start-up chooser, main window, the exit requests and shutdown.
class AppShell : public QObject, public ShellHost, public ChooserView {
  Q_OBJECT
 public:
  explicit AppShell(Session& session, QObject* parent = nullptr);
  ~AppShell() override;

  // Runs the start-up; false when the program is to end at once.
  bool start();
  // The script verbs that work through these windows.
  void serveAutomation(Automation& automation);

  // Each accessor dereferences its pointer unchecked, so it may be used only after that window has
  // been built.
  MainWindow& mainWindow() { return *m_main; }
  StartupChooser& chooser() { return *m_chooser; }
  ToneControlWindow& toneWindow() { return *m_tone; }
  DanceHallDisplay& display() { return *m_display; }
  ExportListWindow& exportWindow() { return *m_export; }
  HistoryWindows& history() { return *m_history; }
  ProgrammingPanels& programming() { return *m_programming; }
  NowPlayingPanel& nowPlaying() { return *m_playing; }
  SelectorPanel& selectorPanel() { return *m_selector; }
  AddDancesWindow& addWindow() { return *m_add; }
  UpdateDanceWindow& updateWindow() { return *m_update; }
  AccentedKeyboard& accentWindow() { return *m_accents; }
  CountryHierarchyWindow& hierarchyWindow() { return *m_hierarchy; }
  FileDropWindows& dropWindows() { return *m_dropWindows; }
  SetupWindow& setupWindow() { return *m_setup; }
  FindDancesWindow& findDancesWindow() { return *m_findDances; }
  // "Recheck Dance Database" (Ctrl+R).
  DatabaseRecheck::Outcome recheck();
  QAction* accentAction() const { return m_accentAction; }
  DanceInfoPopup& infoPopup() { return *m_popup; }
  TabEditorWindow& tabEditor() { return *m_tabEditor; }
  QueueCdWindow& queueCdWindow() { return *m_queueCd; }
  // The "Favorites" menu's 16 entries.
  QList<QAction*> favoritesEntries() const { return m_favoriteEntries; }

  // ShellHost
  void showSplash() override;
  void hideSplash() override;
  void showStartupChooser() override;
  void showMainWindow() override;
  void setBusyCursor(bool busy) override;
  void removeWheelSupport() override;
  void closeDisplay() override;
  int currentRepertoireMask() const override;
  void setFinalTitle() override;

  // ChooserView
  void setHeading(const QString& text) override;
  void setProgrammerCaptions(const std::array<QString, kProgrammerButtons>& captions) override;
  void setProgrammerButtonsVisible(bool visible) override;
  void setTodaysProgrammerVisible(bool visible) override;
  void setDatabaseCaptions(const QString& database1, const QString& database2) override;
  void setDatabaseButtonsVisible(bool visible) override;
  void showChooser() override;
  void hideChooser() override;
  void hideMainWindow() override;
  bool mainWindowVisible() const override;

 Q_SIGNALS:
  // The program is over; the receiver ends the event loop.
  void finished();

 private:
  void requestExit(bool fromCloseBox);
  bool onMainWindowClose();
  void shutdownAndFinish();
  void endWithoutSaving();
  void addDatabaseMenu();
  void addPlaybackPanels();
  void addSelector();
  void addDisplay();
  void addPlaylistAndExport();
  // The exit confirmations, the playlist's unsaved edits first.
  bool confirmExit(bool fromCloseBox);
  void applySettings();
  void addMaintenance();
  void addFileDrops();
  // Builds the Update window with the main window as its Qt parent and connects it to the
  // Selector's dance clicks, so m_selector and m_main must exist first; it also makes a file drop
  // save and close an open edit, a refused save refusing the drop, and dismisses the edit when
  // another database loads.
  void addUpdateWindow();
  // True while the Update window or its rename-and-move window is showing; false before the Update
  // window is built.
  bool updateWindowOpen() const;
  // The setup screen, the Update window or the Magic Programmer is open.
  bool busyWindowOpen() const;
  // Adds the update, rename-dance and move-file verbs, each failing when findDance gives an index
  // at or past the database count; addUpdateWindow must run first. For update, NAME ends at the
  // first later word that is a field: "Old Mill speed 120" gives name "Old Mill", field speed,
  // value "120"; the first word is never tested, so a name may begin with a field word.
  void serveUpdateAutomation(Automation& automation);
  void addFavorites();
  void addDanceInfo();
  void addTabsAndCd();
  void refreshFavoritesMenu();
  void serveCdAutomation(Automation& automation);
  void serveDropAutomation(Automation& automation);
  void addSetup();
  void addDatabaseTools();
  // A walk over the table or the disk is under way: nothing else starts.
  bool walking() const;
  void showAccentWindow(bool besideAddWindow);

  // A reference, so the session must outlive the shell; the Update verbs look dances up in its
  // database.
  Session& m_session;
  std::unique_ptr<SplashWindow> m_splash;
  std::unique_ptr<StartupChooser> m_chooser;
  std::unique_ptr<MainWindow> m_main;
  std::unique_ptr<ToneControlWindow> m_tone;
  std::unique_ptr<DanceHallDisplay> m_display;
  std::unique_ptr<ExportListWindow> m_export;
  std::unique_ptr<QtWindowServices> m_windowServices;
  std::unique_ptr<FileDropWindows> m_dropWindows;
  AddDancesWindow* m_add = nullptr;
  // Null until addUpdateWindow runs; its Qt parent is the main window, not this shell.
  UpdateDanceWindow* m_update = nullptr;
  AccentedKeyboard* m_accents = nullptr;
  CountryHierarchyWindow* m_hierarchy = nullptr;
  // May still be null when busyWindowOpen runs, which checks it and m_history before use.
  SetupWindow* m_setup = nullptr;
  FindDancesWindow* m_findDances = nullptr;
  bool m_rechecking = false;
  QAction* m_accentAction = nullptr;
  QAction* m_displayAction = nullptr;
  QList<QAction*> m_favoriteEntries;
  DanceInfoPopup* m_popup = nullptr;
  NowPlayingPanel* m_playing = nullptr;
  TabEditorWindow* m_tabEditor = nullptr;
  QueueCdWindow* m_queueCd = nullptr;
  ProgrammingPanels* m_programming = nullptr;
  HistoryWindows* m_history = nullptr;
  SelectorPanel* m_selector = nullptr;
  bool m_busy = false;
  bool m_shutDown = false;
};

}  // namespace kestra
