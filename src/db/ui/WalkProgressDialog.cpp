/*
 * Wraps a QProgressDialog that is created on the first step and destroyed by finish or the
 * destructor, so a wrapper that never steps never shows a window.
 */
#include "db/ui/WalkProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace kestra {

WalkProgressDialog::WalkProgressDialog(QWidget* parent, QString title, QString stopText)
    : m_parent(parent), m_title(std::move(title)), m_stopText(std::move(stopText)) {}

WalkProgressDialog::~WalkProgressDialog() { finish(); }

// An empty stop text removes the cancel button, which also keeps stopped false. Every step pumps
// the event queue so the dialog paints and its button responds, but label and range updates are
// throttled to once per 80 ms, except that the final step (done equals total) is always drawn.
bool WalkProgressDialog::step(int done, int total, const QString& label) {
  if (!m_dialog) {
    m_dialog = std::make_unique<QProgressDialog>(m_parent);
    m_dialog->setObjectName(QStringLiteral("WalkProgress"));
    m_dialog->setWindowTitle(m_title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    if (m_stopText.isEmpty())
      m_dialog->setCancelButton(nullptr);
    else
      m_dialog->setCancelButtonText(m_stopText);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(520);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->show();
    m_sinceUpdate.invalidate();
  }
  // The label and bar are redrawn a few times a second, not per step.
  if (!m_sinceUpdate.isValid() || m_sinceUpdate.elapsed() >= 80 || done == total) {
    m_sinceUpdate.start();
    m_dialog->setRange(0, total);
    // done is capped at total; with total 0 the range 0..0 shows a busy bar.
    m_dialog->setValue(std::min(done, total));
    m_dialog->setLabelText(label);
  }
  QApplication::processEvents();
  return !stopped();
}

void WalkProgressDialog::finish() {
  if (!m_dialog) return;
  m_dialog->hide();
  m_dialog.reset();
}

bool WalkProgressDialog::stopped() const {
  return m_dialog && !m_stopText.isEmpty() && m_dialog->wasCanceled();
}

}  // namespace kestra
