/*
 * Exposes the widgets of the playlist-editing frame to other code through accessors, so they can
 * be wired up from outside. The panel keeps references to the Session and its PlaylistEditor, so
 * both must outlive it. A caller-supplied takeShiftFlag callback, an application event filter and
 * private refresh helpers make up its behaviour.
 */
#pragma once

#include <QGroupBox>
#include <functional>

#include "core/WheelStep.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace kestra {

class DropLabel;
class PlaylistEditor;
class QueueRowsWidget;
class Session;

// The "Create a Playlist" frame: the playlist's 41 rows with their scroll
// bar, its times and counts and change mark, the marker buttons, the name
// box and the playlist files of a folder.
class PlaylistEditorPanel : public QGroupBox {
  Q_OBJECT
 public:
  // As ProgrammingPanels wires it, takeShiftFlag returns whether a bare Shift press came since its
  // last call and clears the flag, so each press counts for one click only.
  PlaylistEditorPanel(Session& session, std::function<bool()> takeShiftFlag,
                      QWidget* parent = nullptr);

  // The accessors only hand out the stored pointers and create nothing.
  QueueRowsWidget* rows() const { return m_rows; }
  QScrollBar* scrollBar() const { return m_bar; }
  DropLabel* heading() const { return m_heading; }
  QLineEdit* nameBox() const { return m_name; }
  QLineEdit* folderBox() const { return m_folder; }
  QListWidget* fileList() const { return m_files; }
  QListWidget* recentList() const { return m_recent; }
  QCheckBox* showRecentBox() const { return m_showRecent; }
  QCheckBox* showWideBox() const { return m_showWide; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* clearButton() const { return m_clear; }
  QPushButton* autoPlayButton() const { return m_autoPlay; }
  QPushButton* quitButton() const { return m_quit; }
  QPushButton* teachingStopButton() const { return m_stop; }
  QPushButton* announcementsButton() const { return m_announcements; }
  QPushButton* teaserButton() const { return m_teaser; }
  QLabel* totalTimeLabel() const { return m_total; }
  QLabel* dancesQueuedLabel() const { return m_dances; }
  QLabel* changeMark() const { return m_mark; }

 protected:
  // Watches events of other objects, so it only acts once it has been installed on them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void refreshFiles();
  void setWide(bool wide);

  // Reference members: the Session and the editor are bound once in the constructor and cannot be
  // reseated.
  Session& m_session;
  PlaylistEditor& m_editor;
  DropLabel* m_heading;
  QueueRowsWidget* m_rows;
  QScrollBar* m_bar;
  QLabel* m_total;
  QLabel* m_dances;
  QLabel* m_mark;
  QLineEdit* m_name;
  QLineEdit* m_folder;
  QListWidget* m_files;
  QListWidget* m_recent;
  QCheckBox* m_showRecent;
  QCheckBox* m_showWide;
  QPushButton* m_save;
  QPushButton* m_clear;
  QPushButton* m_refresh;
  QPushButton* m_autoPlay;
  QPushButton* m_quit;
  QPushButton* m_stop;
  QPushButton* m_announcements;
  QPushButton* m_teaser;
  WheelNotches m_wheel;
};

}  // namespace kestra
