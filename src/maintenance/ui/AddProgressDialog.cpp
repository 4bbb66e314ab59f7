/*
 * Wraps a QProgressDialog as the AddRunHost that a group add reports to. The constructor shows it
 * at once, window-modal, as a busy indicator. keepGoing updates the range and label, pumps events
 * so Cancel can be clicked, and returns false once Cancel was pressed. The destructor closes it.
 */
#include "maintenance/ui/AddProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace kestra {

AddProgressDialog::AddProgressDialog(QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(parent)) {
  m_dialog->setObjectName(QStringLiteral("AddProgress"));
  m_dialog->setWindowTitle(QStringLiteral("Adding dances"));
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
  m_dialog->setMinimumDuration(0);
  m_dialog->setMinimumWidth(520);
  // With these off, reaching the maximum neither hides nor resets the dialog.
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  // A 0..0 range shows a busy bar until the file count is known.
  m_dialog->setRange(0, 0);
  m_dialog->setLabelText(QStringLiteral("Looking for music files ..."));
  m_dialog->show();
  m_sinceShown.start();
  m_sinceUpdate.start();
}

AddProgressDialog::~AddProgressDialog() { m_dialog->close(); }

bool AddProgressDialog::cancelled() const { return m_dialog->wasCanceled(); }

void AddProgressDialog::filesDone() { m_dialog->hide(); }

bool AddProgressDialog::keepGoing(const AddProgress& p) {
  // The label is redrawn a few times a second, not per file.
  if (m_sinceUpdate.elapsed() >= 80 || p.filesDone <= 1) {
    m_sinceUpdate.restart();
    if (p.filesTotal > 0) {
      m_dialog->setRange(0, p.filesTotal);
      m_dialog->setValue(p.filesDone);
      m_dialog->setLabelText(QStringLiteral("%1 dances added; file %2 of %3\nFolder: %4")
                                 .arg(p.added)
                                 .arg(p.filesDone)
                                 .arg(p.filesTotal)
                                 .arg(p.folder));
    } else {
      m_dialog->setLabelText(QStringLiteral("Looking for music files ...\nFolder: %1").arg(p.folder));
    }
  }
  QApplication::processEvents();
  return !m_dialog->wasCanceled();
}

}  // namespace kestra
