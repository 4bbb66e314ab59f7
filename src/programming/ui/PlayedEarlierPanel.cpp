/*
 * Shows ten read-only boxes over the session's played log through a PlayedLogView that tracks the
 * scroll offset and edit keys. Log changes and scroll bar moves both end in redraw(), which fills
 * the boxes, colours them by dance name and syncs the bar without echoing back. With "Edit"
 * checked the boxes unlock and key releases go through the view, which says which box and caret
 * get focus next.
 */
#include "programming/ui/PlayedEarlierPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/Session.h"
#include "core/WheelStep.h"
#include "playback/ui/DropLabel.h"
#include "programming/DanceColors.h"
#include "programming/ui/StoredColor.h"

namespace kestra {

PlayedEarlierPanel::PlayedEarlierPanel(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_view(session.playedLog()) {
  setObjectName(QStringLiteral("PlayedEarlierPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  auto* heading = new DropLabel(QStringLiteral("Played Earlier"), this);
  heading->setObjectName(QStringLiteral("playedEarlierHeading"));
  // Dances dropped on the heading are handed to the sequencer through playDroppedDances.
  playDroppedDances(heading, session.sequencer());
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  m_edit = new QCheckBox(QStringLiteral("Edit"), this);
  top->addWidget(heading, 1);
  top->addWidget(m_edit);
  layout->addLayout(top);
  auto* body = new QHBoxLayout;
  auto* boxes = new QVBoxLayout;
  boxes->setSpacing(0);
  // The filter on each box catches the wheel and, while editing, key releases.
  for (int i = 0; i < PlayedLogView::kBoxes; ++i) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QStringLiteral("played%1").arg(i));
    b->setReadOnly(true);
    b->installEventFilter(this);
    boxes->addWidget(b);
    m_boxes[static_cast<std::size_t>(i)] = b;
  }
  m_bar = new QScrollBar(Qt::Vertical, this);
  body->addLayout(boxes, 1);
  body->addWidget(m_bar);
  layout->addLayout(body);

  connect(&session.playedLog(), &PlayedLog::changed, this, [this] {
    // While editing the view stays put; otherwise it jumps to the newest entries.
    if (!m_edit->isChecked()) m_view.followEnd();
    redraw();
  });
  connect(m_bar, &QScrollBar::valueChanged, this, [this](int v) {
    m_view.setOffset(v);
    redraw();
  });
  connect(m_edit, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking locks every box again.
    for (QLineEdit* b : m_boxes) b->setReadOnly(!on);
    Q_EMIT editingChanged(on);
  });
  redraw();
}

void PlayedEarlierPanel::redraw() {
  const PlayedLog& log = m_session.playedLog();
  const DanceDatabase& db = m_session.database();
  for (int i = 0; i < PlayedLogView::kBoxes; ++i) {
    QLineEdit* b = m_boxes[static_cast<std::size_t>(i)];
    const QString text = log.entry(m_view.offset() + i);
    // Text is set only when it differs, since setText moves the caret and would lose the editor's
    // place.
    if (b->text() != text) b->setText(text);
    // The box colour comes from the dance named in it, with dance_colors::kWhite passed as the
    // default.
    const int color = dance_colors::colorOfName(text, db, m_session.settings(), dance_colors::kWhite);
    b->setStyleSheet(readableOnStyle(color));
  }
  // Signals are blocked so these updates do not re-enter the valueChanged handler.
  m_bar->blockSignals(true);
  m_bar->setVisible(m_view.scrollBarShown());
  m_bar->setRange(0, m_view.scrollMaximum());
  m_bar->setValue(m_view.offset());
  m_bar->blockSignals(false);
}

bool PlayedEarlierPanel::eventFilter(QObject* watched, QEvent* event) {
  // Each wheel step moves the bar by 5 within its range; setValue then emits valueChanged, which
  // sets the offset and redraws.
  if (event->type() == QEvent::Wheel && !m_session.skipWheelHook()) {
    m_wheel.add(static_cast<QWheelEvent*>(event)->angleDelta().y(), [this](int upDown) {
      m_bar->setValue(wheelStep(m_bar->value(), upDown, 5, m_bar->minimum(), m_bar->maximum()));
    });
    return true;
  }
  // Keys are ignored unless editing, and only for the ten boxes.
  if (event->type() != QEvent::KeyRelease || !m_edit->isChecked()) return false;
  const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
  if (it == m_boxes.end()) return false;
  const int i = static_cast<int>(it - m_boxes.begin());
  QLineEdit* b = *it;
  using Key = PlayedLogView::Key;
  Key key = Key::Other;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up: key = Key::Up; break;
    case Qt::Key_Down: key = Key::Down; break;
    case Qt::Key_Left: key = Key::Left; break;
    case Qt::Key_Right: key = Key::Right; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = Key::Enter; break;
    case Qt::Key_Backspace: key = Key::Backspace; break;
    default: break;
  }
  // The view applies the key to the log and returns the box and caret that should get focus; the
  // boxes are redrawn first so the target shows its new text.
  const auto focus = m_view.keyReleased(i, key, b->text(), b->cursorPosition());
  redraw();
  QLineEdit* target = m_boxes[static_cast<std::size_t>(focus.box)];
  target->setFocus();
  if (focus.caret == PlayedLogView::Focus::Caret::Start) target->setCursorPosition(0);
  if (focus.caret == PlayedLogView::Focus::Caret::End) target->setCursorPosition(target->text().size());
  // Not consumed, so the box still handles the key release itself.
  return false;
}

}  // namespace kestra
