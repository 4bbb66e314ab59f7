#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace kestra {

// The window a long walk over the table or the disk runs under: modal to
// the whole program, so that nothing (Play, the same command again, Exit)
// starts half-way through. It shows itself at the first step, redraws a
// few times a second and goes at the end. With a stop button the walk may
// be stopped between steps; without one it runs to its end.
class WalkProgressDialog {
 public:
  WalkProgressDialog(QWidget* parent, QString title, QString stopText = QString());
  ~WalkProgressDialog();

  // One step: `total` 0 shows a busy bar. Serves the windows (no input
  // reaches them but this one). False once stopped.
  bool step(int done, int total, const QString& label);
  void finish();
  bool stopped() const;
  bool shown() const { return m_dialog != nullptr; }

 private:
  QWidget* m_parent;
  QString m_title;
  QString m_stopText;
  std::unique_ptr<QProgressDialog> m_dialog;
  QElapsedTimer m_sinceUpdate;
};

}  // namespace kestra
