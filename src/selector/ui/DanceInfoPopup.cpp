/*
 * Shows a dance's data as read-only plain text in a blue box over the main window, and draws two
 * lines from the box's right corners to the pressed action box. The constructor builds the text
 * box and a separate line overlay parented to the window, then filters every event of the
 * application. showDanceInfo fills, sizes and places both widgets, and closePopup hides both. The
 * filter closes the popup on Escape, on a right-button release anywhere, or when the main window
 * is deactivated, and it never consumes an event.
 */
#include "selector/ui/DanceInfoPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/Session.h"
#include "selector/DanceInfo.h"

namespace kestra {
namespace {

// Two lines from the popup's right edge to the pressed box.
class LeaderLines : public QWidget {
 public:
  explicit LeaderLines(QWidget* parent) : QWidget(parent) {
    // The overlay covers the whole window, so it must let mouse events pass through to the widgets
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // These points are in the window's coordinates, because the overlay is resized to the window's
  // rect before they are set.
  QPoint fromTop, fromBottom, to;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.drawLine(fromTop, to);
    p.drawLine(fromBottom, to);
  }
};

}  // namespace

DanceInfoPopup::DanceInfoPopup(Session& session, QWidget* window)
    : QWidget(window), m_session(session), m_window(window) {
  setObjectName(QStringLiteral("DanceInfoPopup"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setFocusPolicy(Qt::NoFocus);
  m_text->setTabStopDistance(64);
  m_text->setStyleSheet(QStringLiteral("background: rgb(0,0,160); color: white;"));
  layout->addWidget(m_text);
  // The lines are parented to the window, not to the popup, so they can reach an action box
  // outside the popup's area.
  m_lines = new LeaderLines(window);
  m_lines->hide();
  hide();
  // An application-wide filter sees keys and releases whichever widget receives them.
  qApp->installEventFilter(this);
}

void DanceInfoPopup::showDanceInfo(const DanceRecord& dance, QWidget* actionBox) {
  // A dance with no display name shows nothing and leaves any popup already shown as it was.
  if (dance.displayName.isEmpty()) return;
  const QString text = dance_info::popupText(dance, m_session.settings(), m_session.currentDatabase());
  QFont f = m_text->font();
  f.setPointSize(dance_info::popupPointSize(text));
  m_text->setFont(f);
  // Plain text: whatever a name or comment holds is shown as it stands.
  m_text->setPlainText(text);
  // As tall as its lines (within the window).
  const int lineCount = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  // The height is capped at the space below the popup's top, 5520 / 15 = 368. For example, a line
  // spacing of 16 and 10 lines give 176; in a 600-high window the cap is 232, so 176 is used.
  const int height = std::min(QFontMetrics(f).lineSpacing() * lineCount + 16, m_window->height() - 5520 / 15);
  // The floor of 60 applies when the window is short enough that the cap falls below it, or goes
  // negative.
  setGeometry(1020 / 15, 5520 / 15, 420, std::max(60, height));
  show();
  raise();
  m_box = actionBox;
  auto* lines = static_cast<LeaderLines*>(m_lines);
  // The overlay is re-fitted to the window on every show, so the mapped points below land where
  // they are drawn.
  lines->setGeometry(m_window->rect());
  if (actionBox) {
    // The popup's parent is the window, so its geometry is already in the overlay's coordinates.
    lines->fromTop = geometry().topRight();
    lines->fromBottom = geometry().bottomRight();
    lines->to = actionBox->mapTo(m_window, actionBox->rect().center());
    lines->show();
    lines->raise();
  }
}

void DanceInfoPopup::closePopup() {
  hide();
  m_lines->hide();
}

bool DanceInfoPopup::eventFilter(QObject* watched, QEvent* event) {
  // A hidden popup ignores every event.
  if (!isVisible()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) closePopup();
      break;
    // Only the main window's own deactivation counts, not deactivation reported for other watched
    // objects.
    case QEvent::WindowDeactivate:
      // A message box that opens while the button is held takes the release.
      if (watched == m_window) closePopup();
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) closePopup();
      break;
    default:
      break;
  }
  // Events always continue to their targets, so an Escape or a release still does its usual work.
  return false;
}

}  // namespace kestra
