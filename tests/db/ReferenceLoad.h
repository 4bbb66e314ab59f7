/*
 * A slow model of the load's name repairs and sort that tests compare the fast code against. parse
 * must run first: it fills recs from the lines, renames repeated names and notes whether the names
 * arrived out of order. rebuild gives blank names a name taken from the file name and inserts each
 * such record by a linear scan, which lands in sorted position only when recs is already sorted.
 * sort then orders every record by the ListOrder.
 */
#pragma once

#include <vector>

#include <QStringList>

#include "db/DanceLine.h"
#include "db/DuplicateTag.h"
#include "db/ListOrder.h"

namespace kestra::test {

// The load's name repairs and its sort, transcribed step by step in their
// plain quadratic form, to check the fast implementation against.
struct ReferenceLoad {
  const ListOrder& order;
  std::vector<DanceRecord> recs;
  // Set by parse when a name sorts before the name kept just before it; the check runs before
  // empty lines are dropped, so a dropped line can set it too.
  bool outOfOrder = false;

  static QString rtrim(QString s) {
    while (s.endsWith(' ')) s.chop(1);
    return s;
  }

  void parse(const QStringList& lines) {
    QString prevName, prevBase;
    int prevTag = 0;
    bool havePrev = false;
    for (const QString& line : lines) {
      DanceRecord r;
      if (!dance_line::parse(line, r)) throw std::runtime_error("parse");
      r.displayName = rtrim(r.displayName);
      int k = 0;
      // Each trailing "_%" counts one step: "Waltz_%_%" loses both and becomes "Waltz#03".
      while (r.displayName.right(2) == "_%") {
        r.displayName = r.displayName.left(r.displayName.size() - 2);
        ++k;
      }
      if (k > 0) r.displayName += "#" + QString::number(k + 1).rightJustified(2, '0');
      const SplitName s = splitDuplicateTag(r.displayName);
      int tag = s.tag;
      if (havePrev && s.base == prevBase) {
        tag = prevTag + 1;
        // Past 99 the tag stays at 99 and a second counter follows, so a previous tag of 99 gives
        // "#99#01".
        if (tag < 100)
          r.displayName = s.base + "#" + QString::number(tag).rightJustified(2, '0');
        else
          r.displayName = s.base + "#99#" + QString::number(prevTag - 98).rightJustified(2, '0');
      }
      if (!outOfOrder && havePrev && order.compare(r.displayName, prevName) < 0) outOfOrder = true;
      dance_line::restoreQuotes(r);
      // A line with neither file name nor folder is dropped and does not become the previous
      // record.
      if (r.fileName.isEmpty() && r.folder.isEmpty()) continue;
      prevName = r.displayName;
      prevBase = s.base;
      prevTag = tag;
      havePrev = true;
      recs.push_back(r);
    }
  }

  int findDance(const QString& name) const {
    int i = 0;
    for (; i < static_cast<int>(recs.size()); ++i)
      if (recs[i].displayName == name) return i;
    // Not found returns recs.size(), which callers test against.
    return i;
  }

  // A record whose name is blank or just "#" takes its file name without the extension. The tag is
  // raised until that name is unused, and the record is skipped if the tag reaches 99.
  void rebuild() {
    int i = 0;
    while (i < static_cast<int>(recs.size())) {
      const QString cur = recs[i].displayName;
      if (!(cur.trimmed().isEmpty() || cur == "#")) {
        ++i;
        continue;
      }
      QString name = rtrim(recs[i].fileName);
      if (name.lastIndexOf('.') >= 0) name = name.left(name.lastIndexOf('.'));
      bool skip = false;
      while (findDance(name) < static_cast<int>(recs.size())) {
        const SplitName s = splitDuplicateTag(name);
        if (s.tag >= 99) {
          skip = true;
          break;
        }
        name = s.base + "#" + QString::number(s.tag + 1).rightJustified(2, '0');
      }
      if (skip) {
        ++i;
        continue;
      }
      DanceRecord r = recs[i];
      r.displayName = name;
      recs.erase(recs.begin() + i);
      int j = 0;
      while (j < static_cast<int>(recs.size()) && order.compare(recs[j].displayName, name) <= 0) ++j;
      recs.insert(recs.begin() + j, r);
      if (j <= i) ++i;  // moved towards the end: the next record is now at i
    }
  }

  // Names are insertion-sorted after any equal ones, then records are swapped into that order.
  void sort() {
    QStringList sorted;
    for (const DanceRecord& r : recs) {
      int at = 0;
      while (at < sorted.size() && order.compare(sorted[at], r.displayName) <= 0) ++at;
      sorted.insert(at, r.displayName);
    }
    for (int i = 0; i < sorted.size(); ++i) {
      int j = i;
      while (recs[j].displayName != sorted[i]) ++j;
      std::swap(recs[i], recs[j]);
    }
  }
};

}  // namespace kestra::test
