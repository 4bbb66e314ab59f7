/*
 * Holds the Customize box and its notice as plain fields, which a view reads through the getters
 * after each changed signal. A click shows the prompt and arms an 8-second timer. Typing checks
 * the row count and, on success, cuts the timer to 1 second. The timer's slot then restores the
 * prompt and caption.
 */
#include "display/CustomizeBox.h"

namespace kestra {

const QString CustomizeBox::kCaption = QStringLiteral("Customize");
const QString CustomizeBox::kPrompt =
    QStringLiteral("In the blue box,\nenter # of dances \nto display.\n0=restore default");

CustomizeBox::CustomizeBox(QObject* parent)
    : QObject(parent), m_noticeText(kPrompt), m_boxText(kCaption) {}

void CustomizeBox::clicked() {
  m_noticeVisible = true;
  m_noticeText = kPrompt;
  m_noticeColor = kWhite;
  m_boxText.clear();
  m_timerSeconds = 8;
  m_timerRunning = true;
  Q_EMIT changed();
}

void CustomizeBox::typed(const QString& text) {
  m_boxText = text;
  bool isNumber = false;
  const double value = text.trimmed().toDouble(&isNumber);
  const int n = static_cast<int>(value);
  // Comparing value with its truncation rejects fractions: "2.5" parses, n becomes 2 and value !=
  // n, so the yellow range message shows instead.
  if (isNumber && value == n && n >= 0 && n <= 5) {
    m_noticeText = n > 0 ? QStringLiteral("OK! using: ") + QString::number(n)
                         : QStringLiteral("Restoring screen to default");
    m_noticeColor = kWhite;
    m_timerSeconds = 1;
    m_timerRunning = true;
    Q_EMIT rowsChosen(n);
  } else if (isNumber) {
    m_noticeText = QStringLiteral("Only numbers *btw* \n0 and 5 please!");
    m_noticeColor = kYellow;
  } else {
    m_noticeText = QStringLiteral("Only numbers please, btw 0 and 5!");
    m_noticeColor = kYellow;
  }
  m_noticeVisible = true;
  Q_EMIT changed();
}

void CustomizeBox::onNoticeTimer() {
  // The timer keeps running, now at its usual 8 seconds.
  m_noticeVisible = false;
  m_noticeText = kPrompt;
  m_noticeColor = kWhite;
  m_boxText = kCaption;
  m_timerSeconds = 8;
  Q_EMIT relayoutRequested();
  Q_EMIT changed();
}

}  // namespace kestra
