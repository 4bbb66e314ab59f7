#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kestra {

class History;

// " Frequency Count-er": how often each dance was played over a range of
// dates (and of weekdays), counted from the past program logs of the open
// database, and saved as "frequency_count.txt" for the Magic Programmer.
class FrequencyCount : public QObject {
  Q_OBJECT
 public:
  static inline const QString kFileName = QStringLiteral("frequency_count.txt");
  using DateBoxes = std::array<QString, 6>;  // yymmdd, one digit a box

  struct Entry {
    QString name;  // upper case, cut to the dance's name
    int count = 0;
    bool operator==(const Entry&) const = default;
  };

  explicit FrequencyCount(History& history, QObject* parent = nullptr);

  // Opening: the folder of the open database, "To:" today, "From:" empty.
  // False (after the message) when there is no folder to count in.
  bool open();
  void close() { m_open = false; }
  bool isOpen() const { return m_open; }
  const QString& folder() const { return m_folder; }

  DateBoxes& fromBoxes() { return m_from; }
  DateBoxes& toBoxes() { return m_to; }
  // What a date box keeps of what was typed: one digit or nothing.
  static QString boxText(const QString& typed);

  // Monday .. Sunday; the file list shows the checked days' logs (all
  // logs when none is checked).
  void setWeekday(int mondayFirst, bool checked);
  bool weekday(int mondayFirst) const { return m_weekdays[static_cast<std::size_t>(mondayFirst)]; }
  QString pattern() const;
  QStringList files() const;

  // "&Go": the count over the files shown; false (after the message) when
  // a date or a file name is wrong.
  bool go();
  // Clicking a file shows it in the text area.
  void showFile(const QString& fileName);
  // "&Save": the last count made, whatever the text area shows.
  bool save();

  const QString& heading() const { return m_heading; }
  const QString& text() const { return m_text; }
  int filesEvaluated() const { return m_filesEvaluated; }
  int totalDances() const { return m_lastCount.size(); }
  bool hasCount() const { return m_hasCount; }
  const QList<Entry>& lastCount() const { return m_lastCount; }

  // A log line, upper-cased, cut to the name it counts for: before the
  // first ",", "(" or "_", or a "-" standing apart ("ZEMER ATIK - 2",
  // not "HORA-MEDURA"), without ".MP3" and blanks at the end. Empty for a
  // line that counts for nothing.
  static QString normalise(const QString& upperLine);
  // Each file's lines counted once; the tally by count, then by name.
  static QList<Entry> tally(const QList<QStringList>& files);
  static QStringList lineTexts(const QList<Entry>& entries);
  // The date of six boxes: nullopt when all are empty; -1 when they do
  // not hold a date.
  static std::optional<int> dateOf(const DateBoxes& boxes);

 Q_SIGNALS:
  void changed();
  // A new "frequency_count.txt" was written.
  void saved();

 private:
  friend class History;
  void followDatabase();

  History& m_history;
  bool m_open = false;
  QString m_folder;
  DateBoxes m_from, m_to;
  std::array<bool, 7> m_weekdays{};
  QString m_heading = QStringLiteral("Frequency Count");
  QString m_text;
  int m_filesEvaluated = 0;
  bool m_hasCount = false;
  QList<Entry> m_lastCount;
};

}  // namespace kestra
