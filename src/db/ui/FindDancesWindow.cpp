/*
 * Builds the Find Dances window: a folder tree whose choice becomes the start folder, an
 * explanation, a progress box with a label and a bar, and Do it and Cancel buttons. doIt runs
 * LostMusicSearch from the start folder through a SearchProgress adapter that both feeds a modal
 * WalkProgressDialog and moves the window's own bar. m_running blocks a second run and any close
 * while the search is under way. openWindow resets the box and, when no folder is set yet, starts
 * at the current database's initial music path or the home folder.
 */
#include "db/ui/FindDancesWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Session.h"
#include "db/ui/WalkProgressDialog.h"
#include "maintenance/ui/FolderBrowser.h"

namespace kestra {
namespace {

constexpr int kBarSteps = 1000;
// The bar grows to 98 percent of the box.
constexpr int kBarEnd = 980;

class SearchProgress : public LostMusicHost {
 public:
  SearchProgress(QWidget* parent, QProgressBar& bar)
      : m_dialog(parent, QStringLiteral("Find Dances"), QStringLiteral("Stop")), m_bar(bar) {}

  // Each phase picks its label. During Reading the counts are zeroed, so the window's bar keeps
  // its last value and the dialog gets total 0, which shows a busy bar. The return is the dialog's
  // answer: false once Stop was pressed.
  bool keepGoing(const LostMusicProgress& p) override {
    using Phase = LostMusicProgress::Phase;
    QString label;
    int done = p.done, total = p.total;
    switch (p.phase) {
      case Phase::InPlace:
        label = QStringLiteral("Looking for each dance in its own folder: %1 of %2")
                    .arg(done)
                    .arg(total);
        break;
      case Phase::Reading:
        label =
            QStringLiteral("Reading the folders below the starting directory\n%1").arg(p.folder);
        done = total = 0;
        break;
      case Phase::Matching:
        label = QStringLiteral("Matching lost dances: %1 of %2").arg(done).arg(total);
        break;
    }
    // Computed in long long so that done times 980 cannot overflow; e.g. 50 of 200 sets the bar to
    // 245.
    if (total > 0) m_bar.setValue(static_cast<int>(static_cast<long long>(kBarEnd) * done / total));
    return m_dialog.step(done, total, label);
  }
  // The dialog's destructor also closes it when the adapter goes out of scope in doIt.
  void finished() override { m_dialog.finish(); }

 private:
  WalkProgressDialog m_dialog;
  QProgressBar& m_bar;
};

}  // namespace

FindDancesWindow::FindDancesWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session) {
  setObjectName(QStringLiteral("find_dances"));
  setWindowTitle(QStringLiteral("Find Dances"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Drive:  (then the Starting directory:)"), this));
  m_browser = new FolderBrowser(this, FolderBrowser::Shows::FoldersOnly);
  m_browser->setFixedWidth(300);
  m_browser->setMinimumHeight(320);
  left->addWidget(m_browser, 1);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* explanation = new QLabel(
      QStringLiteral("This tool willl examine your dance database file.  If dances are not where "
                     "the database file believes they are, a search (starting at the level "
                     "specified at the left) will begin.   If the dance is found, the database "
                     "file will be updated."),
      this);
  explanation->setWordWrap(true);
  explanation->setMinimumWidth(320);
  right->addWidget(explanation);
  auto* box = new QFrame(this);
  box->setFrameShape(QFrame::Box);
  auto* boxLayout = new QVBoxLayout(box);
  m_progressLabel = new QLabel(box);
  m_progressLabel->setObjectName(QStringLiteral("progressText"));
  m_progressLabel->setWordWrap(true);
  m_bar = new QProgressBar(box);
  m_bar->setRange(0, kBarSteps);
  m_bar->setTextVisible(false);
  boxLayout->addWidget(m_progressLabel);
  boxLayout->addWidget(m_bar);
  right->addWidget(box);
  right->addStretch(1);
  auto* buttons = new QHBoxLayout;
  m_doIt = new QPushButton(QStringLiteral("&Do it"), this);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(m_doIt);
  buttons->addWidget(m_cancel);
  right->addLayout(buttons);
  layout->addLayout(right, 1);

  // A click in the tree sets the start folder at once; doIt uses whichever folder was chosen last.
  connect(m_browser, &FolderBrowser::folderChosen, this, [this](const QString& f) { m_start = f; });
  connect(m_doIt, &QPushButton::clicked, this, [this] { doIt(); });
  // closeEvent refuses this close while a search runs.
  connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

FindDancesWindow::~FindDancesWindow() = default;

void FindDancesWindow::openWindow() {
  m_progressLabel->clear();
  m_bar->setValue(0);
  m_cancel->setText(QStringLiteral("Cancel"));
  // A missing or empty path for the current database falls back to the home folder.
  if (m_start.isEmpty()) {
    const QString first = m_session.settings().initialMusicPath[static_cast<std::size_t>(
        database_id::index(m_session.currentDatabase()))];
    chooseFolder(first.isEmpty() || !QDir(first).exists() ? QDir::homePath() : first);
  }
  show();
  raise();
  activateWindow();
}

void FindDancesWindow::chooseFolder(const QString& folder) {
  m_browser->setFolder(folder);
  // The start is read back from the browser rather than taken from the argument, so it holds the
  // folder the browser ends up showing.
  m_start = m_browser->folder();
}

LostMusicSearch::Outcome FindDancesWindow::doIt() {
  // Returns a default outcome, with no search, when a run is already in progress or no start
  // folder is set.
  if (m_running || m_start.isEmpty()) return {};
  m_running = true;
  m_progressLabel->setText(QStringLiteral("Progress"));
  {
    SearchProgress progress(this, *m_bar);
    m_last = LostMusicSearch(m_session, progress).run(QDir::toNativeSeparators(m_start));
  }
  m_running = false;
  // A declined search only clears the label; the bar and the Cancel text stay as they were.
  if (m_last.declined) {
    m_progressLabel->clear();
    return m_last;
  }
  m_bar->setValue(0);
  m_progressLabel->setText(m_last.progressText);
  // openWindow sets the text back to Cancel.
  m_cancel->setText(QStringLiteral("Finish"));
  return m_last;
}

void FindDancesWindow::closeEvent(QCloseEvent* event) {
  // The search runs under its own modal window; a close then waits.
  if (m_running) {
    event->ignore();
    return;
  }
  event->accept();
  // Emitted only for an accepted close.
  Q_EMIT closed();
}

}  // namespace kestra
