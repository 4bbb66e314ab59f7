/*
 * Draws four groups of three bars from the Selector's counts, under two check boxes that choose
 * whether queued and played dances are included. A box click goes to the Histograms model; both
 * boxes are then reset from the model's flags and the widget repaints. The Selector's
 * histogramsChanged signal and the queue's changed signal also trigger a repaint. paintEvent takes
 * the counts from Selector::bars and scales the bar heights from Histograms::heights into the
 * space below the boxes.
 */
#include "selector/ui/HistogramsWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/Session.h"

namespace kestra {

HistogramsWidget::HistogramsWidget(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("Histograms"));
  setMinimumHeight(120);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(new QLabel(QStringLiteral("Show in Histograms:"), this));
  m_queue = new QCheckBox(QStringLiteral("Queue"), this);
  m_played = new QCheckBox(QStringLiteral("Played"), this);
  m_queue->setChecked(true);
  m_played->setChecked(true);
  boxes->addWidget(m_queue);
  boxes->addWidget(m_played);
  boxes->addStretch(1);
  layout->addLayout(boxes);
  layout->addStretch(1);
  Histograms& h = session.selector().histograms();
  // Reading the flags back means the boxes show what the model holds after a click, even if it
  // kept a different value.
  const auto sync = [this, &h] {
    m_queue->setChecked(h.showQueue);
    m_played->setChecked(h.showPlayed);
    update();
  };
  // clicked fires only on user action, not on setChecked, so sync's setChecked calls do not loop
  // back here.
  connect(m_queue, &QCheckBox::clicked, this, [&h, sync](bool on) {
    h.setShowQueue(on);
    sync();
  });
  connect(m_played, &QCheckBox::clicked, this, [&h, sync](bool on) {
    h.setShowPlayed(on);
    sync();
  });
  connect(&session.selector(), &Selector::histogramsChanged, this, qOverload<>(&QWidget::update));
  connect(&session.queue(), &ProgramQueue::changed, this, qOverload<>(&QWidget::update));
}

void HistogramsWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto counts = m_session.selector().bars();
  const auto heights = Histograms::heights(counts);
  const char* captions[] = {"Single Couple Other", "Slow    Med    Fast", "Easy    Med    Hard",
                            "Old      Mid     New"};
  const QColor fills[] = {QColor(128, 255, 128), QColor(128, 255, 255), QColor(255, 128, 255)};
  // The bars start below the check-box row.
  const int top = m_queue->geometry().bottom() + 6;
  const int captionHeight = fontMetrics().height();
  const int baseline = height() - captionHeight - 2;
  // At least 10 pixels of bar height, even in a very short widget.
  const int full = std::max(10, baseline - top - fontMetrics().height());
  const int groupWidth = width() / Histograms::kGroups;
  // With four groups, a width of 260 gives groupWidth 65 and bar (65 - 8) / 3 = 19, leaving 17
  // pixels drawn per bar.
  const int bar = std::max(6, (groupWidth - 8) / 3);
  for (int g = 0; g < Histograms::kGroups; ++g) {
    const int x0 = g * groupWidth + 2;
    for (int b = 0; b < Histograms::kBars; ++b) {
      // Heights are given out of kFullHeight and scaled to `full` pixels with integer division, so
      // a height equal to kFullHeight fills the whole space.
      const int h = heights[g][b] * full / Histograms::kFullHeight;
      const QRect r(x0 + b * bar, baseline - h, bar - 2, h);
      p.fillRect(r, fills[b]);
      // The count is drawn in a line-high box just above the bar's top.
      p.drawText(QRect(r.left(), r.top() - fontMetrics().height(), bar, fontMetrics().height()),
                 Qt::AlignCenter, QString::number(counts[g][b]));
    }
    QFont small = font();
    // Captions use a font 2 points smaller, never below 6, and the normal font is restored after
    // each one.
    small.setPointSize(std::max(6, small.pointSize() - 2));
    p.setFont(small);
    p.drawText(QRect(x0, baseline + 1, groupWidth - 2, captionHeight), Qt::AlignLeft,
               QString::fromLatin1(captions[g]));
    p.setFont(font());
  }
}

}  // namespace kestra
