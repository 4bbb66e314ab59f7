#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace kestra {

// "temp.txt": today's programmer, the database key, the time the first
// dance started, then one line per event (a dance's name as it starts, or
// "Programmer: " + a new name). Its presence at start-up means the last
// session did not end normally, and it is replayed.
class SessionJournal {
 public:
  static inline const QString kFileName = QStringLiteral("temp.txt");
  static inline const QString kProgrammerPrefix = QStringLiteral("Programmer: ");

  struct Contents {
    QString programmer;
    QString databaseKey;
    std::optional<QTime> sessionTime;
    QStringList events;  // up to the first empty line
  };

  explicit SessionJournal(QString dataDir);

  QString path() const;
  bool exists() const;

  // The journal's content; nullopt when there is none. What cannot be read
  // (missing lines, an unreadable time) is dropped from that line on.
  std::optional<Contents> read() const;

  // Appends an event line; the first one of a session writes the three
  // header lines before it.
  bool append(const QString& line, const QString& programmer, const QString& databaseKey,
              const QTime& sessionTime);
  // Starts the journal of a session: its three header lines, unless it
  // already has them.
  bool writeHeader(const QString& programmer, const QString& databaseKey, const QTime& sessionTime);
  // Rewrites the file with its three header lines only (a resumed start).
  bool rewriteHeader(const QString& programmer, const QString& databaseKey,
                     const QTime& sessionTime);
  bool remove();
  // A dance renamed: its event lines take the new name (the file is
  // replaced whole, once the new one is complete). True when nothing
  // needed writing or the write worked.
  bool renameEvents(const QString& from, const QString& to);

  static QString formatTime(const QTime& time);
  static std::optional<QTime> parseTime(const QString& text);

 private:
  QString m_path;
};

}  // namespace kestra
