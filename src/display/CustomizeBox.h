#pragma once

#include <QObject>
#include <QString>

namespace kestra {

// The display's "Customize" box: a click shows the notice asking for the
// number of rows; typing 0..5 sets it; the notice timer (8 s, then 1 s
// after an answer) puts everything back.
class CustomizeBox : public QObject {
  Q_OBJECT
 public:
  static constexpr int kWhite = 0xFFFFFF;
  static constexpr int kYellow = 0x00FFFF;
  static const QString kCaption;
  static const QString kPrompt;

  explicit CustomizeBox(QObject* parent = nullptr);

  void clicked();
  // The box's text after each key; a number 0..5 becomes the row count.
  void typed(const QString& text);
  void onNoticeTimer();

  bool noticeVisible() const { return m_noticeVisible; }
  const QString& noticeText() const { return m_noticeText; }
  int noticeColor() const { return m_noticeColor; }
  const QString& boxText() const { return m_boxText; }
  int timerSeconds() const { return m_timerSeconds; }
  bool timerRunning() const { return m_timerRunning; }

 Q_SIGNALS:
  void changed();
  // A valid answer: the number of rows (0 = automatic).
  void rowsChosen(int rows);
  // The notice timer fired: the display is laid out again.
  void relayoutRequested();

 private:
  bool m_noticeVisible = false;
  QString m_noticeText;
  int m_noticeColor = kWhite;
  QString m_boxText;
  int m_timerSeconds = 8;
  bool m_timerRunning = false;
};

}  // namespace kestra
