#include "programming/ui/NoticePanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "programming/NoticeBoard.h"

namespace kestra {

NoticePanel::NoticePanel(NoticeBoard& board, QWidget* parent)
    : QGroupBox(QStringLiteral("Notice"), parent), m_board(board) {
  setObjectName(QStringLiteral("NoticePanel"));
  auto* layout = new QVBoxLayout(this);
  m_text = new QLabel(this);
  m_text->setTextFormat(Qt::PlainText);  // notices name dances and files
  m_text->setWordWrap(true);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_ok = new QPushButton(QStringLiteral("&OK"), this);
  layout->addWidget(m_text, 1);
  layout->addWidget(m_ok, 0, Qt::AlignRight);
  connect(m_ok, &QPushButton::clicked, &m_board, &NoticeBoard::acknowledge);
  connect(&m_board, &NoticeBoard::changed, this, &NoticePanel::refresh);
  // One fixed room, kept while hidden: a notice coming or going, large or
  // compact, moves nothing else in the window.
  setFixedHeight(kHeight);
  QSizePolicy keep = sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  setSizePolicy(keep);
  refresh();
}

void NoticePanel::refresh() {
  m_text->setText(m_board.text());
  m_ok->setVisible(m_board.showsOk());
  setVisible(m_board.isVisible());
  // A busy note shows the hourglass until it goes away.
  const bool busy = m_board.isBusy();
  if (busy != m_busyCursor) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
    m_busyCursor = busy;
  }
  // Drawn at once: busy notes come just before long work on this thread.
  if (isVisible()) repaint();
}

}  // namespace kestra
