#pragma once

#include <functional>

#include <QWidget>

namespace kestra {

// The 3900-unit progress bar with its marker, green while the session runs
// and red when stopped. A click seeks to the clicked fraction.
class ProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  void setMarker(int position);  // 0..3900
  void setGreen(bool green);
  int marker() const { return m_marker; }
  // The bar position (0..3900) under a point.
  int unitsAt(int x) const;

  std::function<void(int units)> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  QSize sizeHint() const override { return {260, 18}; }

 private:
  int m_marker = 0;
  bool m_green = false;
};

}  // namespace kestra
