#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace kestra {

// The main window's "Notice" panel: short status texts and busy notes.
// Its large form carries a text and "&OK"; the compact form
// (smallMsgBoxOn) may hide OK and show the busy pointer. The notice timer
// hides a notice (6 seconds unless the caller asks for 2 or 12).
class NoticeBoard : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultSeconds = 6;

  explicit NoticeBoard(QObject* parent = nullptr);

  // The large panel with OK.
  void showNotice(const QString& text);
  // The compact panel; without OK it is a busy note.
  void smallMsgBoxOn(const QString& message, bool showOk);
  void smallMsgBoxOff();
  // "&OK": hide and go back to the large size.
  void acknowledge();

  // Starts (or restarts) the notice timer.
  void startTimer(int seconds = kDefaultSeconds);
  // The notice timer's handler.
  void onNoticeTimer();

  bool isVisible() const { return m_visible; }
  bool isCompact() const { return m_compact; }
  bool showsOk() const { return m_showOk; }
  bool isBusy() const { return m_visible && m_compact && !m_showOk; }
  const QString& text() const { return m_text; }
  QTimer& timer() { return m_timer; }

 Q_SIGNALS:
  void changed();
  // The notice went away by its timer: the focus goes back to the search box.
  void timedOut();

 private:
  void set(bool visible, bool compact, bool showOk, const QString& text);

  QTimer m_timer;
  QString m_text;
  bool m_visible = false;
  bool m_compact = false;
  bool m_showOk = true;
};

}  // namespace kestra
