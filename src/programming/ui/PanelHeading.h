#pragma once

#include <functional>

#include <QLabel>

#include "programming/DragPayload.h"

namespace kestra {

// "Program" and "Holder" above their rows: pointing at it offers to clear
// the list ("Clr Prog", " Clr Holder"), pressing it asks first; a dance
// dropped on it goes where the panel says.
class PanelHeading : public QLabel {
  Q_OBJECT
 public:
  PanelHeading(const QString& text, const QString& clearText, QWidget* parent = nullptr);

  std::function<void()> onPress;
  std::function<void(const DragPayload&)> onDrop;

  void showNormal();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QString m_text;
  QString m_clearText;
};

// A trash can: a row dropped on it leaves its list.
class TrashCan : public QLabel {
  Q_OBJECT
 public:
  explicit TrashCan(QWidget* parent = nullptr);
  std::function<void(const DragPayload&)> onDrop;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace kestra
