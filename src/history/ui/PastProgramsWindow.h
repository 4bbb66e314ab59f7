#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kestra {

class PastPrograms;

// "Past Programs": the logs by name or by date, the programmer of the log
// under the pointer, the log shown, its dances queued by a click or all
// at once by Auto-Play.
class PastProgramsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PastProgramsWindow(PastPrograms& past, QWidget* parent = nullptr);

  // Opens the logs of the open database and comes up.
  void openAndShow();

  QListWidget* alphabeticalList() const { return m_alpha; }
  QListWidget* byDateList() const { return m_byDate; }
  QListWidget* contentList() const { return m_content; }
  QCheckBox* orderBox() const { return m_order; }
  QLabel* programmerLabel() const { return m_programmer; }
  QPushButton* viewButton() const { return m_view; }
  QPushButton* autoPlayButton() const { return m_autoPlay; }
  QPushButton* quitButton() const { return m_quit; }

 Q_SIGNALS:
  // The window went: the keys go back to the search box.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refresh();
  void viewSelected();
  // The pointer over a list line: it is selected and its programmer shown.
  void pointAt(QListWidget* list, int row);

  PastPrograms& m_past;
  QCheckBox* m_order;
  QLabel* m_programmer;
  QStackedWidget* m_lists;
  QListWidget* m_alpha;
  QListWidget* m_byDate;
  QListWidget* m_content;
  QPushButton* m_view;
  QPushButton* m_autoPlay;
  QPushButton* m_quit;
  QListWidget* m_hovered = nullptr;
  int m_hoveredRow = -1;
  int m_listing = -1;
};

}  // namespace kestra
