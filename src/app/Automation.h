#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace kestra {

class Session;

// Drives a running player from a script and reports its state to a file,
// for end-to-end tests of the real program. Script lines: "choose NAME"
// (a programmer button), "database 1|2", "queue NAME" (as a click on the
// dance's action box), "play", "next", "stop", "display" (F11), "exit".
class Automation : public QObject {
  Q_OBJECT
 public:
  Automation(Session& session, QObject* parent = nullptr);

  // Runs the script's lines in order; false when a line is not understood.
  bool run(const QStringList& lines);
  // Writes the state (now playing, played list, queue, crossed-out dances)
  // to `path`.
  void writeStatus(const QString& path) const;
  QStringList statusLines() const;

 Q_SIGNALS:
  void exitRequested();

 private:
  Session& m_session;
};

}  // namespace kestra
