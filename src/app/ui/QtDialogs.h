#pragma once

#include "core/Dialogs.h"

namespace kestra {

// Message boxes on screen, parented to the active window.
class QtDialogs : public Dialogs {
 public:
  void inform(const QString& text, const QString& title, Icon icon) override;
  bool askYesNo(const QString& text, bool defaultYes, const QString& title) override;
  bool askOkCancel(const QString& text, const QString& title) override;
  int askThreeWay(const QString& text, const std::array<Button, 3>& buttons, int defaultButton,
                  const QString& title) override;
};

}  // namespace kestra
