#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "programming/AutoPlay.h"
#include "programming/DragPayload.h"
#include "programming/Playlist.h"

namespace kestra {

class DanceDatabase;
class DanceLookup;
class Dialogs;
class NoticeBoard;
struct Settings;

// The "Create a Playlist" editor: whether it is open, the playlist and the
// gestures that fill it, the name box and the folder of playlist files,
// saving, opening, deleting and AutoPlay.
class PlaylistEditor : public QObject {
  Q_OBJECT
 public:
  static inline const QString kUnsavedQuestion = QStringLiteral(
      "You have unsaved edits.  Do you want an opportunity to save this playlist before exiting?");

  PlaylistEditor(QString dataDir, const Settings& settings, const DanceDatabase& database,
                 const DanceLookup& lookup, NoticeBoard& notices, Dialogs& dialogs,
                 AutoPlay& autoPlay, QObject* parent = nullptr);

  Playlist& playlist() { return m_playlist; }
  const Playlist& playlist() const { return m_playlist; }

  bool isOpen() const { return m_open; }
  // The menu entry: opens the editor, or acts as "&Quit" when it is open.
  void toggle();
  void open();
  // "&Quit": false when the user keeps the editor open to save.
  bool quit();
  bool hasUnsavedEdits() const { return m_playlist.mark() == Playlist::Mark::Red; }

  // The name box; typing in it sets the name-changed flag.
  const QString& name() const { return m_name; }
  void setName(const QString& name);
  bool nameChanged() const { return m_nameChanged; }
  // The folder of the playlist files (the program folder at first).
  const QString& folder() const { return m_folder; }
  void setFolder(const QString& folder);
  // The "*.ppl" files of the folder, whatever the case of ".ppl", by name.
  QStringList fileNames() const;
  // The same, newest first ("Show &Recent").
  QStringList recentFileNames();

  // "Save &Playlist"; true when the file was written.
  bool save();
  // A file name clicked in the file list or the recent list.
  bool openFile(const QString& fileName);
  // A right click on the name box.
  bool deleteNamed();
  // "Clear Playlist".
  void clearPlaylist();

  // The Selector's action box (Shift: at row 0).
  void addFromSelector(const QString& name, int color, bool shift);
  // Enter in the search box with a dance found.
  void enterFromSearch(const QString& name, int color, bool shift);
  // Enter with "=" text: a message for the display.
  void addMessage(const QString& message, bool shift);
  // A row of any panel dropped on playlist row r.
  void dropOnRow(int row, const DragPayload& payload, bool lowerHalfOfLastRow = false);
  // A playlist row dropped on a trash can or on the Selector.
  void removeDraggedRow(int row);
  // A click on a row: a plain one toggles its bold, with Shift or Ctrl the
  // bold entries move there.
  void clickRow(int row, bool moveSelected);
  // The Delete key while the editor is open.
  void deleteSelected();
  // The frame's marker buttons.
  void teachingStop(bool rightButton);
  void insertAnnouncements();
  void insertTeaser();

  // "Total queued time" and "Dances queued".
  double totalSeconds() const;
  QString totalTimeText() const;
  QString dancesQueuedText() const { return QString::number(m_playlist.danceCount()); }
  // The box shown when pointing at a filled row; empty for a blank one.
  QString accumulatedText(int row) const;
  // The pause between dances the times count with (the main window's box).
  void setPauseProvider(std::function<double()> pause) { m_pause = std::move(pause); }

  // "A&utoPlay this playlist"; with a mode, the question is not asked.
  bool autoPlay(std::optional<AutoPlay::Mode> mode = std::nullopt);

  // The name a playlist is saved under: trimmed, without any ".ppl" at its
  // end; nullopt (after the message) when it cannot be a file name.
  std::optional<QString> checkedName();
  // The file for a name: one already there whose name differs only in
  // case, else the name with ".ppl".
  QString pathFor(const QString& baseName) const;

 Q_SIGNALS:
  void openChanged(bool open);
  void nameEdited(const QString& name);
  void fileListChanged();
  void focusSearchRequested();
  // AutoPlay filled the queue: playback starts.
  void playRequested();

 private:
  bool appendMarker(const QString& text, int color);
  void full();
  void changedByUser();
  int markerColor() const;
  double pauseSeconds() const { return m_pause ? m_pause() : 0; }
  double secondsOf(const QueueEntry& e, bool teaserIntervals) const;

  QString m_dir;
  const Settings& m_settings;
  const DanceDatabase& m_database;
  const DanceLookup& m_lookup;
  NoticeBoard& m_notices;
  Dialogs& m_dialogs;
  AutoPlay& m_autoPlay;
  Playlist m_playlist;
  std::function<double()> m_pause;
  QString m_name;
  QString m_folder;
  bool m_nameChanged = false;
  bool m_open = false;
};

}  // namespace kestra
