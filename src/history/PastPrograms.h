#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kestra {

class History;

// "Past Programs": the logs of the open database listed by name and by
// date, one of them shown, its dances queued one by one or all at once
// ("Auto-Play"), in place of what the queue holds.
class PastPrograms : public QObject {
  Q_OBJECT
 public:
  // A log longer than this is shown only so far: a stray large text file
  // in the folder must not hold the window up.
  static constexpr int kMaxLines = 5000;
  // Where the caption's file name starts.
  static inline const QString kCaption = QStringLiteral("Past Programs") + QString(16, QLatin1Char(' '));

  explicit PastPrograms(History& history, QObject* parent = nullptr);

  // Opening: the placeholder files, both lists, and the newest log of
  // today's weekday selected and shown.
  void open();
  void close();
  bool isOpen() const { return m_open; }
  const QString& folder() const { return m_folder; }

  // The folder's "*.txt" files in name order, and the selected one (-1
  // for none).
  const QStringList& alphabetical() const { return m_alphabetical; }
  int alphabeticalSelection() const { return m_alphaSelected; }
  // The logs newest first (the placeholder left out).
  const QStringList& byDate() const { return m_byDate; }
  // Counts the listings of the folder (the lists to draw anew).
  int listing() const { return m_listing; }
  // Which of the two lists is shown, and the check box's caption.
  bool showingByDate() const { return m_showingByDate; }
  void setShowingByDate(bool byDate);
  QString checkCaption() const;

  // Shows a log; an empty name (nothing selected) says so.
  void view(const QString& fileName);
  // A click on the alphabetical list shows the clicked log.
  void clickAlphabetical(int row);
  const QString& viewedFile() const { return m_viewed; }
  const QStringList& content() const { return m_content; }
  QString caption() const { return m_caption; }

  // The programmer of a log (from its first three lines), read once per
  // file while the window is open.
  QString programmerOf(const QString& fileName);

  // A click on a content line: its dance goes to the first empty Program
  // row. False when nothing was queued.
  bool appendLine(int row);
  // Replaces the queue with the log's dances (not those played this
  // session) and plays them; false when nothing was done. The window
  // closes after it.
  bool autoPlay();

 Q_SIGNALS:
  void changed();
  // The window goes; the keys go back to the search box.
  void closeRequested();

 private:
  friend class History;
  void followDatabase();
  void listFiles();
  // The dance a content line names, or -1.
  int danceOfLine(const QString& line) const;

  History& m_history;
  bool m_open = false;
  QString m_folder;
  QStringList m_alphabetical;
  int m_alphaSelected = -1;
  QStringList m_byDate;
  int m_listing = 0;
  bool m_showingByDate = false;
  QString m_viewed;
  QStringList m_content;
  QString m_caption = QStringLiteral("Past Programs");
  QHash<QString, QString> m_programmers;
};

}  // namespace kestra
