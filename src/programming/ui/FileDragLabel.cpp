/*
 * Keeps one floating label that follows the pointer over a window while files are dragged, showing
 * a single path or "Multiple Files".
 */
#include "programming/ui/FileDragLabel.h"

#include <QDir>
#include <QLabel>
#include <algorithm>

namespace kestra {

QString FileDragLabel::textFor(const QStringList& paths) {
  return paths.size() == 1 ? QDir::toNativeSeparators(paths.front()) : QStringLiteral("Multiple Files");
}

void FileDragLabel::follow(QWidget* over, const QPoint& pos, const QStringList& paths) {
  QWidget* window = over->window();
  // The label is recreated when it was never made, was deleted with its window (QPointer then
  // reads null), or belongs to another window; deleting a null pointer does nothing.
  if (!m_label || m_label->parentWidget() != window) {
    delete m_label;
    m_label = new QLabel(window);
    m_label->setObjectName(QStringLiteral("fileDragLabel"));
    // A path from the disk: never rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("background: black; color: white; padding: 2px;"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  m_label->setText(textFor(paths));
  m_label->adjustSize();
  // With integer division 800/15 = 53 and 480/15 = 32 pixels, the twip offsets at 15 twips a
  // pixel.
  const QPoint at = over->mapTo(window, pos) - QPoint(800 / 15, 480 / 15);
  // Clamped to 0 so the label never starts beyond the window's left or top edge.
  m_label->move(std::max(0, at.x()), std::max(0, at.y()));
  // Raised so sibling widgets created later do not cover it.
  m_label->raise();
  m_label->show();
}

void FileDragLabel::hide() {
  if (m_label) m_label->hide();
}

bool FileDragLabel::isShown() const { return m_label && m_label->isVisible(); }

QString FileDragLabel::text() const { return m_label ? m_label->text() : QString(); }

}  // namespace kestra
