#pragma once

#include "app/SessionJournal.h"

namespace kestra {

// What the windows do for the session's start-up and shutdown. The order
// and the rules live in Session; the windows only show and hide.
class ShellHost {
 public:
  virtual ~ShellHost() = default;

  virtual void showSplash() = 0;
  virtual void hideSplash() = 0;
  virtual void showStartupChooser() = 0;
  virtual void showMainWindow() = 0;

  virtual void setBusyCursor(bool busy) = 0;
  virtual void removeWheelSupport() = 0;
  // Restores a minimised display window and closes it.
  virtual void closeDisplay() = 0;
  // The main window's repertoire boxes as a bit mask.
  virtual int currentRepertoireMask() const = 0;
  // The main window's last title, "KestraPlayer".
  virtual void setFinalTitle() = 0;
};

}  // namespace kestra
