/*
 * Builds a small window that stays above other windows and shows one line of enlarged, centred
 * text; nothing in it changes after construction.
 */
#include "app/ui/SplashWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestra {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashWindow"));
  setWindowTitle(QStringLiteral("KestraPlayer"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("Getting started for ya!   Hang on ..."), this);
  QFont font = text->font();
  font.setPointSize(font.pointSize() + 6);
  text->setFont(font);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  // A fixed starting size, wide enough for the enlarged message.
  resize(460, 160);
}

}  // namespace kestra
