/*
 * Builds the Holder panel: heading, rows, a scroll bar and a trash can, wired to the Session's
 * Holder. The rows draw by asking the Holder for each visible row; clicks, drops and wheel turns
 * go to the Holder or the session's drop handling, and every Holder change calls refresh(), which
 * syncs the bar without echoing back. The event filter on the rows shows the bar only at the right
 * edge while a scroll marker is visible.
 */
#include "programming/ui/HolderPanel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "programming/ui/PanelHeading.h"
#include "programming/ui/QueueRowsWidget.h"

namespace kestra {

HolderPanel::HolderPanel(Session& session, std::function<bool()> takeShiftFlag, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("HolderPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_heading = new PanelHeading(QStringLiteral("Holder"), QStringLiteral(" Clr Holder"), this);
  auto* body = new QHBoxLayout;
  m_rows = new QueueRowsWidget(DragPayload::Source::Holder, Holder::kRows, this);
  m_rows->setObjectName(QStringLiteral("holderRows"));
  m_bar = new QScrollBar(Qt::Vertical, this);
  // Page step of 5 rows; the bar starts hidden until the pointer reaches the edge.
  m_bar->setPageStep(5);
  m_bar->hide();
  body->addWidget(m_rows, 1);
  body->addWidget(m_bar);
  m_trash = new TrashCan(this);
  // Hidden until the first row click shows it.
  m_trash->hide();
  layout->addWidget(m_heading);
  layout->addLayout(body, 1);
  layout->addWidget(m_trash, 0, Qt::AlignLeft);

  Holder& holder = session.holder();
  m_rows->rowAt = [&holder](int r) { return holder.visibleRow(r); };
  m_rows->isScrollMarker = [&holder](int r) { return holder.rowIsScrollMarker(r); };
  // takeShiftFlag() is called on each click, so the flag is used up even by a plain click.
  m_rows->onClick = [this, &holder, takeShiftFlag](int r) {
    holder.clickRow(r, takeShiftFlag());
    m_trash->show();
  };
  m_rows->onDrop = [&session](int r, const DragPayload& p, bool lowerHalf) {
    session.drops().dropOnHolder(r, p, lowerHalf);
  };
  m_heading->onPress = [&session, &holder] {
    if (session.dialogs().askYesNo(QStringLiteral("Are you sure you want to clear the holder?")))
      holder.clear();
  };
  // Drags are still accepted on the heading, but dropping there changes nothing.
  m_heading->onDrop = [](const DragPayload&) {};  // nothing lands on the Holder's heading
  m_trash->onDrop = [&session](const DragPayload& p) { session.drops().dropOnTrash(p); };
  connect(&holder, &Holder::changed, this, &HolderPanel::refresh);
  // The bar drives the Holder's offset; the Holder's changed signal then runs refresh() to set the
  // bar back.
  connect(m_bar, &QScrollBar::valueChanged, &holder, &Holder::setOffset);
  m_rows->installEventFilter(this);
  refresh();
}

void HolderPanel::refresh() {
  const Holder& holder = m_session.holder();
  // Signals are blocked so that setting range and value does not emit valueChanged and call
  // setOffset again.
  m_bar->blockSignals(true);
  m_bar->setRange(0, holder.scrollMaximum());
  m_bar->setValue(holder.offset());
  m_bar->blockSignals(false);
  m_rows->update();
}

bool HolderPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_rows && event->type() == QEvent::MouseMove) {
    // The scroll bar shows only at the rows' right edge, and only while a
    // scroll marker says there is more.
    const auto* move = static_cast<QMouseEvent*>(event);
    const Holder& holder = m_session.holder();
    // The edge is the last scroll-bar-width of pixels of the rows.
    const bool atEdge = move->position().x() >= m_rows->width() - m_bar->sizeHint().width();
    // There is more to see when the first or the last row shows a scroll marker.
    const bool more = holder.rowIsScrollMarker(0) || holder.rowIsScrollMarker(Holder::kLastRow);
    m_bar->setVisible(atEdge && more);
  } else if (watched == m_rows && event->type() == QEvent::Wheel && !m_session.skipWheelHook()) {
    m_wheel.add(static_cast<QWheelEvent*>(event)->angleDelta().y(),
                [this](int upDown) { m_session.holder().wheel(upDown); });
    // Consumed, so the rows never scroll on their own.
    return true;
  } else if (watched == m_rows && event->type() == QEvent::Leave) {
    // Leaving the rows onto the bar keeps it visible.
    if (!m_bar->underMouse()) m_bar->hide();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kestra
