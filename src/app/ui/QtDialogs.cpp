/*
 * Implements the Dialogs prompts with modal QMessageBox instances, each parented to the currently
 * active window and run with exec(). An empty title falls back to the program's name.
 */
#include "app/ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {

QString titleOr(const QString& title) {
  return title.isEmpty() ? QStringLiteral("KestraPlayer") : title;
}

// Any value without a case of its own, Information included, gives the Information icon.
QMessageBox::Icon toQt(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Warning:
      return QMessageBox::Warning;
    case Dialogs::Icon::Error:
      return QMessageBox::Critical;
    case Dialogs::Icon::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

void QtDialogs::inform(const QString& text, const QString& title, Icon icon) {
  QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool QtDialogs::askYesNo(const QString& text, bool defaultYes, const QString& title) {
  QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, titleOr(title), text,
                  QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

// Returns the index 0 to 2 of the button pressed, or defaultButton as the caller gave it when none
// matches.
int QtDialogs::askThreeWay(const QString& text, const std::array<Button, 3>& buttons,
                           int defaultButton, const QString& title) {
  QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  std::array<QPushButton*, 3> pressed{};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // All three buttons share AcceptRole, so the result comes from clickedButton() and not from
    // exec().
    pressed[i] = box.addButton(buttons[i].caption, QMessageBox::AcceptRole);
    // A negative color leaves the button unstyled.
    if (buttons[i].color >= 0) pressed[i]->setStyleSheet(readableOnStyle(buttons[i].color));
  }
  // An out-of-range default is clamped: 5 selects the third button, -1 the first.
  const auto chosenDefault = static_cast<std::size_t>(std::clamp(defaultButton, 0, 2));
  box.setDefaultButton(pressed[chosenDefault]);
  // The escape button is the default as well, so Escape answers with the default.
  box.setEscapeButton(pressed[chosenDefault]);
  box.exec();
  for (std::size_t i = 0; i < pressed.size(); ++i)
    if (box.clickedButton() == pressed[i]) return static_cast<int>(i);
  return defaultButton;
}

}  // namespace kestra
