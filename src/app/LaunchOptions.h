#pragma once

#include <QString>
#include <QStringList>

namespace kestra {

// The command line of the executable.
struct LaunchOptions {
  QString dataDir;             // --data-dir DIR
  QString audioOutput;         // --audio-output default|null
  bool reportWindows = false;  // --report-windows (for tests)
  bool demo = false;                     // --demo
  QString automation;                    // --automation FILE (for tests)
  QString statusFile;                    // --status-file FILE (for tests)
  // --remote-listen ADDRESS:PORT: the phone remote on at start, bound there
  // (port 0: any free port), whatever the saved setting says.
  QString remoteAddress;
  int remotePort = -1;  // -1: not asked for

  // What the command line asks for. --help and --version are answered
  // here, before any window system is needed.
  enum class Action { Run, Exit };
  Action action = Action::Run;
  int exitCode = 0;
  QString output;  // text to print when the action is Exit

  static LaunchOptions parse(const QStringList& arguments);
};

}  // namespace kestra
