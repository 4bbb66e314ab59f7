/*
 * Starts the program. It parses the command line and may exit before any Qt object exists. It then
 * resolves the data folder, building the demo collection and its pictures first in demo mode. Next
 * it builds the audio engine, session, player and shell, each handed to the ones that need it.
 * Once the shell has started, it adds the media-key service, the phone remote, scripted automation
 * and an optional status file. Finally it runs the event loop until the shell's finished signal
 * ends it.
 */
#include <cstdio>
#include <functional>
#include <memory>

#include <QApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "app/AppVersion.h"
#include "app/Automation.h"
#include "app/LaunchOptions.h"
#include "app/MprisService.h"
#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/QtDialogs.h"
#include "app/demo/DemoCollection.h"
#include "app/demo/DemoPictures.h"
#include "app/ui/MainWindow.h"
#include "core/DataDirectory.h"
#include "core/TextFile.h"
#include "playback/BassPlayer.h"
#include "playback/engine/AudioEngine.h"
#include "playback/engine/CdDisc.h"
#include "playback/engine/EngineStartupCheck.h"
#include "playback/engine/NullOutput.h"
#include "playback/engine/PortAudioOutput.h"
#include "playback/engine/SourceFactory.h"
#include "playback/engine/SourceLengthProbe.h"
#include "remote/PhoneRemote.h"
#include "remote/ui/PhoneRemotePanel.h"

namespace {

void reportVisibleWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Only shown windows that have an object name are listed. stdout is flushed so that a reading
    // process gets the list before the program exits.
    if (w->isVisible() && !w->objectName().isEmpty())
      std::printf("window: %s\n", qPrintable(w->objectName()));
  }
  std::fflush(stdout);
}

// The first start on the demo makes its music, which takes a few seconds:
// a window says what is being made and how far it got.
class DemoProgress {
 public:
  void operator()(const QString& making, int done, int total) {
    // The dialog is made on the first report only, so a run that reports nothing shows no window.
    // It has no cancel button and appears at once.
    if (!m_dialog) {
      m_dialog = std::make_unique<QProgressDialog>();
      m_dialog->setObjectName(QStringLiteral("DemoProgress"));
      m_dialog->setWindowTitle(QStringLiteral("Kestra Player"));
      m_dialog->setCancelButton(nullptr);
      m_dialog->setMinimumDuration(0);
      m_dialog->setMinimumWidth(460);
      m_dialog->setRange(0, total);
      m_dialog->setLabelText(label(making, done, total));
      m_dialog->adjustSize();
      // In the middle of the screen, where a new user looks.
      if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_dialog->move(screen->availableGeometry().center() - m_dialog->rect().center());
      m_dialog->show();
    }
    m_dialog->setLabelText(label(making, done, total));
    m_dialog->setValue(done);
    // The music is made on the calling thread, so events are processed here; without that, the
    // dialog would not repaint between reports.
    QApplication::processEvents();
  }

 private:
  static QString label(const QString& making, int done, int total) {
    return QStringLiteral("Making the demo collection (only at its first start)\n"
                          "Writing the music file %1:  %2 of %3 done")
        .arg(making)
        .arg(done)
        .arg(total);
  }

  std::unique_ptr<QProgressDialog> m_dialog;
};

std::unique_ptr<kestra::audio::AudioOutput> makeOutput(const QString& name) {
  // Only the name "null" picks the silent output; any other name, the empty one included, gets
  // PortAudio.
  if (name == QLatin1String("null")) return std::make_unique<kestra::audio::NullOutput>();
  return std::make_unique<kestra::audio::PortAudioOutput>();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const kestra::LaunchOptions options = kestra::LaunchOptions::parse(arguments);
  if (options.action == kestra::LaunchOptions::Action::Exit) {
    // The text goes to stdout when the exit code is 0 and to stderr otherwise, before any
    // QApplication is made.
    std::fputs(qPrintable(options.output), options.exitCode == 0 ? stdout : stderr);
    return options.exitCode;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kestra-player"));
  QApplication::setApplicationVersion(kestra::app_version::dotted());
  // Closing the last window does not end the program; only the shell's finished signal, connected
  // below, calls exit.
  QApplication::setQuitOnLastWindowClosed(false);

  // In demo mode with no folder given, the demo's own folder is used; a folder given on the
  // command line wins even in demo mode.
  const QString requested = options.demo && options.dataDir.isEmpty()
                                ? kestra::demo::DemoCollection::defaultDirectory()
                                : options.dataDir;
  const QString dataDir =
      kestra::DataDirectory::resolve(requested, QApplication::applicationDirPath());
  if (dataDir.isEmpty()) {
    std::fprintf(stderr, "Cannot create the data directory.\n");
    return 1;
  }
  if (options.demo) {
    DemoProgress progress;
    // std::ref passes this DemoProgress itself rather than a copy inside the std::function, so its
    // one dialog serves every report and goes away when this block ends.
    if (!kestra::demo::DemoCollection::ensure(dataDir, std::ref(progress)) ||
        !kestra::demo::ensurePictures(dataDir)) {
      std::fprintf(stderr, "Cannot create the demo collection in %s.\n", qPrintable(dataDir));
      return 1;
    }
  }

  // A scripted run answers its own message boxes (and notes them).
  kestra::Automation* scriptRunner = nullptr;
  kestra::QtDialogs boxes;
  kestra::AutomationDialogs scriptedBoxes(scriptRunner);
  kestra::Dialogs& dialogs =
      options.automation.isEmpty() ? static_cast<kestra::Dialogs&>(boxes) : scriptedBoxes;
  kestra::audio::AudioEngine engine(makeOutput(options.audioOutput));
  kestra::audio::SourceFactory sources;
  kestra::audio::EngineStartupCheck audioCheck(engine, sources);
  kestra::Session session(dataDir, dialogs, audioCheck);
  kestra::BassPlayer player(engine, sources, session.playbackControls());
  // The session takes the dialogs and the audio check first. The player is built from the
  // session's playback controls, and only then is it handed back to the session.
  session.setPlayer(&player);
  // Lengths of new music files come from decoders of their own.
  kestra::audio::SourceLengthProbe lengthProbe(sources);
  session.setLengthProbe(&lengthProbe);
  // CD tracks come from the drive the settings name (or a disc image).
  kestra::audio::LibcdioDrive cdDrive;
  session.setCdDrive(&cdDrive);

  kestra::AppShell shell(session);
  QObject::connect(&shell, &kestra::AppShell::finished, &app, [] { QApplication::exit(0); });
  // When start-up ends the program, main returns 0 without entering the event loop.
  if (!shell.start()) return 0;

  // Remote commands wait while a window of the program waits for an answer.
  session.setModalProbe([] { return QApplication::activeModalWidget() != nullptr; });

  // Media keys, Bluetooth buttons and playerctl; a bare console has no bus.
  kestra::MprisService mpris(session);
  mpris.registerOnSessionBus();

  // The phones' remote and display, on when the programmer left it on.
  kestra::PhoneRemote phoneRemote(session, dialogs);
  auto* remotePanel = new kestra::PhoneRemotePanel(phoneRemote, &shell.mainWindow());
  shell.mainWindow().addPanel(kestra::MainWindow::Area::Notices, remotePanel);
  remotePanel->addMenuEntries(shell.mainWindow().menu(kestra::MainWindow::Menu::Options));

  kestra::Automation automation(session);
  scriptRunner = &automation;
  shell.serveAutomation(automation);
  QObject::connect(&automation, &kestra::Automation::exitRequested, &shell.mainWindow(),
                   &QWidget::close);
  // The automation results "remote" and "pairing" are refreshed on every change of the remote, and
  // once right after it starts.
  const auto noteRemote = [&automation, &phoneRemote] {
    automation.setResult(QStringLiteral("remote"), phoneRemote.baseUrl());
    automation.setResult(QStringLiteral("pairing"), phoneRemote.pairingCode().code());
  };
  QObject::connect(&phoneRemote, &kestra::PhoneRemote::changed, &app, noteRemote);
  // A port of zero or more means the command line named a listening address; an address that does
  // not parse ends the program with 1.
  if (options.remotePort >= 0) {
    const QHostAddress address(options.remoteAddress);
    if (address.isNull()) {
      std::fprintf(stderr, "Bad --remote-listen address \"%s\".\n", qPrintable(options.remoteAddress));
      return 1;
    }
    phoneRemote.startAt(address, static_cast<quint16>(options.remotePort));
  }
  else
    phoneRemote.start();
  noteRemote();
  if (!options.statusFile.isEmpty()) {
    // Kept up to date each second and after every change of the sequence.
    const QString status = options.statusFile;
    // The file name is captured by value; automation is captured by reference and lives until main
    // returns after exec.
    const auto write = [&automation, status] { automation.writeStatus(status); };
    QObject::connect(&session.sequencer().clockTimer(), &QTimer::timeout, &app, write);
    QObject::connect(&session.sequencer(), &kestra::Sequencer::viewChanged, &app, write);
    QObject::connect(&automation, &kestra::Automation::stepDone, &app, write);
    write();
  }
  if (!options.automation.isEmpty()) {
    const auto script = kestra::textfile::readLinesAnyEnding(options.automation);
    // The script is read now but run from a zero timer once the event loop is running. A missing
    // file or a failed run only prints a message, and the program goes on.
    QTimer::singleShot(0, &app, [&automation, script] {
      if (!script || !automation.run(*script)) std::fprintf(stderr, "automation script failed\n");
    });
  }

  if (options.reportWindows) {
    // The windows are listed when the event loop first runs, after start-up has shown them, and
    // the program then exits with 0.
    QTimer::singleShot(0, &app, [] {
      reportVisibleWindows();
      QApplication::exit(0);
    });
  }
  return app.exec();
}
