#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "programming/QueueEntry.h"

namespace kestra {

class DanceDatabase;
class DanceLookup;
class Session;
class TabularList;

// "Export Selected Dance List": the dances the Selector shows (its found
// list, or the tabular list in its order), or the open playlist, written
// to a text file for printing.
class ExportList {
 public:
  static inline const QString kDefaultName = QStringLiteral("Kestra_Player_Export_list");

  explicit ExportList(Session& session) : m_session(session) {}

  // The file's lines; the playlist only while the editor is open.
  QStringList lines(bool usePlaylist, bool onlyDances);
  // Writes `folder`/name (".txt" added unless the name ends so); false,
  // after a message, when the name is refused or the file cannot be
  // written (the window then stays open).
  bool write(const QString& folder, const QString& typedName, bool usePlaylist, bool onlyDances);

  // The file name for a typed name.
  static QString fileNameFor(const QString& typed);
  // A field as it goes into a line: tabs and line breaks become blanks,
  // so that the columns hold.
  static QString field(const QString& text);

  static QStringList selectorLines(const DanceDatabase& db, const std::vector<int>& found);
  // Walks the tabular list by index in its order; the table on the screen
  // is not scrolled.
  static QStringList tabularLines(const TabularList& list, const DanceDatabase& db);
  static QStringList playlistLines(const QList<QueueEntry>& entries, const DanceLookup& lookup,
                                   bool onlyDances);

 private:
  Session& m_session;
};

// A line laid out in character columns (from 1) with print zones every 14
// columns, as the tabular export lays out its lines.
class PrintZoneLine {
 public:
  static constexpr int kZoneWidth = 14;

  void print(const QString& text) { m_current += text; }
  // To `column`; from at or past it, on a new line filled up to it.
  void tabTo(int column);
  // To the start of the next print zone after the current position: an
  // item that ends just before a zone start is followed at the zone after
  // it, so that items never run together.
  void nextZone();
  // Ends the line; returns every line made.
  QStringList finish();

 private:
  int column() const { return static_cast<int>(m_current.size()) + 1; }

  QStringList m_done;
  QString m_current;
};

}  // namespace kestra
