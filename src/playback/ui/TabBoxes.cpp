/*
 * Keeps eight hidden checkboxes. On each Tabs::changed signal and each resize, it shows the boxes
 * whose tab is shown and places each one at its step's fraction of the strip width. A mouse press
 * on a box goes to Tabs by index, as a jump or a delete. The boxes take no focus and never change
 * their check state.
 */
#include "playback/ui/TabBoxes.h"

#include <QCheckBox>
#include <QMouseEvent>

#include "playback/Tabs.h"
#include "selector/ui/PlainToolTip.h"

namespace kestra {

TabBoxes::TabBoxes(Tabs& tabs, QWidget* parent) : QWidget(parent), m_tabs(tabs) {
  setObjectName(QStringLiteral("TabBoxes"));
  for (std::size_t i = 0; i < m_boxes.size(); ++i) {
    auto* b = new QCheckBox(this);
    // The object names run from tab0 to tab7.
    b->setObjectName(QStringLiteral("tab%1").arg(i));
    b->setFocusPolicy(Qt::NoFocus);
    b->installEventFilter(this);
    b->hide();
    m_boxes[i] = b;
  }
  connect(&tabs, &Tabs::changed, this, &TabBoxes::refresh);
  refresh();
}

void TabBoxes::refresh() {
  const auto& boxes = m_tabs.boxes();
  for (std::size_t i = 0; i < m_boxes.size(); ++i) {
    QCheckBox* b = m_boxes[i];
    // Tabs::boxes() must hold at least as many entries as there are checkboxes.
    const Tabs::Box& t = boxes[i];
    b->setVisible(t.shown);
    if (!t.shown) continue;
    b->setToolTip(plainToolTip(t.name));
    const QSize size = b->sizeHint();
    // For example, width 400 with a step at half of kSteps gives x 200. x is capped so a box never
    // runs past the right edge, and it becomes 0 when the box is wider than the strip.
    const int x = width() * t.step / Tabs::kSteps;
    b->setGeometry(std::min(x, std::max(0, width() - size.width())), 0, size.width(), height());
  }
}

void TabBoxes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

bool TabBoxes::eventFilter(QObject* watched, QEvent* event) {
  const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
  if (it == m_boxes.end()) return QWidget::eventFilter(watched, event);
  const int i = static_cast<int>(it - m_boxes.begin());
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton)
      m_tabs.jumpToTab(i);
    else if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ShiftModifier))
      m_tabs.deleteTab(i);
    // Every press is consumed, so a plain right click or any other button does nothing.
    return true;
  }
  // The boxes mark places; they are never ticked.
  return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
}

}  // namespace kestra
