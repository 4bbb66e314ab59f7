#pragma once

// A session for the benchmarks without windows: every window call does
// nothing, messages are dropped, questions get one answer.
#include <QStringList>
#include <array>

#include "app/ChooserView.h"
#include "app/ShellHost.h"
#include "core/Dialogs.h"
#include "playback/AudioEngineCheck.h"

namespace kestra::bench {

class Quiet : public Dialogs, public AudioEngineCheck, public ShellHost, public ChooserView {
 public:
  void inform(const QString&, const QString&, Icon) override {}
  bool askYesNo(const QString&, bool, const QString&) override { return answerYes; }
  bool askOkCancel(const QString&, const QString&) override { return true; }
  QStringList problems() override { return {}; }
  bool startOutput() override { return true; }
  void showSplash() override {}
  void hideSplash() override {}
  void showStartupChooser() override {}
  void showMainWindow() override {}
  void setBusyCursor(bool) override {}
  void removeWheelSupport() override {}
  void closeDisplay() override {}
  int currentRepertoireMask() const override { return 0; }
  void setFinalTitle() override {}
  void setHeading(const QString&) override {}
  void setProgrammerCaptions(const std::array<QString, kProgrammerButtons>&) override {}
  void setProgrammerButtonsVisible(bool) override {}
  void setTodaysProgrammerVisible(bool) override {}
  void setDatabaseCaptions(const QString&, const QString&) override {}
  void setDatabaseButtonsVisible(bool) override {}
  void showChooser() override {}
  void hideChooser() override {}
  void hideMainWindow() override {}
  bool mainWindowVisible() const override { return true; }

  bool answerYes = false;
};

}  // namespace kestra::bench
