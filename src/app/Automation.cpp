#include "app/Automation.h"

#include "app/Session.h"
#include "core/TextFile.h"
#include "programming/DanceColors.h"

namespace kestra {
namespace {

// One line per status entry: line breaks inside a text are shown as " / ".
QString oneLine(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
      .replace(QLatin1Char('\r'), QStringLiteral(" / "))
      .replace(QLatin1Char('\n'), QStringLiteral(" / "));
}

}  // namespace

Automation::Automation(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

bool Automation::run(const QStringList& lines) {
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString arg = line.section(QLatin1Char(' '), 1);
    m_messages.clear();
    if (const auto served = m_verbs.find(verb); served != m_verbs.end()) {
      if (!served->second(arg)) return false;
    } else if (verb == QLatin1String("choose")) {
      m_session.selection().chooseProgrammer(arg);
    } else if (verb == QLatin1String("database")) {
      m_session.selection().openDatabase(arg == QLatin1String("2") ? DatabaseId::Israeli
                                                                   : DatabaseId::International);
    } else if (verb == QLatin1String("queue")) {
      const DanceDatabase& db = m_session.database();
      const int i = db.findDance(arg);
      const int color =
          i < db.count()
              ? dance_colors::colorOf(db.at(i), m_session.settings(), db.id()).value_or(0xFFFFFF)
              : 0xFFFFFF;
      m_session.drops().dropOnProgram(ProgramQueue::kLastRow,
                                      {DragPayload::Source::Selector, 0, arg, color, false});
    } else if (verb == QLatin1String("play")) {
      m_session.sequencer().playPressed();
    } else if (verb == QLatin1String("next")) {
      m_session.sequencer().nextPressed();
    } else if (verb == QLatin1String("stop")) {
      m_session.sequencer().stopPressed();
    } else if (verb == QLatin1String("display")) {
      m_session.secondMonitor().toggle();
    } else if (verb == QLatin1String("exit")) {
      Q_EMIT exitRequested();
    } else {
      return false;
    }
    Q_EMIT stepDone();
  }
  return true;
}

QStringList Automation::statusLines() const {
  QStringList crossed;
  for (const DanceRecord& r : m_session.database().records())
    if (r.crossedOut) crossed << r.displayName;
  const Sequencer& seq = m_session.sequencer();
  return {QStringLiteral("programmer: ") + m_session.programmer(),
          QStringLiteral("now playing: ") + m_session.playbackControls().nowPlaying(),
          QStringLiteral("running: ") + QString::number(seq.sessionRunning() ? 1 : 0),
          QStringLiteral("played: ") + m_session.playedLog().entries().join(QStringLiteral(" | ")),
          QStringLiteral("queue: ") + m_session.queue().texts().join(QStringLiteral(" | ")),
          QStringLiteral("crossed: ") + crossed.join(QStringLiteral(" | ")),
          QStringLiteral("dances: ") + QString::number(m_session.database().count()),
          QStringLiteral("added: ") + m_lastAdded.join(QStringLiteral(" | ")),
          QStringLiteral("notice: ") + oneLine(m_session.notices().isVisible() ? m_session.notices().text() : QString()),
          QStringLiteral("messages: ") + oneLine(m_messages.join(QStringLiteral(" | ")))};
}

void Automation::writeStatus(const QString& path) const {
  // Offered every second; written when something changed.
  textfile::writeLinesIfChanged(path, statusLines());
}

}  // namespace kestra
