#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/AppVersion.h"
#include "app/LaunchOptions.h"
#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/QtDialogs.h"
#include "core/DataDirectory.h"
#include "playback/AudioEngineCheck.h"

namespace {

// Until the audio engine arrives there is nothing to check.
class NoAudioCheck : public kestra::AudioEngineCheck {
 public:
  QStringList problems() override { return {}; }
};

void reportVisibleWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !w->objectName().isEmpty())
      std::printf("window: %s\n", qPrintable(w->objectName()));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const kestra::LaunchOptions options = kestra::LaunchOptions::parse(arguments);
  if (options.action == kestra::LaunchOptions::Action::Exit) {
    std::fputs(qPrintable(options.output), options.exitCode == 0 ? stdout : stderr);
    return options.exitCode;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kestra-player"));
  QApplication::setApplicationVersion(kestra::app_version::dotted());
  QApplication::setQuitOnLastWindowClosed(false);

  const QString dataDir =
      kestra::DataDirectory::resolve(options.dataDir, QApplication::applicationDirPath());
  if (dataDir.isEmpty()) {
    std::fprintf(stderr, "Cannot create the data directory.\n");
    return 1;
  }

  kestra::QtDialogs dialogs;
  NoAudioCheck audioCheck;
  kestra::Session session(dataDir, dialogs, audioCheck);
  kestra::AppShell shell(session);
  QObject::connect(&shell, &kestra::AppShell::finished, &app, [] { QApplication::exit(0); });
  if (!shell.start()) return 0;

  if (options.reportWindows) {
    QTimer::singleShot(0, &app, [] {
      reportVisibleWindows();
      QApplication::exit(0);
    });
  }
  return app.exec();
}
