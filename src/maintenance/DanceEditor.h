#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "db/DanceRecord.h"
#include "selector/Selector.h"

namespace kestra {

class Session;

// The editing mode of the Update a dance window: one dance of the table at
// a time, every field written into the table's record as it changes (the
// display name once, when the dance is left), steps through the table and
// through the found list the Selector had, listening, undo, removal and
// the closing save. The window shows what this holds.
class DanceEditor : public QObject {
  Q_OBJECT
 public:
  enum class Step { TableNext, TablePrevious, FoundNext, FoundPrevious };
  enum class RemoveResult { Refused, Canceled, Removed, Closed };

  explicit DanceEditor(Session& session, QObject* parent = nullptr);

  // The Selector's click on a name: the dance's table index, the found
  // list's names and the dance's position in it. Each opening starts afresh.
  void openForDance(int index, const QStringList& foundNames, int foundPosition);
  // The same with the Selector's found list as it is now.
  void openForDance(int index);
  bool isOpen() const { return m_open; }

  int danceIndex() const { return m_index; }
  const DanceRecord& record() const;
  // editBuffer: [0] the dance as loaded (the undo copy), [1] the working copy.
  const DanceRecord& undoCopy() const { return m_buffer[0]; }
  const DanceRecord& workingCopy() const { return m_buffer[1]; }
  const QString& nameAtLoad() const { return m_nameAtLoad; }
  const QStringList& foundNames() const { return m_found; }
  int foundPosition() const { return m_position; }
  // "m:ss", rounded half up.
  QString durationText() const;

  // Live edits. Each returns what its box shows afterwards.
  void typeDisplayName(const QString& text);
  QString editSpeed(const QString& text);
  QString editVolume(const QString& text);
  QString editYearReleased(const QString& text);
  QDate editLastTaught(int year, int month, int day);
  QDate taughtToday();
  void setType(int type);
  void setStyle(int style);
  void setComplexity(int complexity);
  void setEnergy(int energy);
  void setPreferred(bool preferred);
  void setRepertoireMask(std::uint8_t mask);
  void setComment(const QString& text);
  // A region line (it begins with a blank) chosen shows the warning.
  void setCountry(const QString& text, bool chosenFromList = false);
  void setChoreographer(const QString& text);

  // Leaves the dance (blank name undone, duplicate tagged, files and lists
  // following a rename) and loads the next; false when the step does not
  // happen.
  bool step(Step step);
  // Leaves the dance and loads the one at `index` (a file clicked in the
  // window's file list); false when the dance must stay.
  bool goTo(int index);
  // The music file was renamed or moved: both copies take its new place.
  void followFileMove();
  // "&Undo current edits to this dance".
  void undo();
  // "&Remove dance named at top".
  RemoveResult remove();
  // "&Save and Close Window", Enter and the close box: true when closed.
  bool saveAndClose();

  // Another database was opened: the window goes without leaving the dance.
  void dismiss();

  // "&Listen" and "Sto&p"; the check timer's handler.
  void listen();
  void stopListening();
  bool listening() const { return m_listening; }
  QTimer& checkTimer() { return m_checkTimer; }
  void onCheckTimer();
  // Right and Left: 15 seconds ahead or back of what plays.
  void seekArrow(bool forward);

  void setToday(std::function<QDate()> today) { m_today = std::move(today); }

 Q_SIGNALS:
  // A dance was loaded (a step, undo, removal): the window shows it anew.
  void loaded();
  void closed();
  void listeningChanged(bool listening);
  // The duration shown changed (probe or listen).
  void durationChanged();

 private:
  DanceRecord* current();
  void load(int index);
  // The leaving steps; false when the dance must stay.
  bool leave(bool closing);
  void renameTo(const QString& name);
  // The table's record changed: the Selector's forms of it follow.
  void recordChanged();
  // The closing save (the table sorted first); false when the programmer
  // stays in the window after a failed save.
  bool closeWithSave();
  void close();
  bool listensToThisDance() const;
  void restorePlayer();
  QDate today() const { return m_today ? m_today() : QDate::currentDate(); }

  Session& m_session;
  bool m_open = false;
  int m_index = -1;
  std::array<DanceRecord, 2> m_buffer;
  QString m_nameAtLoad;
  QStringList m_found;
  int m_position = 0;
  bool m_blankWarned = false;
  // A field changed since the filters last ran; a name changed since the
  // table was last sorted.
  bool m_edited = false;
  bool m_renamed = false;
  Selector::SavedState m_selectorState;

  bool m_listening = false;
  QString m_listenedPath;
  QString m_returnPath;
  double m_returnFraction = 0;
  bool m_progressWasRunning = false;
  QTimer m_checkTimer;
  std::function<QDate()> m_today;
};

}  // namespace kestra
