#pragma once

#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "db/DatabaseId.h"

namespace kestra {

class PlayedLog;

// The block a session appends to the day's log at exit:
//   Program start time: 7:45:12 PM
//   Program database: international
//   Programmer: Ann
//   ... the dances, in playing order ...
//   (empty line)
//   Program finish time: 10:05
//   (empty line)
namespace past_program_log {

inline const QString kStartPrefix = QStringLiteral("Program start time: ");
inline const QString kDatabasePrefix = QStringLiteral("Program database: ");
inline const QString kFinishPrefix = QStringLiteral("Program finish time: ");
inline const QString kProgrammerPrefix = QStringLiteral("Programmer: ");

// "7:45:12 PM", as a clock on the wall reads.
QString startTimeText(const QTime& time);
QStringList blockLines(const QTime& start, DatabaseId db, const QStringList& entries,
                       const QTime& finish);

// What each database's log gets of the Played Earlier list: the non-blank
// entries stored while that database was open, with every "Programmer: "
// line among them in its place. Databases in the order their first entry
// was played; one with nothing but programmer lines gets no block.
struct Block {
  DatabaseId db;
  QStringList entries;
};
std::vector<Block> blocksOf(const PlayedLog& played);

}  // namespace past_program_log
}  // namespace kestra
