/*
 * Runs the database recheck under an application-modal WalkProgressDialog with no stop button,
 * through a small adapter that turns each progress report into a dialog step showing the total and
 * checked counts.
 */
#include "db/ui/RecheckRun.h"

#include "db/ui/WalkProgressDialog.h"

namespace kestra {
namespace {

class RecheckProgress : public RecheckHost {
 public:
  explicit RecheckProgress(QWidget* parent)
      : m_dialog(parent, QStringLiteral("Updating Database")) {}
  void progress(int done, int total) override {
    m_dialog.step(
        done, total,
        QStringLiteral("Please be patient\n\nDances: %1     Checked: %2").arg(total).arg(done));
  }
  void finished() override { m_dialog.finish(); }

 private:
  WalkProgressDialog m_dialog;
};

}  // namespace

DatabaseRecheck::Outcome runRecheck(Session& session, QWidget* parent) {
  RecheckProgress progress(parent);
  return DatabaseRecheck(session, progress).run();
}

}  // namespace kestra
