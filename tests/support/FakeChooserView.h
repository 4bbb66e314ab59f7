/*
 * Stands in for the chooser view: each setter or show/hide call only stores its argument in a
 * public field, which tests read back to check what the controller asked for.
 */
#pragma once

#include "app/ChooserView.h"

namespace kestra::test {

// The chooser's and main window's visible state, as plain fields.
class FakeChooserView : public ChooserView {
 public:
  void setHeading(const QString& text) override { heading = text; }
  void setProgrammerCaptions(const std::array<QString, kProgrammerButtons>& c) override {
    captions = c;
  }
  void setProgrammerButtonsVisible(bool v) override { programmerButtons = v; }
  void setTodaysProgrammerVisible(bool v) override { todaysProgrammer = v; }
  void setDatabaseCaptions(const QString& d1, const QString& d2) override {
    database1 = d1;
    database2 = d2;
  }
  void setDatabaseButtonsVisible(bool v) override { databaseButtons = v; }
  void showChooser() override { chooser = true; }
  void hideChooser() override { chooser = false; }
  void showMainWindow() override { mainWindow = true; }
  void hideMainWindow() override { mainWindow = false; }
  // Reports the field that showMainWindow and hideMainWindow set, so visibility queries see the
  // test's own calls.
  bool mainWindowVisible() const override { return mainWindow; }

  QString heading, database1, database2;
  std::array<QString, kProgrammerButtons> captions;
  // All flags start false, as if nothing has been shown yet.
  bool programmerButtons = false, todaysProgrammer = false, databaseButtons = false;
  bool chooser = false, mainWindow = false;
};

}  // namespace kestra::test
