/*
 * Draws the bar in units from 0 to 3900: a fill up to the marker, and a 6-pixel marker stripe that
 * is green or red. Clicks are mapped back to units by unitsAt and passed to onClick.
 */
#include "playback/ui/ProgressBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestra {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("progressBar"));
  setCursor(Qt::PointingHandCursor);
}

void ProgressBar::setMarker(int position) {
  // Out-of-range positions are clamped, and an unchanged position does not trigger a repaint.
  position = qBound(0, position, 3900);
  if (position == m_marker) return;
  m_marker = position;
  update();
}

void ProgressBar::setGreen(bool green) {
  if (green == m_green) return;
  m_green = green;
  update();
}

int ProgressBar::unitsAt(int x) const {
  // For example, width 390 and x 100 give 1000 units. A zero width returns 0, which avoids a
  // division by zero.
  return width() > 0 ? qBound(0, x * 3900 / width(), 3900) : 0;
}

void ProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(60, 60, 60));
  const int x = width() * m_marker / 3900;
  p.fillRect(QRect(0, 0, x, height()), QColor(110, 110, 160));
  p.fillRect(QRect(std::max(0, x - 3), 0, 6, height()), m_green ? QColor(0, 200, 0) : QColor(220, 0, 0));
}

void ProgressBar::mousePressEvent(QMouseEvent* event) {
  if (onClick) onClick(unitsAt(static_cast<int>(event->position().x())));
}

}  // namespace kestra
