/*
 * Manages the Dance Hall Display window through the DisplayWindow and WindowServices interfaces.
 * It switches the display on and off, stores its place in the settings and mon2.txt, and resets it
 * when it is lost or covered by the main window. Each refresh rebuilds the content, renders it and
 * then runs the position check. A repeating keep-focus timer holds off focus handoff and position
 * checks for ten seconds after each key. A single-shot screen-saver timer brings the display
 * forward.
 */
#include "display/SecondMonitor.h"

#include <cstdlib>

#include <QFile>

#include "app/Session.h"
#include "core/TextFile.h"
#include "display/DisplayWindow.h"
#include "display/WindowServices.h"

namespace kestra {
namespace {

constexpr int kClearance = 500;  // twips between the display and the main window
// How far a window manager may put a window from where it was asked to.
constexpr int kPlacementTolerance = 100 * kTwipsPerPixel;

bool nearlyEqual(const QRect& a, const QRect& b) {
  return std::abs(a.left() - b.left()) <= kPlacementTolerance &&
         std::abs(a.top() - b.top()) <= kPlacementTolerance &&
         std::abs(a.width() - b.width()) <= kPlacementTolerance &&
         std::abs(a.height() - b.height()) <= kPlacementTolerance;
}

}  // namespace

const QString SecondMonitor::kRescueMessage = QStringLiteral(
    "Dance Hall Display may have been on a 2nd monitor that is no longer attached - we moved it "
    "for you");
const QString SecondMonitor::kBlockedMessage = QStringLiteral(
    "We reset size of Dance Hall Display so it's not completely blocked by Programming screen");

SecondMonitor::SecondMonitor(Session& session, QObject* parent) : QObject(parent), m_session(session) {
  m_keepFocusTimer.setInterval(10000);
  m_screenSaverTimer.setInterval(50000);
  m_screenSaverTimer.setSingleShot(true);
  m_noticeTimer.setInterval(8000);
  connect(&m_keepFocusTimer, &QTimer::timeout, this, &SecondMonitor::onKeepFocusTick);
  connect(&m_screenSaverTimer, &QTimer::timeout, this, &SecondMonitor::onScreenSaverTimer);
  connect(&m_noticeTimer, &QTimer::timeout, &m_customize, &CustomizeBox::onNoticeTimer);
  // Each change of the Customize box restarts the notice timer with its current seconds, so a
  // valid answer shortens the wait to 1 s.
  connect(&m_customize, &CustomizeBox::changed, this, [this] {
    if (m_customize.timerRunning()) m_noticeTimer.start(m_customize.timerSeconds() * 1000);
  });
  connect(&m_customize, &CustomizeBox::rowsChosen, this,
          [this](int rows) { m_session.settings().displayCustomize = rows; });
  connect(&m_customize, &CustomizeBox::relayoutRequested, this, [this] {
    Q_EMIT layoutChanged();
    refreshDisplay();
  });
}

bool SecondMonitor::isShown() const { return m_window && m_window->isShown(); }

bool SecondMonitor::isOn() const {
  return (m_session.settings().displayFlags & Settings::kDisplayOnSecondMonitor) != 0;
}

bool SecondMonitor::hasSecondMonitor() const { return m_services && m_services->monitorCount() > 1; }

// The previous content is passed in so that build can keep the big text and duration. The position
// check is skipped while the setup callback reports true.
void SecondMonitor::refreshDisplay() {
  if (isShown()) writeMon2();
  m_content = display_content::build(m_session, m_content);
  if (m_window) m_window->render(m_content);
  Q_EMIT contentChanged();
  if (!(m_setupOpen && m_setupOpen())) positionCheck();
}

void SecondMonitor::saveSessionSettings() { m_session.rewriteSessionSettings(); }

QRect SecondMonitor::storedGeometry() const {
  const Settings& s = m_session.settings();
  // With no stored size, the window falls back to 15000 x 11000 twips.
  const int width = s.displayWidth > 0 ? s.displayWidth : 15000;
  const int height = s.displayHeight > 0 ? s.displayHeight : 11000;
  return {s.displayLeft, s.displayTop, width, height};
}

void SecondMonitor::toggle() {
  if (isOn()) switchOff();
  else switchOn();
}

void SecondMonitor::switchOn() {
  // Without a window nothing changes, not even the on flag. keepMonitorOn first holds off the
  // position check during the refresh below.
  if (!m_window) return;
  keepMonitorOn();
  placeAsStored();
  m_session.settings().displayFlags |= Settings::kDisplayOnSecondMonitor;
  m_window->showDisplay();
  Q_EMIT onChanged(true);
  refreshDisplay();
  saveSessionSettings();
}

void SecondMonitor::placeAsStored() {
  // Normal state comes first so that the stored rectangle sets the normal size, not a maximised
  // frame.
  m_window->setWindowStateTo(DisplayWindow::State::Normal);
  m_window->setGeometryTwips(storedGeometry());
  // Only the first showing comes back maximised.
  if (m_session.settings().displayWindowState == static_cast<int>(DisplayWindow::State::Maximized) &&
      !m_maximizedRestored) {
    m_window->setWindowStateTo(DisplayWindow::State::Maximized);
    m_maximizedRestored = true;
  }
}

void SecondMonitor::switchOff() {
  // Geometry is remembered before hiding, while the window still reports where it stood.
  closedByUser();
  if (m_window) m_window->hideDisplay();
  saveSessionSettings();
}

void SecondMonitor::closedByUser() {
  m_session.settings().displayFlags &= ~Settings::kDisplayOnSecondMonitor;
  rememberGeometry();
  m_keepFocusTimer.stop();
  m_keepFocus = false;
  Q_EMIT onChanged(false);
}

void SecondMonitor::toggleColumn() {
  m_session.settings().displayFlags ^= Settings::kDisplayShowsComplexity;
  refreshDisplay();
}

void SecondMonitor::rememberGeometry() {
  if (!m_window) return;
  Settings& s = m_session.settings();
  const QRect g = m_window->geometryTwips();
  const DisplayWindow::State state = m_window->windowState();
  s.displayLeft = g.left();
  s.displayTop = g.top();
  // A maximised or minimised size is not stored, so the next normal showing keeps the last normal
  // size. Position and state are always stored.
  if (state == DisplayWindow::State::Normal) {
    s.displayWidth = g.width();
    s.displayHeight = g.height();
  }
  s.displayWindowState = static_cast<int>(state);
}

void SecondMonitor::reset(ResetReason reason) {
  if (!m_window) return;
  const bool splash = m_services && m_services->splashVisible();
  // A hidden display is switched on first unless a splash screen shows. After that, the reset
  // itself refreshes and raises only a shown display.
  if (!splash && !m_window->isShown()) switchOn();
  Settings& s = m_session.settings();
  m_window->setWindowStateTo(DisplayWindow::State::Normal);
  s.displayLeft = 0;
  s.displayTop = 0;
  const QRect placed = resetGeometry();
  m_window->setGeometryTwips(placed);
  // The new size is kept too, so that the next showing does not undo it.
  s.displayWidth = placed.width();
  s.displayHeight = placed.height();
  s.displayWindowState = static_cast<int>(DisplayWindow::State::Normal);
  m_window->centerBand();
  keepMonitorOn();
  // Rows go back to automatic (0) and displayReserved to 800.
  s.displayCustomize = 0;
  s.displayReserved = 800;
  if (m_window->isShown()) {
    refreshDisplay();
    m_window->bringToFront();
  }
  if (reason != ResetReason::Menu) {
    const QString& text = reason == ResetReason::StartupRescue ? kRescueMessage : kBlockedMessage;
    m_window->showInfo(text);
    m_session.notices().showNotice(text);
  }
  saveSessionSettings();
}

QRect SecondMonitor::resetGeometry() const {
  const QSize screen = m_services ? m_services->screenSize() : QSize(1280, 1024);
  // Whole pixels, so that the window can stand exactly there.
  const int width = static_cast<int>(0.9 * screen.width()) * kTwipsPerPixel;
  const int height = static_cast<int>(0.9 * screen.height()) * kTwipsPerPixel;
  return {0, 0, width, height};
}

bool SecondMonitor::startupRescue() {
  if (!m_services) return false;
  const Settings& s = m_session.settings();
  const QSize screen = m_services->screenSize();
  const int width = s.displayWidth > 0 ? s.displayWidth : 15000;
  const int left = s.displayLeft / kTwipsPerPixel;
  const int top = s.displayTop / kTwipsPerPixel;
  const int centre = (s.displayLeft + width / 2) / kTwipsPerPixel;
  // Compared in pixels. On one monitor 1920 wide, a left of 1000 is past half and triggers a
  // reset. So does a top below 0 or past half the height, or a centre left of 0.
  const bool senseless = (!hasSecondMonitor() && left > screen.width() / 2) || centre < 0 ||
                         top > screen.height() / 2 || top < 0;
  if (senseless) reset(ResetReason::StartupRescue);
  return senseless;
}

bool SecondMonitor::clearOfMainWindow() const {
  if (!m_window || !m_services) return true;
  const QRect d = m_window->geometryTwips();
  const QRect m = m_services->mainWindowTwips();
  // Clear means at least 500 twips above the main window's top, or reaching 500 past its left or
  // right edge. With no window or services it counts as clear.
  return d.top() <= m.top() - kClearance || d.left() <= m.left() - kClearance ||
         d.left() + d.width() >= m.left() + m.width() + kClearance;
}

void SecondMonitor::positionCheck() {
  if (!isShown() || m_window->windowState() == DisplayWindow::State::Minimized) return;
  if (clearOfMainWindow() || m_keepFocus) return;
  // Screens 17000 twips wide or less are never checked.
  if (!m_services || m_services->screenSize().width() * kTwipsPerPixel <= 17000) return;
  // Where a reset left it, resetting again only repeats the message every
  // few seconds. A window manager may have moved it by a panel's or a
  // title bar's height, or trimmed it to the free area.
  if (m_window->windowState() == DisplayWindow::State::Normal &&
      nearlyEqual(m_window->geometryTwips(), resetGeometry()))
    return;
  reset(ResetReason::PositionCheck);
}

void SecondMonitor::showIfOn() {
  if (!isOn() || !m_window) return;
  if (!m_window->isShown()) {
    placeAsStored();
    m_window->showDisplay();
    keepMonitorOn();
  }
  refreshDisplay();
  if (!clearOfMainWindow()) m_window->bringToFront();
}

void SecondMonitor::keepMonitorOn() {
  m_keepFocusTimer.start();
  m_keepFocus = true;
}

void SecondMonitor::onKeepFocusTick() {
  // The ten-second timer repeats; each tick ends the keep-focus spell and lets the position check
  // run.
  m_keepFocus = false;
  positionCheck();
}

void SecondMonitor::pointerMoved(const QPoint& twips) {
  const std::optional<QPoint> last = m_lastPointer;
  m_lastPointer = twips;
  if (!last) return;
  const QPoint d = twips - *last;
  // The first reading only records the point. Moves of 50 twips or less on both axes hand no focus
  // back, and neither does any move during keep-focus or a band drag.
  if (std::abs(d.x()) <= 50 && std::abs(d.y()) <= 50) return;
  if (m_keepFocus || m_bandDragging) return;
  Q_EMIT focusSearchRequested();
}

void SecondMonitor::functionKey(int number, bool shift) {
  keepMonitorOn();
  QString code;
  // F1 to F8 and F11 count only unshifted; F12 sends "12", or "12a" when shifted. Any other key
  // just keeps the monitor on.
  if (number >= 1 && number <= 8 && !shift) code = QString::number(number);
  else if (number == 11 && !shift) code = QStringLiteral("11");
  else if (number == 12) code = shift ? QStringLiteral("12a") : QStringLiteral("12");
  if (!code.isEmpty()) m_session.sequencer().remoteCommand(code);
}

void SecondMonitor::characterTyped() {
  keepMonitorOn();
  giveKeysBack();
}

void SecondMonitor::giveKeysBack() {
  m_keepFocus = false;
  Q_EMIT focusSearchRequested();
}

void SecondMonitor::restartScreenSaver() {
  // Each call restarts the single-shot 50 s timer, so the display comes forward 50 s after the
  // last restart. That happens unless the mode is OFF or Played Earlier is being edited.
  if (m_session.settings().screenSaverMode == QLatin1String("OFF") || m_playedEarlierEditing) {
    m_screenSaverTimer.stop();
    return;
  }
  m_screenSaverTimer.start();
}

void SecondMonitor::setPlayedEarlierEditing(bool editing) {
  m_playedEarlierEditing = editing;
  restartScreenSaver();  // stops it while editing
}

void SecondMonitor::onScreenSaverTimer() {
  // Nothing happens when the display is hidden or the busy-windows callback reports true.
  if (!isShown() || (m_busyWindows && m_busyWindows())) return;
  m_window->bringToFront();
}

void SecondMonitor::writeMon2() {
  if (!m_window) return;
  const QRect g = m_window->geometryTwips();
  // Offered at every refresh; written only when the position moved.
  const QString name = QStringLiteral("mon2.txt");
  // Writes one line, "left,top" in twips, such as "1500,300"; a failure is reported under the
  // file's name.
  m_session.writeFailures().check(
      textfile::writeLinesIfChanged(
          m_session.dataPath(name),
          {QString::number(g.left()) + QLatin1Char(',') + QString::number(g.top())}),
      name);
}

bool SecondMonitor::restoreFromMon2() {
  const auto lines = textfile::readLines(m_session.dataPath(QStringLiteral("mon2.txt")));
  if (!lines || lines->isEmpty()) return false;
  const QStringList parts = lines->first().split(QLatin1Char(','));
  bool okLeft = false, okTop = false;
  const int left = parts.value(0).trimmed().toInt(&okLeft);
  const int top = parts.value(1).trimmed().toInt(&okTop);
  // Needs exactly two integer fields: " 1500, 300 " works after trimming. "1500" alone or "a,b"
  // returns false and leaves the settings unchanged.
  if (parts.size() != 2 || !okLeft || !okTop) return false;
  m_session.settings().displayLeft = left;
  m_session.settings().displayTop = top;
  if (m_window) {
    QRect g = m_window->geometryTwips();
    // Only the position moves; the window keeps its size.
    g.moveTo(left, top);
    m_window->setGeometryTwips(g);
  }
  return true;
}

void SecondMonitor::setFudgeText(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // Unparsable text gives 800, and fractions are truncated, so "650.7" gives 650.
  m_fudge = ok ? static_cast<int>(value) : 800;
  Q_EMIT layoutChanged();
  refreshDisplay();
}

}  // namespace kestra
