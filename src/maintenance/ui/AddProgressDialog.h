#pragma once

#include <QElapsedTimer>
#include <memory>

#include "maintenance/FolderAddRun.h"

class QProgressDialog;
class QWidget;

namespace kestra {

// The window a long add runs under: modal to the adding window and the
// main window (nothing else can be started, the program cannot be left
// half-way), with the count, the folder being read and Cancel, which stops
// the run at the next file and keeps what was added.
class AddProgressDialog : public AddRunHost {
 public:
  explicit AddProgressDialog(QWidget* parent);
  ~AddProgressDialog() override;

  bool keepGoing(const AddProgress& progress) override;
  // The messages at the end of a run stand alone.
  void filesDone() override;
  bool cancelled() const;

 private:
  std::unique_ptr<QProgressDialog> m_dialog;
  QElapsedTimer m_sinceShown;
  QElapsedTimer m_sinceUpdate;
};

}  // namespace kestra
