/*
 * Turns the executable's argument list into a LaunchOptions value with QCommandLineParser. Parse
 * errors, bad option values, --help and --version each end in the Exit action, carrying the text
 * to print and an exit code: 0 for help and version, 1 for errors. The caller can then answer them
 * without starting anything else. Otherwise the option values are copied into the fields and the
 * action stays Run.
 */
#include "app/LaunchOptions.h"

#include <QCommandLineParser>

#include "app/AppVersion.h"

namespace kestra {

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Kestra Player: music player and programming tool for folk-dance sessions."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption dataDir(
      QStringLiteral("data-dir"),
      QStringLiteral("Keep the database, settings and session files in DIR."),
      QStringLiteral("DIR"));
  const QCommandLineOption audio(
      QStringLiteral("audio-output"),
      QStringLiteral("Sound output: \"default\" (the sound card) or \"null\" (silent, real time)."),
      QStringLiteral("NAME"), QStringLiteral("default"));
  // report, automation and status are non-const only so that setFlags can hide them from --help;
  // they are still accepted.
  QCommandLineOption report(QStringLiteral("report-windows"),
                            QStringLiteral("Print the windows shown after start-up and quit."));
  report.setFlags(QCommandLineOption::HiddenFromHelp);
  const QCommandLineOption demo(
      QStringLiteral("demo"),
      QStringLiteral("Start on a demo collection of synthesised dances (created when missing)."));
  QCommandLineOption automation(QStringLiteral("automation"),
                                QStringLiteral("Run the commands of FILE after start-up."),
                                QStringLiteral("FILE"));
  automation.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption status(QStringLiteral("status-file"),
                            QStringLiteral("Keep the playing state in FILE."),
                            QStringLiteral("FILE"));
  status.setFlags(QCommandLineOption::HiddenFromHelp);
  const QCommandLineOption remote(
      QStringLiteral("remote-listen"),
      QStringLiteral("Start the phone remote listening on ADDRESS:PORT (port 0: any free port), "
                     "e.g. 127.0.0.1:8765. Not saved."),
      QStringLiteral("ADDRESS:PORT"));
  parser.addOptions({help, version, dataDir, audio, demo, report, automation, status, remote});

  LaunchOptions options;
  // Every early return goes through this lambda, which marks the shared options as Exit and
  // returns a copy of them.
  const auto exitWith = [&options](int code, const QString& text) {
    options.action = Action::Exit;
    options.exitCode = code;
    options.output = text;
    return options;
  };
  // An unknown option fails here, before --help is looked at, so a line with an error never prints
  // help.
  if (!parser.parse(arguments)) return exitWith(1, parser.errorText() + QLatin1Char('\n'));
  // Help wins over version when both are given; any "<executable_name>" placeholder in the help
  // text becomes kestra-player.
  if (parser.isSet(help))
    return exitWith(0, parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                 QStringLiteral("kestra-player")));
  if (parser.isSet(version))
    return exitWith(0,
                    QStringLiteral("kestra-player ") + app_version::dotted() + QLatin1Char('\n'));

  options.dataDir = parser.value(dataDir);
  // Without --audio-output this yields the option's default, "default".
  options.audioOutput = parser.value(audio);
  options.reportWindows = parser.isSet(report);
  options.demo = parser.isSet(demo);
  options.automation = parser.value(automation);
  options.statusFile = parser.value(status);
  if (parser.isSet(remote)) {
    const QString value = parser.value(remote);
    // The last colon splits the value, so an IPv6 address keeps its inner colons: "[::1]:8765"
    // gives "[::1]", stripped below to "::1", and port 8765.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    bool ok = colon > 0;
    const int port = ok ? value.mid(colon + 1).toInt(&ok) : -1;
    QString address = value.left(colon);
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
      address = address.mid(1, address.size() - 2);
    // Port 0 passes and means any free port; "[]:80" is refused because the address ends up empty.
    if (!ok || port < 0 || port > 65535 || address.isEmpty())
      return exitWith(1, QStringLiteral("Bad --remote-listen \"%1\": give ADDRESS:PORT, e.g. 127.0.0.1:8765.\n")
                             .arg(value));
    options.remoteAddress = address;
    options.remotePort = port;
  }
  // Checked after --remote-listen, so a line with both errors reports the remote one.
  if (options.audioOutput != QLatin1String("default") &&
      options.audioOutput != QLatin1String("null"))
    return exitWith(1, QStringLiteral("Unknown audio output \"%1\": use default or null.\n")
                           .arg(options.audioOutput));
  return options;
}

}  // namespace kestra
