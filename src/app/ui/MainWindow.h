#pragma once

#include <QMainWindow>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kestra {

class Session;

// The main window is a frame: each subsystem adds its own panel widgets
// and menu entries; the window itself only arranges them.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  enum class Area {
    Selector,       // filters, search and the found dances
    Program,        // the Program queue
    Holder,         // the Holder
    Playing,        // Now Playing, transport, progress and clocks
    Playlist,       // the playlist editor, in place of Playing and Played Earlier
    PlayedEarlier,  // the Played Earlier list
    Notices,        // the notice panel
  };
  enum class Menu { File, Play, Options, Utilities, Favorites, Help };

  explicit MainWindow(Session& session, QWidget* parent = nullptr);

  void addPanel(Area area, QWidget* panel, int stretch = 0);
  // The playlist editor's area in place of Now Playing and Played Earlier.
  void showPlaylistArea(bool shown);
  bool playlistAreaShown() const;
  QMenu* menu(Menu which) const { return m_menus.at(which); }

  // After most actions the keyboard focus returns to the Selector's search
  // box with its whole text selected; when another of the program's windows
  // has the keys, this one is activated first. Every such return uses it.
  void setSearchBox(QLineEdit* box) { m_searchBox = box; }
  void focusSearchBox();
  // While this says so, a notice going away leaves the keys where they are.
  void setKeysHeldElsewhere(std::function<bool()> probe) { m_keysHeldElsewhere = std::move(probe); }
  // While the tabular view's in-place edit box is open, Delete is its own.
  bool inPlaceEditOpen() const { return m_inPlaceEditOpen && m_inPlaceEditOpen(); }
  void setInPlaceEditProbe(std::function<bool()> probe) { m_inPlaceEditOpen = std::move(probe); }

  // Decides whether a close request goes ahead (the exit confirmations).
  void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
  // Closes without asking, for the end of the program.
  void closeForShutdown();

  QAction* changeProgrammerAction() const { return m_changeProgrammer; }
  QAction* changeDatabaseAction() const { return m_changeDatabase; }
  QAction* duplicateWarningAction() const { return m_duplicateWarning; }
  QPushButton* exitButton() const { return m_exitButton; }
  // Adds a menu entry with a shortcut; the entry keeps working while the
  // window has the focus anywhere.
  QAction* addMenuAction(Menu which, const QString& text, const QKeySequence& keys = {});

 Q_SIGNALS:
  void exitRequested();
  void changeProgrammerRequested();
  void changeDatabaseRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refreshTitle();

  Session& m_session;
  std::map<Area, QVBoxLayout*> m_areas;
  std::map<Menu, QMenu*> m_menus;
  QStackedWidget* m_rightStack;
  QLabel* m_programmerLabel;
  QLabel* m_dateLabel;
  QPushButton* m_exitButton;
  QAction* m_changeProgrammer;
  QAction* m_changeDatabase;
  QAction* m_duplicateWarning;
  std::function<bool()> m_closeGuard;
  std::function<bool()> m_inPlaceEditOpen;
  QLineEdit* m_searchBox = nullptr;
  bool m_closingForShutdown = false;
  std::function<bool()> m_keysHeldElsewhere;
};

}  // namespace kestra
