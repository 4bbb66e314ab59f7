#pragma once

#include <QString>
#include <array>

namespace kestra {

// Every message box and question of the program goes through this
// interface, so that the logic can run without a screen and tests can
// answer from a script and check the exact wording.
class Dialogs {
 public:
  enum class Icon { Information, Warning, Error };

  virtual ~Dialogs() = default;

  // A message with an OK button.
  virtual void inform(const QString& text, const QString& title = QString(),
                      Icon icon = Icon::Information) = 0;
  // A Yes/No question; true for Yes. defaultYes picks the default button.
  virtual bool askYesNo(const QString& text, bool defaultYes = true,
                        const QString& title = QString()) = 0;
  // An OK/Cancel question; true for OK.
  virtual bool askOkCancel(const QString& text, const QString& title = QString()) = 0;

  // A question with three buttons, each with its caption and, when not -1,
  // its background colour (red + 256 green + 65536 blue). Returns the index
  // of the button pressed; the default button has the focus and is also the
  // answer when the box is closed or Escape is pressed. Implementations that
  // show nothing answer with the default.
  struct Button {
    QString caption;
    int color = -1;
  };
  virtual int askThreeWay(const QString& text, const std::array<Button, 3>& buttons,
                          int defaultButton, const QString& title = QString()) {
    (void)text, (void)buttons, (void)title;
    return defaultButton;
  }
};

}  // namespace kestra
