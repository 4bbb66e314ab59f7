#pragma once

#include <QWidget>
#include <array>

#include "db/DatabaseId.h"

class QLabel;
class QPushButton;

namespace kestra {

// The start-up chooser: today's programmer, then the database. A thin
// window; what its buttons mean is decided by the caller.
class StartupChooser : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kProgrammerButtons = 16;

  explicit StartupChooser(QWidget* parent = nullptr);

  void setHeading(const QString& text);
  // Captions as they are to be shown; an empty caption hides its button.
  void setProgrammerCaptions(const std::array<QString, kProgrammerButtons>& captions);
  void setProgrammerButtonsVisible(bool visible);
  void setTodaysProgrammerLabelVisible(bool visible);
  void setDatabaseCaptions(const QString& database1, const QString& database2);
  void setDatabaseButtonsVisible(bool visible);

  QPushButton* programmerButton(int index) const {
    return m_programmers[static_cast<std::size_t>(index)];
  }
  QPushButton* databaseButton(DatabaseId id) const {
    return m_databases[static_cast<std::size_t>(database_id::index(id))];
  }
  QString heading() const;

 Q_SIGNALS:
  // The button's caption as shown (with any "&&").
  void programmerPressed(const QString& caption);
  void databasePressed(kestra::DatabaseId id);
  // The close box was used; the receiver decides whether to close.
  void closeRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* m_heading;
  QLabel* m_todaysProgrammer;
  std::array<QPushButton*, kProgrammerButtons> m_programmers{};
  std::array<QPushButton*, 2> m_databases{};
  std::array<bool, kProgrammerButtons> m_shown{};
  bool m_programmersVisible = true;
};

}  // namespace kestra
