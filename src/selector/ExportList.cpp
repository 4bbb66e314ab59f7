/*
 * Builds the lines of the export text file and writes them. lines() takes the open playlist when
 * asked for it, else the tabular list when the Selector shows it, else the found list. Each
 * variant begins with the same three header lines. write() checks the typed name first and reports
 * any failure through the session's dialogs.
 */
#include "selector/ExportList.h"

#include <QDir>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "programming/DanceLookup.h"
#include "selector/TabularList.h"

namespace kestra {

using namespace queue_text;

namespace {

// Title, column caption and a blank line: three lines, which callers add to what they reserve.
QStringList header(const QString& first) {
  return {first, QStringLiteral("DisplayName\tCountry\tChoreographer\tFilename (tab separated)"),
          QString()};
}

// Each field goes through field() first, so a tab inside a name cannot shift the later columns.
QString danceLine(const DanceRecord& d) {
  return ExportList::field(d.displayName) + QLatin1Char('\t') + ExportList::field(d.country) +
         QLatin1Char('\t') + ExportList::field(d.choreographer) + QLatin1Char('\t') +
         ExportList::field(d.fileName);
}

bool illegalInFileName(QChar c) {
  return c == QLatin1Char('/') || c.category() == QChar::Other_Control;
}

}  // namespace

// Columns count from 1. At 30 characters the line stands at column 31, past 25, so it is finished
// and the new line gets 24 blanks; exactly at the target nothing is added.
void PrintZoneLine::tabTo(int target) {
  if (column() > target) {
    m_done << m_current;
    m_current.clear();
  }
  m_current += QString(target - column(), QLatin1Char(' '));
}

// From column c the next zone start is the multiple of 14 plus one above c. So c = 14 gets one
// blank (to 15) and c = 15 gets fourteen (to 29): an item already at a zone start still moves a
// full zone on.
void PrintZoneLine::nextZone() {
  const int c = column();
  const int zone = ((c - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  m_current += QString(zone - c, QLatin1Char(' '));
}

QStringList PrintZoneLine::finish() {
  m_done << m_current;
  m_current.clear();
  return std::exchange(m_done, {});
}

QString ExportList::field(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      c = QLatin1Char(' ');
  return out;
}

QString ExportList::fileNameFor(const QString& typed) {
  return typed.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
             ? typed
             : typed + QStringLiteral(".txt");
}

QStringList ExportList::selectorLines(const DanceDatabase& db, const std::vector<int>& found) {
  QStringList out = header(QStringLiteral("Files chosen by the Selector settings"));
  out.reserve(static_cast<qsizetype>(found.size()) + 3);
  for (int i : found) out << danceLine(db.at(i));
  return out;
}

QStringList ExportList::tabularLines(const TabularList& list, const DanceDatabase& db) {
  QStringList out = header(QStringLiteral("Files chosen by the Selector settings"));
  out.reserve(static_cast<qsizetype>(list.order().size()) + 3);
  for (int i : list.order()) {
    if (i < 0 || i >= db.count()) continue;
    const auto cell = [&](int column) { return field(list.cellTextOf(i, column)); };
    PrintZoneLine line;
    line.print(cell(TabularList::Name));
    line.tabTo(25);
    QString marks;
    // One mark per repertoire column: a dance in repertoires 0 and 2 gives "X-X-----".
    for (int b = 0; b < 8; ++b)
      marks += cell(TabularList::Repertoire0 + b).isEmpty() ? QLatin1Char('-') : QLatin1Char('X');
    line.print(marks);
    for (int column : {TabularList::Type, TabularList::Energy, TabularList::Complexity,
                       TabularList::Style, TabularList::Choreographer}) {
      line.nextZone();
      line.print(cell(column));
    }
    // When the earlier columns have reached past column 119, the year starts a new line padded to
    // column 120.
    line.tabTo(120);
    line.print(cell(TabularList::Year));
    line.nextZone();
    line.print(cell(TabularList::Country));
    line.nextZone();
    line.print(cell(TabularList::Comment));
    out << line.finish();
  }
  return out;
}

// Markers are copied as they stand unless onlyDances. A known dance keeps the entry's own text as
// its first column, and anything else gets a prefix, so no entry is dropped.
QStringList ExportList::playlistLines(const QList<QueueEntry>& entries, const DanceLookup& lookup,
                                      bool onlyDances) {
  QStringList out = header(QStringLiteral("Files listed in the Playlist"));
  for (const QueueEntry& e : entries) {
    if (isShow(e.text) || e.text.startsWith(kStop) || e.text.startsWith(kTeaser) ||
        e.text.startsWith(kAnnouncements)) {
      if (!onlyDances) out << field(e.text);
    } else if (const DanceRecord* d = lookup.find(e.text)) {
      out << field(e.text) + QLatin1Char('\t') + field(d->country) + QLatin1Char('\t') +
                 field(d->choreographer) + QLatin1Char('\t') + field(d->fileName);
    } else {
      out << QStringLiteral("Dance not in current db: ") + field(e.text);
    }
  }
  return out;
}

QStringList ExportList::lines(bool usePlaylist, bool onlyDances) {
  if (usePlaylist && m_session.playlistEditor().isOpen())
    return playlistLines(m_session.playlist().entries(), m_session.danceLookup(), onlyDances);
  Selector& selector = m_session.selector();
  if (selector.tabularView()) {
    selector.tabular().sync();
    return tabularLines(selector.tabular(), m_session.database());
  }
  return selectorLines(m_session.database(), selector.found());
}

// The base name without ".txt" must hold more than blanks, so ".txt" alone is refused; the
// illegal-character test runs on the whole trimmed name.
bool ExportList::write(const QString& folder, const QString& typedName, bool usePlaylist,
                       bool onlyDances) {
  Dialogs& dialogs = m_session.dialogs();
  const QString name = typedName.trimmed();
  QString base = name;
  if (base.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) base.chop(4);
  if (base.trimmed().isEmpty()) {
    dialogs.inform(QStringLiteral("Please specify a file name"));
    return false;
  }
  if (std::any_of(name.cbegin(), name.cend(), illegalInFileName)) {
    dialogs.inform(QStringLiteral("Error: File name contains illegal character(s) for filenames"));
    return false;
  }
  const QString path = QDir(folder).filePath(fileNameFor(name));
  if (!textfile::writeLines(path, lines(usePlaylist, onlyDances))) {
    dialogs.inform(
        QStringLiteral("Cannot write ") + path +
        QStringLiteral(". File locked, read-only, or another program is accessing this file"));
    return false;
  }
  return true;
}

}  // namespace kestra
