#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "programming/DragPayload.h"

namespace kestra {

class Session;

// Each programmer's favorite dances: a file "favorites/<programmer>.txt"
// with one display name a line, always kept sorted alphabetically without
// regard to case. The penguin beside the Selector takes dropped dances,
// turns the favorites mode on and off and opens the remove list; its
// speech bubble answers. In favorites mode the Selector shows the current
// programmer's favorites that pass its filters.
class Favorites : public QObject {
  Q_OBJECT
 public:
  static inline const QString kFolder = QStringLiteral("favorites");
  static inline const QString kDefaultBubble =
      QStringLiteral("I am a king penguin.        I like to eat small fish but your dance was tasty.");

  explicit Favorites(Session& session, QObject* parent = nullptr);

  // The file of a programmer; empty for a name that cannot be a file name
  // of the favorites folder (empty, "/", "..").
  QString pathFor(const QString& programmer) const;
  // The sorted list; nullopt when there is no readable file.
  std::optional<QStringList> read(const QString& programmer) const;
  // Writes the list sorted, replacing the file only once it is complete.
  bool write(const QString& programmer, QStringList names) const;
  // Alphabetical without regard to case, in the user's collation.
  static void sortNames(QStringList& names);

  // The 16 entries of the "Favorites" menu (an empty first name is "Guest").
  QStringList menuNames() const;

  // Shows the favorites of a programmer in the Selector (favorites mode);
  // without a file the mode goes off with "... has no favorites yet".
  void My_Favs(const QString& programmer);
  // A "Favorites" menu entry: that programmer's list.
  void menuEntry(int index);
  // Favorites mode again for the current programmer (a filter changed).
  void refilter();

  // A dance dropped on the penguin, the repertoire frame or the remove list.
  enum class AddResult { Added, AlreadyThere, Ignored, WriteFailed };
  AddResult addDropped(const DragPayload& payload);
  // A row dragged over the penguin borders it.
  void setDragOver(bool over);

  // The penguin pressed: the mode off, on (left button) or the remove list.
  void penguinPressed(bool leftButton);
  // The pointer over the bubble hides it while the mode is off.
  void pointerOverBubble();
  // Favorites mode off (Clear Major Selections): border and bubble go.
  void modeCleared();

  bool borderShown() const { return m_border || m_dragOver; }
  bool bubbleShown() const { return m_bubbleShown; }
  bool bubbleWide() const { return m_bubbleWide; }
  const QString& bubbleText() const { return m_bubbleText; }
  QTimer& bubbleTimer() { return m_bubbleTimer; }
  void onBubbleTimer();

  // The "Remove Favorites" frame.
  bool removeFrameOpen() const { return m_removeOpen; }
  const QString& removeCaption() const { return m_removeCaption; }
  const QStringList& removeList() const { return m_removeList; }
  void removeSelected(int index);
  void saveRemoveList();
  void closeRemoveFrame();

 Q_SIGNALS:
  void changed();
  void focusSearchRequested();

 private:
  void showBubble(const QString& text, int seconds, bool wide = false);
  void hideBubble();
  bool majorSelectionActive() const;

  Session& m_session;
  bool m_border = false;
  bool m_dragOver = false;
  bool m_bubbleShown = false;
  bool m_bubbleWide = false;
  QString m_bubbleText = kDefaultBubble;
  QTimer m_bubbleTimer;
  bool m_removeOpen = false;
  QString m_removeCaption;
  QStringList m_removeList;
};

}  // namespace kestra
