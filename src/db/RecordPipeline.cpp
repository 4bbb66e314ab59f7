/*
 * Parses database lines one at a time into records, repairs names and fields, and keeps a record
 * unless it has neither a file nor a folder. The previous kept name, base and tag carry over
 * between calls. They drive the renumbering of runs and the order check, so lines must be added in
 * file order.
 */
#include "db/RecordPipeline.h"

#include "db/DanceLine.h"
#include "db/DuplicateTag.h"
#include "db/ListOrder.h"
#include "selector/ChoiceList.h"

namespace kestra {

RecordPipeline::RecordPipeline(const ListOrder& order, ChoiceLists& lists,
                               const QSet<QString>& crossedOut, bool checkOrder)
    : m_order(order), m_lists(lists), m_crossedOut(crossedOut), m_checkOrder(checkOrder) {}

QString RecordPipeline::removeTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
  return end == text.size() ? text : text.left(end);
}

QString RecordPipeline::convertOldMarkers(const QString& name) {
  QString n = name;
  int markers = 0;
  // Each trailing "_%" adds one to the tag, for example "Kolo_%_%" gives withDuplicateTag("Kolo",
  // 3).
  while (n.endsWith(QLatin1String("_%"))) {
    n.chop(2);
    ++markers;
  }
  return markers == 0 ? name : withDuplicateTag(n, markers + 1);
}

RecordPipeline::Result RecordPipeline::add(const QString& line) {
  DanceRecord r;
  if (!dance_line::parse(line, r)) return Result::ParseError;

  r.displayName = convertOldMarkers(removeTrailingBlanks(r.displayName));

  // A run of consecutive equal base names is numbered on from its first.
  SplitName split = splitDuplicateTag(r.displayName);
  int tag = split.tag;
  // The line's own tag is ignored inside a run. Past 99 the name takes "#99#" and a two-digit
  // counter: with a previous tag of 99 the new tag is 100 and the name ends "#99#01". The next
  // line gets 101 and "#99#02".
  if (m_havePrev && split.base == m_prevBase) {
    tag = m_prevTag + 1;
    r.displayName = tag < 100 ? withDuplicateTag(split.base, tag)
                              : split.base + QStringLiteral("#99#") +
                                    QStringLiteral("%1").arg(m_prevTag - 98, 2, 10, QLatin1Char('0'));
  }

  if (m_checkOrder && !m_outOfOrder && m_havePrev &&
      m_order.compare(r.displayName, m_prevName) < 0)
    m_outOfOrder = true;

  if (r.danceType == 0) r.danceType = 1;
  dance_line::restoreQuotes(r);
  r.country = r.country.trimmed();
  r.choreographer = r.choreographer.trimmed();
  // The lists are filled before the drop check, so a dropped record's country and choreographer
  // still appear.
  m_lists.countries.add(r.country);
  m_lists.choreographers.add(r.choreographer);

  if (r.fileName.isEmpty() && r.folder.isEmpty()) {
    if (!r.displayName.isEmpty()) m_droppedNames << r.displayName;
    return Result::Dropped;
  }
  // A dropped record returns before this point and never becomes the previous record, so runs and
  // the order check skip over it. The cross-out lookup uses the name after renumbering.
  r.crossedOut = m_crossedOut.contains(r.displayName);
  m_prevName = r.displayName;
  m_prevBase = split.base;
  m_prevTag = tag;
  m_havePrev = true;
  m_records.push_back(std::move(r));
  return Result::Kept;
}

}  // namespace kestra
