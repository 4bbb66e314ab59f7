/*
 * Holds the notice's state (visible, compact, OK shown, text) and a single-shot timer. Every state
 * change goes through set, which emits changed(). When the timer fires the notice hides and
 * timedOut() is emitted; acknowledge hides it and stops the timer first.
 */
#include "programming/NoticeBoard.h"

namespace kestra {

NoticeBoard::NoticeBoard(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kDefaultSeconds * 1000);
  connect(&m_timer, &QTimer::timeout, this, &NoticeBoard::onNoticeTimer);
}

void NoticeBoard::set(bool visible, bool compact, bool showOk, const QString& text) {
  m_visible = visible;
  m_compact = compact;
  m_showOk = showOk;
  m_text = text;
  Q_EMIT changed();
}

void NoticeBoard::showNotice(const QString& text) { set(true, false, true, text); }

void NoticeBoard::smallMsgBoxOn(const QString& message, bool showOk) {
  set(true, true, showOk, message);
}

// Hiding keeps the text and returns to the large form with OK.
void NoticeBoard::smallMsgBoxOff() { set(false, false, true, m_text); }

void NoticeBoard::acknowledge() {
  m_timer.stop();
  smallMsgBoxOff();
}

void NoticeBoard::startTimer(int seconds) { m_timer.start(seconds * 1000); }

void NoticeBoard::onNoticeTimer() {
  m_timer.stop();
  smallMsgBoxOff();
  Q_EMIT timedOut();
}

}  // namespace kestra
