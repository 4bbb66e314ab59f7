/*
 * Builds two teaching widgets for the main window and connects them to the session's Teaching
 * object. TeachingButtons stacks four buttons top to bottom, and each press or click calls a
 * Teaching method. TeachingZone is a drop label that turns dark red while a drag is over it and
 * hands any dropped payload to Teaching.
 */
#include "programming/ui/TeachingPanel.h"

#include <QVBoxLayout>

#include "app/Session.h"
#include "programming/ui/MarkerButton.h"

namespace kestra {

TeachingButtons::TeachingButtons(Session& session, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TeachingButtons"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // The handlers below keep only this reference and use it on every later press, so the session's
  // Teaching must outlive these buttons.
  Teaching& teaching = session.teaching();

  m_stop = new MarkerButton(QStringLiteral("Teaching stop"), this);
  m_stop->setToolTip(QStringLiteral(" Left click announces 'Teaching'"));
  // Left and right clicks reach different Teaching methods. Any other mouse button does nothing.
  m_stop->onPress = [&teaching](Qt::MouseButton b) {
    if (b == Qt::LeftButton)
      teaching.teachingStop();
    else if (b == Qt::RightButton)
      teaching.teachingStopRightButton();
  };
  // A dance dropped here plays next.
  m_stop->onDrop = [&teaching](const DragPayload& p) { teaching.dropOnTeachingStop(p); };
  // Besides the press handler, every click is also forwarded to Teaching::focusSearchRequested.
  connect(m_stop, &QPushButton::clicked, &teaching, &Teaching::focusSearchRequested);

  m_announcements = new MarkerButton(QStringLiteral("Announcements"), this);
  m_announcements->setToolTip(QStringLiteral(" Adds 'Announcements' to Program Queue "));
  m_announcements->onPress = [&teaching](Qt::MouseButton) { teaching.announcements(); };

  m_teaser = new QPushButton(QStringLiteral("Teaser"), this);
  m_teaser->setFocusPolicy(Qt::NoFocus);
  m_teaser->setToolTip(
      QStringLiteral(" Plays snippet of song, then pauses before playing whole dance "));
  connect(m_teaser, &QPushButton::clicked, &teaching, [&teaching] { teaching.teaser(); });

  m_recent = new QPushButton(QStringLiteral("Recently &Taught"), this);
  // With NoFocus, clicking the button leaves keyboard focus where it was.
  m_recent->setFocusPolicy(Qt::NoFocus);
  m_recent->setToolTip(QStringLiteral(" Inserts recently taught dances into Holder "));
  connect(m_recent, &QPushButton::clicked, &teaching, [&session, &teaching] {
    // The repertoire bits are read from the selector's filter at each click, so the current filter
    // is used, not the one in effect when the button was built.
    teaching.recentlyTaught(session.selector().filter().repertoireBits);
  });

  // The casts give the braced list a single element type. The list order is the top-to-bottom
  // order in the layout.
  for (QPushButton* b : {static_cast<QPushButton*>(m_stop),
                         static_cast<QPushButton*>(m_announcements), m_teaser, m_recent})
    layout->addWidget(b);
}

TeachingZone::TeachingZone(Session& session, QWidget* parent)
    : DropLabel(QStringLiteral("Drag dance here to queue for teaching"), parent) {
  setObjectName(QStringLiteral("TeachingZone"));
  setWordWrap(true);
  setAlignment(Qt::AlignCenter);
  // m_highlighted is already false, but the black style sheet is only applied by this call.
  setHighlighted(false);
  Teaching& teaching = session.teaching();
  onEnter = [this](const DragPayload&) { setHighlighted(true); };
  onLeave = [this] { setHighlighted(false); };
  // A drop turns the zone back to black, the same as leaving it does, and then passes the payload
  // on.
  onDrop = [this, &teaching](const DragPayload& p) {
    setHighlighted(false);
    teaching.dropOnZone(p);
  };
}

void TeachingZone::setHighlighted(bool on) {
  m_highlighted = on;
  setStyleSheet(on ? QStringLiteral("background: rgb(160,60,60); color: white;")
                   : QStringLiteral("background: black; color: white;"));
}

}  // namespace kestra
