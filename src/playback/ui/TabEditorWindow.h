#pragma once

#include <array>

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestra {

class TabEditing;

// "Tab Editor": the tab files, and the eight rows of time and name of the
// one chosen, with "&Save" and "Save and &Exit".
class TabEditorWindow : public QWidget {
  Q_OBJECT
 public:
  TabEditorWindow(TabEditing& editing, QWidget* parent = nullptr);

  // Opens (or brings up) the window on the playing dance's file.
  void openEditor();
  QListWidget* fileList() const { return m_files; }
  QLineEdit* timeBox(int row) const { return m_times[static_cast<std::size_t>(row)]; }
  QLineEdit* nameBox(int row) const { return m_names[static_cast<std::size_t>(row)]; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* saveAndExitButton() const { return m_saveExit; }

 Q_SIGNALS:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refresh();
  void rowEdited(int row);

  TabEditing& m_editing;
  QListWidget* m_files;
  std::array<QLineEdit*, 8> m_times{};
  std::array<QLineEdit*, 8> m_names{};
  QPushButton* m_save;
  QPushButton* m_saveExit;
  bool m_refreshing = false;
};

}  // namespace kestra
