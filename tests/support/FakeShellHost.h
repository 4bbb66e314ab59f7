/*
 * Two test doubles whose behaviour is set through public fields before the code under test runs.
 * FakeShellHost appends one fixed word to `calls` for each window request, so a test can compare
 * the exact order against an expected list, and it returns repertoireMask as the current mask.
 * FakeAudioCheck reports whatever problem lines and device result the test put in.
 */
#pragma once

#include <QStringList>

#include "app/ShellHost.h"
#include "playback/AudioEngineCheck.h"

namespace kestra::test {

// Records what the session asked the windows to do, in order.
class FakeShellHost : public ShellHost {
 public:
  void showSplash() override { calls << "showSplash"; }
  void hideSplash() override { calls << "hideSplash"; }
  void showStartupChooser() override { calls << "showStartupChooser"; }
  void showMainWindow() override { calls << "showMainWindow"; }
  // Each call adds one entry, "busyCursor" or "normalCursor", so setting the same cursor twice
  // logs two entries.
  void setBusyCursor(bool busy) override { calls << (busy ? "busyCursor" : "normalCursor"); }
  void removeWheelSupport() override { calls << "removeWheelSupport"; }
  void closeDisplay() override {
    calls << "closeDisplay";
    // The call is logged before the throw, so `calls` shows closeDisplay even in tests that make
    // it throw.
    if (throwOnCloseDisplay) throw std::runtime_error("display already gone");
  }
  int currentRepertoireMask() const override { return repertoireMask; }
  void setFinalTitle() override { calls << "setFinalTitle"; }

  QStringList calls;
  int repertoireMask = 0;
  bool throwOnCloseDisplay = false;
};

class FakeAudioCheck : public AudioEngineCheck {
 public:
  QStringList problems() override { return lines; }
  bool startOutput() override { return deviceWorks; }
  QStringList lines;
  // A working device by default: startOutput returns true unless a test clears this.
  bool deviceWorks = true;
};

}  // namespace kestra::test
