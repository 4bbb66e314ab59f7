#pragma once

#include <array>

#include <QWidget>

class QCheckBox;

namespace kestra {

class Tabs;

// The eight tab boxes along the progress bar, each at its tab's step with
// the tab's name as tooltip. A click jumps to the tab; Shift + right click
// deletes it.
class TabBoxes : public QWidget {
  Q_OBJECT
 public:
  explicit TabBoxes(Tabs& tabs, QWidget* parent = nullptr);
  QCheckBox* box(int i) const { return m_boxes[static_cast<std::size_t>(i)]; }
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Tabs& m_tabs;
  std::array<QCheckBox*, 8> m_boxes{};
};

}  // namespace kestra
