#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace kestra {

class NoticeBoard;

// The framed "Notice" panel of the main window, drawn from the NoticeBoard.
class NoticePanel : public QGroupBox {
  Q_OBJECT
 public:
  static constexpr int kHeight = 160;
  explicit NoticePanel(NoticeBoard& board, QWidget* parent = nullptr);

 private:
  void refresh();

  NoticeBoard& m_board;
  QLabel* m_text;
  QPushButton* m_ok;
  bool m_busyCursor = false;
};

}  // namespace kestra
