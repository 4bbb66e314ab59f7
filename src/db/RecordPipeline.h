#pragma once

#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>

#include "db/DanceRecord.h"

namespace kestra {

class ListOrder;
struct ChoiceLists;

// Turns database lines into records with the repairs every load makes:
// trailing blanks, old "_%" duplicate markers, renumbering of runs of equal
// names, the order check, type 0, character 15, trimming, the Selector's
// country and choreographer lists, records without a file, cross-outs.
class RecordPipeline {
 public:
  enum class Result { Kept, Dropped, ParseError };

  RecordPipeline(const ListOrder& order, ChoiceLists& lists, const QSet<QString>& crossedOut,
                 bool checkOrder);

  Result add(const QString& line);
  // Room for the records of this many lines.
  void reserve(qsizetype lines) { m_records.reserve(static_cast<std::size_t>(lines)); }

  std::vector<DanceRecord>& records() { return m_records; }
  bool outOfOrder() const { return m_outOfOrder; }
  // Names of the dropped records that had one (those are reported).
  const QStringList& droppedNames() const { return m_droppedNames; }

  // The name after removing k "_%" markers from its end: base + "#" + k+1.
  static QString convertOldMarkers(const QString& name);
  static QString removeTrailingBlanks(const QString& text);

 private:
  const ListOrder& m_order;
  ChoiceLists& m_lists;
  const QSet<QString>& m_crossedOut;
  bool m_checkOrder;
  bool m_outOfOrder = false;
  QString m_prevName;
  QString m_prevBase;
  int m_prevTag = 0;
  bool m_havePrev = false;
  std::vector<DanceRecord> m_records;
  QStringList m_droppedNames;
};

}  // namespace kestra
