#pragma once

#include <array>

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kestra {

class FrequencyCount;

// " Frequency Count-er": the date and weekday boxes, the logs they take,
// "&Go", "&Save" and the count (or a log) in the text area.
class FrequencyCounterWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FrequencyCounterWindow(FrequencyCount& count, QWidget* parent = nullptr);

  // Opens on the open database's logs; false when there are none to count.
  bool openAndShow();

  // Box 0..5 of "From:" (to = false) or "To:".
  QLineEdit* dateBox(bool to, int i) const { return (to ? m_to : m_from)[static_cast<std::size_t>(i)]; }
  QCheckBox* weekdayBox(int mondayFirst) const { return m_weekdays[static_cast<std::size_t>(mondayFirst)]; }
  QListWidget* fileList() const { return m_files; }
  QPlainTextEdit* textArea() const { return m_text; }
  QLabel* heading() const { return m_heading; }
  QPushButton* goButton() const { return m_go; }
  QPushButton* saveButton() const { return m_save; }
  QPushButton* exitButton() const { return m_exit; }
  QLabel* filesEvaluated() const { return m_evaluated; }
  QLabel* totalDances() const { return m_total; }

 Q_SIGNALS:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refresh();
  void listFiles();
  // A box typed into: one digit stays, and the focus moves on.
  void typed(bool to, int i, const QString& text);

  FrequencyCount& m_count;
  std::array<QLineEdit*, 6> m_from{};
  std::array<QLineEdit*, 6> m_to{};
  std::array<QCheckBox*, 7> m_weekdays{};
  QLabel* m_folder;
  QListWidget* m_files;
  QPlainTextEdit* m_text;
  QLabel* m_heading;
  QLabel* m_evaluated;
  QLabel* m_total;
  QPushButton* m_go;
  QPushButton* m_save;
  QPushButton* m_exit;
};

}  // namespace kestra
