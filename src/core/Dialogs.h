#pragma once

#include <QString>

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
};

}  // namespace kestra
