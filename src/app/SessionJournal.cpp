/*
 * Keeps the crash journal in the data directory as plain lines: three header lines (programmer,
 * database key, start time) followed by one event per line. Writers append through the textfile
 * helpers and put the header first only when no file exists yet, so each journal gets its header
 * once. read tolerates a cut-off or damaged file by keeping whatever readable prefix it finds.
 * renameEvents and rewriteHeader replace the whole file.
 */
#include "app/SessionJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/TextFile.h"

namespace kestra {

SessionJournal::SessionJournal(QString dataDir) : m_path(QDir(dataDir).filePath(kFileName)) {}

QString SessionJournal::path() const { return m_path; }
bool SessionJournal::exists() const { return QFileInfo::exists(m_path); }

// Always two-digit 24-hour fields, e.g. 9:05:03 in the evening becomes "21:05:03", which is the
// first form parseTime tries.
QString SessionJournal::formatTime(const QTime& time) {
  return time.toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QTime> SessionJournal::parseTime(const QString& text) {
  // The forms are tried in order and the first valid result wins, so times without a leading zero,
  // with AM/PM, or without seconds are still read.
  for (const QString& form :
       {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("h:mm:ss AP"),
        QStringLiteral("h:mm:ss ap"), QStringLiteral("HH:mm")}) {
    // Trimming on every try lets a trailing carriage return or spaces still match.
    const QTime t = QTime::fromString(text.trimmed(), form);
    if (t.isValid()) return t;
  }
  return std::nullopt;
}

std::optional<SessionJournal::Contents> SessionJournal::read() const {
  auto lines = textfile::readLines(m_path);
  // No file, or one that cannot be read, gives nullopt; a readable empty file gives an empty
  // Contents instead.
  if (!lines) return std::nullopt;
  // A crash can leave zero bytes or other binary trash: reading stops at
  // the first line that is not text, as it stops at any unreadable line.
  for (qsizetype i = 0; i < lines->size(); ++i) {
    if (!textfile::isPrintableText(lines->at(i))) {
      lines->resize(i);
      break;
    }
  }
  Contents c;
  // Each missing header line returns what was read so far: a file holding only a programmer gives
  // an empty key, no time and no events.
  if (lines->size() < 1) return c;
  c.programmer = lines->at(0);
  if (lines->size() < 2) return c;
  c.databaseKey = lines->at(1);
  if (lines->size() < 3) return c;
  c.sessionTime = parseTime(lines->at(2));
  // Without a readable time the events are not read at all.
  if (!c.sessionTime) return c;
  for (qsizetype i = 3; i < lines->size(); ++i) {
    if (lines->at(i).isEmpty()) break;
    c.events << lines->at(i);
  }
  return c;
}

bool SessionJournal::append(const QString& line, const QString& programmer,
                            const QString& databaseKey, const QTime& sessionTime) {
  QStringList lines;
  // The header goes into the same append as the first event, so a new file never holds an event
  // without its header.
  if (!exists()) lines << programmer << databaseKey << formatTime(sessionTime);
  lines << line;
  return textfile::appendLines(m_path, lines);
}

bool SessionJournal::writeHeader(const QString& programmer, const QString& databaseKey,
                                 const QTime& sessionTime) {
  // An existing header is kept even when the values passed differ.
  if (exists()) return true;
  return textfile::appendLines(m_path, {programmer, databaseKey, formatTime(sessionTime)});
}

bool SessionJournal::rewriteHeader(const QString& programmer, const QString& databaseKey,
                                   const QTime& sessionTime) {
  return textfile::writeLines(m_path, {programmer, databaseKey, formatTime(sessionTime)});
}

bool SessionJournal::renameEvents(const QString& from, const QString& to) {
  if (from.isEmpty() || from == to || !exists()) return true;
  auto lines = textfile::readLines(m_path);
  if (!lines) return false;
  bool changed = false;
  // The three header lines are no events.
  for (qsizetype i = 3; i < lines->size(); ++i)
    if (lines->at(i) == from) (*lines)[i] = to, changed = true;
  // Only whole lines equal to `from` change, so a "Programmer: " line containing the name stays as
  // it is; the file is written only when something changed.
  return !changed || textfile::writeLines(m_path, *lines);
}

// A journal that is already absent counts as removed.
bool SessionJournal::remove() { return !exists() || QFile::remove(m_path); }

}  // namespace kestra
