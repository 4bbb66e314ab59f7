#include "app/ui/AppShell.h"

#include <QApplication>
#include <QPushButton>

#include "app/ui/MainWindow.h"
#include "app/ui/SplashWindow.h"
#include "app/ui/StartupChooser.h"
#include "core/Dialogs.h"

namespace kestra {

AppShell::AppShell(Session& session, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_splash(std::make_unique<SplashWindow>()),
      m_chooser(std::make_unique<StartupChooser>()),
      m_main(std::make_unique<MainWindow>(session)) {
  connect(m_main.get(), &MainWindow::exitRequested, this, [this] { requestExit(false); });
  m_main->setCloseGuard([this] { return onMainWindowClose(); });
  connect(m_chooser.get(), &StartupChooser::programmerPressed, this,
          &AppShell::onChooserProgrammer);
  connect(m_chooser.get(), &StartupChooser::closeRequested, this, &AppShell::onChooserClose);
}

AppShell::~AppShell() = default;

bool AppShell::start() {
  switch (m_session.startUp(*this)) {
    case Session::StartOutcome::AlreadyRunning:
    case Session::StartOutcome::AudioFailed:
      return false;
    case Session::StartOutcome::SettingsUnusable:
    case Session::StartOutcome::ChooserShown:
    case Session::StartOutcome::Resumed:
      break;
  }
  return true;
}

void AppShell::showSplash() {
  m_splash->show();
  m_splash->repaint();
}

void AppShell::hideSplash() { m_splash->hide(); }

void AppShell::applyStartupSettings() {
  const Settings& s = m_session.settings();
  m_main->duplicateWarningAction()->setChecked(
      s.duplicateWarning[static_cast<std::size_t>(
          database_id::index(m_session.currentDatabase()))] != 0);
}

void AppShell::showStartupChooser() {
  std::array<QString, StartupChooser::kProgrammerButtons> captions;
  const auto& names = m_session.settings().programmerNames;
  for (std::size_t i = 0; i < captions.size(); ++i) captions[i] = names[i];
  if (captions[0].isEmpty()) captions[0] = QStringLiteral("Guest");
  m_chooser->setProgrammerCaptions(captions);
  m_chooser->show();
}

void AppShell::showMainWindow() {
  m_main->show();
  m_main->raise();
}

void AppShell::onChooserProgrammer(const QString& caption) {
  m_session.setProgrammer(caption);
  m_chooser->hide();
  showMainWindow();
}

void AppShell::onChooserClose() {
  // Before a database is open, closing the chooser ends the program
  // without saving anything.
  if (m_main->isVisible()) {
    m_chooser->hide();
    return;
  }
  if (m_session.settings().doTradPopups &&
      !m_session.dialogs().askYesNo(QStringLiteral("Are you sure you want to exit?")))
    return;
  m_chooser->hide();
  m_shutDown = true;
  Q_EMIT finished();
}

void AppShell::requestExit(bool fromCloseBox) {
  // The playlist editor reports unsaved edits once it exists.
  const auto decision = m_session.confirmExit(false, fromCloseBox);
  if (decision != Session::ExitDecision::Exit) return;
  shutdownAndFinish();
}

bool AppShell::onMainWindowClose() {
  if (m_shutDown) return true;
  if (m_session.confirmExit(false, true) != Session::ExitDecision::Exit) return false;
  shutdownAndFinish();
  return true;
}

void AppShell::shutdownAndFinish() {
  if (m_shutDown) return;
  m_shutDown = true;
  m_session.shutdown(*this);
  m_main->closeForShutdown();
  m_chooser->hide();
  Q_EMIT finished();
}

void AppShell::setBusyCursor(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void AppShell::removeWheelSupport() {}

void AppShell::closeDisplay() {}

int AppShell::currentRepertoireMask() const { return 0; }

void AppShell::setFinalTitle() { m_main->setWindowTitle(QStringLiteral("KestraPlayer")); }

}  // namespace kestra
