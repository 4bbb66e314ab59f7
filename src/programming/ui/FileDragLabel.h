#pragma once

#include <QPointer>
#include <QStringList>

class QLabel;
class QPoint;
class QWidget;

namespace kestra {

// While files from the file manager are dragged over the Selector's or the
// Program's rows, a label follows the pointer, 800 twips left of it and
// 480 twips above it, white on black: the full path of a single item,
// else "Multiple Files".
class FileDragLabel {
 public:
  static QString textFor(const QStringList& paths);
  // The pointer is at `pos` of `over`.
  void follow(QWidget* over, const QPoint& pos, const QStringList& paths);
  void hide();
  bool isShown() const;
  QString text() const;

 private:
  QPointer<QLabel> m_label;
};

}  // namespace kestra
