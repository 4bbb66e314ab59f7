#pragma once

#include <array>

#include <QString>

namespace kestra {

// The start-up chooser's controls and the main window's visibility, as the
// programmer and database selection drives them.
class ChooserView {
 public:
  static constexpr int kProgrammerButtons = 16;

  virtual ~ChooserView() = default;
  virtual void setHeading(const QString& text) = 0;
  // Captions as shown; an empty caption hides its button.
  virtual void setProgrammerCaptions(const std::array<QString, kProgrammerButtons>& captions) = 0;
  virtual void setProgrammerButtonsVisible(bool visible) = 0;
  virtual void setTodaysProgrammerVisible(bool visible) = 0;
  virtual void setDatabaseCaptions(const QString& database1, const QString& database2) = 0;
  virtual void setDatabaseButtonsVisible(bool visible) = 0;
  virtual void showChooser() = 0;
  virtual void hideChooser() = 0;
  virtual void showMainWindow() = 0;
  virtual void hideMainWindow() = 0;
  virtual bool mainWindowVisible() const = 0;
};

}  // namespace kestra
