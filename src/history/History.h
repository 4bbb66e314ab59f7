#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include "db/DatabaseId.h"
#include "history/FrequencyCount.h"
#include "history/MagicProgrammer.h"
#include "history/PastPrograms.h"

namespace kestra {

class Session;

// The club's history: the past program log written at exit, the Past
// Programs window, the frequency count and the Magic Programmer. All of
// them work in the played-today folder of the open database and follow a
// change of database.
class History : public QObject {
  Q_OBJECT
 public:
  explicit History(Session& session, QObject* parent = nullptr);

  Session& session() { return m_session; }
  const Session& session() const { return m_session; }

  // The folder of a database's logs (not created here).
  QString logFolder(DatabaseId db) const;
  QString currentLogFolder() const;
  // The folder made when missing; empty when it cannot be.
  QString ensureLogFolder(DatabaseId db) const;

  // The shutdown step: appends the session's block to the day's log of
  // each database it played from, named by the date of the exit. Nothing
  // is written when nothing was started. False when a file could not be
  // written.
  bool writePastProgramLog();

  PastPrograms& pastPrograms() { return m_pastPrograms; }
  FrequencyCount& frequencyCount() { return m_frequencyCount; }
  MagicProgrammer& magicProgrammer() { return m_magic; }

  // The clock every part reads; tests set it.
  void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
  QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

  // For the automation's status file.
  QStringList statusLines() const;

 private:
  void followDatabase();

  Session& m_session;
  std::function<QDateTime()> m_now;
  PastPrograms m_pastPrograms;
  FrequencyCount m_frequencyCount;
  MagicProgrammer m_magic;
};

}  // namespace kestra
