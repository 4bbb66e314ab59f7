/*
 * Shows, under the Selector, five small labels and a floating comment line for the row under the
 * pointer; dance_info::hover supplies all the text and the placement. The labels keep their space
 * while hidden, so the layout does not shift when they appear. The comment label is parented to
 * the strip's parent, so it can lie over other widgets, and it hides itself when the pointer
 * reaches it.
 */
#include "selector/ui/HoverStrip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "app/Session.h"
#include "selector/DanceInfo.h"

namespace kestra {

HoverStrip::HoverStrip(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("HoverStrip"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QFont small = font();
  small.setPointSize(std::max(7, small.pointSize() - 1));
  for (QLabel*& l : m_labels) {
    l = new QLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setFont(small);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    QSizePolicy keep(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The hidden labels keep their share of the row, so showing them does not move their
    // neighbors.
    keep.setRetainSizeWhenHidden(true);
    l->setSizePolicy(keep);
    l->setFixedHeight(QFontMetrics(small).height() + 2);
    layout->addWidget(l, 1);
    l->hide();
  }
  // The comment line floats over the window where its length puts it.
  m_comment = new QLabel(parent ? parent : this);
  m_comment->setObjectName(QStringLiteral("hoverComment"));
  m_comment->setTextFormat(Qt::PlainText);
  m_comment->setStyleSheet(QStringLiteral("background: rgb(255,255,225); color: black;"));
  m_comment->setMouseTracking(true);
  m_comment->installEventFilter(this);
  m_comment->hide();
}

void HoverStrip::showHoverInfo(const QString& rowText) {
  const auto hover = dance_info::hover(rowText, m_session.database(), m_session.settings());
  // With no hover result, everything stays as last shown.
  if (!hover) return;
  // When energy or complexity is absent, its label keeps its previous text.
  if (hover->energy) m_labels[0]->setText(*hover->energy);
  if (hover->complexity) m_labels[1]->setText(*hover->complexity);
  m_labels[2]->setText(hover->choreographer);
  m_labels[3]->setText(hover->fourth);
  m_labels[4]->setText(hover->length);
  for (QLabel* l : m_labels) l->setVisible(hover->labelsShown);
  if (!hover->commentShown) {
    m_comment->hide();
    return;
  }
  QWidget* area = m_comment->parentWidget();
  // The left edge is clamped so at least 80 pixels stay in the area. For example, commentLeft 3000
  // gives 200, and in a 250-wide area this is limited to 170; a commentWidth of 1500 gives 100,
  // limited to the 80 left.
  const int left = std::min(hover->commentLeft / 15, std::max(0, area->width() - 80));
  const int width = std::min(hover->commentWidth / 15, area->width() - left);
  // The line sits just below the strip's bottom, in the area's coordinates.
  const QPoint at = mapTo(area, QPoint(0, height()));
  m_comment->setText(hover->comment);
  m_comment->setGeometry(left, at.y(), width, m_comment->sizeHint().height());
  m_comment->show();
  m_comment->raise();
}

bool HoverStrip::eventFilter(QObject* watched, QEvent* event) {
  // Pointing at the comment line hides it.
  if (watched == m_comment && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
    m_comment->hide();
  return QWidget::eventFilter(watched, event);
}

}  // namespace kestra
