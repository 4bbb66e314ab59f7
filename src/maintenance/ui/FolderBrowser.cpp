/*
 * Shows a drive list, a folder tree over a QFileSystemModel and a list of music files. setFolder
 * selects the drive, expands the tree to the folder and fills the file list; as the model reads
 * folders in the background, directoryLoaded keeps re-showing the folder while m_followFolder is
 * set. A click, wheel or Enter in the tree clears m_followFolder, and chooseIndex then takes the
 * folder from the tree without moving it.
 */
#include "maintenance/ui/FolderBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Volumes.h"
#include "maintenance/RecentFiles.h"

namespace kestra {
namespace {

// Twips to pixels at 15 a pixel: 169 and 376.
constexpr int kNarrow = 2535 / 15;
constexpr int kWide = 5650 / 15;

}  // namespace

FolderBrowser::FolderBrowser(QWidget* parent, Shows shows) : QWidget(parent), m_shows(shows) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (shows == Shows::FoldersAndFiles)
    layout->addWidget(new QLabel(QStringLiteral("Location of music files:"), this));
  m_drives = new QComboBox(this);
  m_drives->setObjectName(QStringLiteral("drives"));
  layout->addWidget(m_drives);
  m_model = new QFileSystemModel(this);
  // Folders only; the file list comes from musicFilesIn or recentMusicFiles, not from this model.
  m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  m_model->setRootPath(QDir::rootPath());
  m_tree = new QTreeView(this);
  m_tree->setObjectName(QStringLiteral("folders"));
  m_tree->setModel(m_model);
  // Only the name column is shown.
  for (int c = 1; c < m_model->columnCount(); ++c) m_tree->hideColumn(c);
  m_tree->header()->hide();
  layout->addWidget(m_tree, 2);
  m_files = new QListWidget(this);
  m_files->setObjectName(QStringLiteral("files"));
  m_files->viewport()->installEventFilter(this);
  layout->addWidget(m_files, 3);
  m_files->setVisible(shows == Shows::FoldersAndFiles);
  // In folders-only mode the width is left to the layout.
  if (shows == Shows::FoldersAndFiles) setWide(false);

  connect(m_tree, &QTreeView::clicked, this, &FolderBrowser::chooseIndex);
  connect(m_files, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Q_EMIT fileClicked(item->text()); });
  // activated fires only for the programmer's choice, so the filled list does not trigger a drive
  // change.
  connect(m_drives, &QComboBox::activated, this, &FolderBrowser::driveChosen);
  // The model reads folders as they are needed: the chosen folder is shown
  // once the folders on its way have been read.
  connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    // After the model has sorted what it read (it does so just after); never
    // once the programmer has started to move about the tree.
    if (m_followFolder && m_folder.startsWith(loaded))
      QTimer::singleShot(50, this, [this] {
        // Checked again: a click in the tree during the 50 ms stops the follow.
        if (m_followFolder) showInTree();
      });
  });
  m_tree->viewport()->installEventFilter(this);
  m_tree->installEventFilter(this);
  fillDrives();
}

void FolderBrowser::fillDrives() {
  const QSignalBlocker block(m_drives);
  m_drives->clear();
  m_drives->addItems(volumes::driveRoots());
}

void FolderBrowser::driveChosen(int index) {
  // A drive that is not ready leaves the folder as it was.
  const QStorageInfo volume(m_drives->itemText(index));
  if (!volume.isValid() || !volume.isReady()) {
    Q_EMIT driveNotReady();
    return;
  }
  setFolder(volume.rootPath());
  Q_EMIT folderChosen(m_folder);
}

void FolderBrowser::setFolder(const QString& folder) {
  // Cleaned so that startsWith in the directoryLoaded handler and the drive lookup compare like
  // with like; it also turns following back on.
  m_folder = QDir::cleanPath(folder);
  m_followFolder = true;
  selectDrive();
  showInTree();
  fillFiles();
}

void FolderBrowser::selectDrive() {
  const QSignalBlocker block(m_drives);
  // A folder whose root is not in the list leaves the drive list as it is.
  const int i = m_drives->findText(QStorageInfo(m_folder).rootPath());
  if (i >= 0) m_drives->setCurrentIndex(i);
}

void FolderBrowser::showInTree() {
  // Invalid while the model has not yet read the folder; directoryLoaded calls this again later.
  const QModelIndex index = m_model->index(m_folder);
  if (!index.isValid()) return;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) m_tree->expand(up);
  m_tree->setCurrentIndex(index);
  m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderBrowser::fillFiles() {
  m_files->clear();
  // Folders-only browsers never list files.
  if (m_folder.isEmpty() || m_shows == Shows::FoldersOnly) return;
  m_files->addItems(m_recent ? recentMusicFiles(m_folder) : musicFilesIn(m_folder));
}

QStringList FolderBrowser::fileNames() const {
  QStringList out;
  for (int i = 0; i < m_files->count(); ++i) out << m_files->item(i)->text();
  return out;
}

void FolderBrowser::setShowRecent(bool on) {
  m_recent = on;
  fillFiles();
}

void FolderBrowser::setWide(bool wide) {
  setFixedWidth(wide ? kWide : kNarrow);
}

void FolderBrowser::refresh() {
  fillDrives();
  const QString folder = m_folder;
  // Setting the same folder again re-reads its files and turns following back on.
  setFolder(folder);
}

void FolderBrowser::clickFile(const QString& name) {
  const QList<QListWidgetItem*> items = m_files->findItems(name, Qt::MatchExactly);
  if (!items.isEmpty()) m_files->setCurrentItem(items.first());
  // Emitted even when the name is not in the list.
  Q_EMIT fileClicked(name);
}

void FolderBrowser::setFilesSelectable(bool selectable) {
  m_files->setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::NoSelection);
}

void FolderBrowser::chooseIndex(const QModelIndex& index) {
  if (!index.isValid()) return;
  // The tree stays where the programmer has it.
  m_folder = QDir::cleanPath(m_model->filePath(index));
  selectDrive();
  fillFiles();
  Q_EMIT folderChosen(m_folder);
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event) {
  // Enter chooses the folder the keys went to, as a click would.
  if (watched == m_tree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Stops a late directoryLoaded from moving the tree away from the folder chosen with the
      // keys.
      m_followFolder = false;
      chooseIndex(m_tree->currentIndex());
      return true;
    }
  }
  // QEvent::Enter is the pointer entering the list, not a key.
  if (watched == m_files->viewport() && event->type() == QEvent::Enter) Q_EMIT pointerOverFiles();
  if (watched == m_tree->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
    m_followFolder = false;
  // Only Return and Enter on the tree are consumed; every other event goes on.
  return QWidget::eventFilter(watched, event);
}

}  // namespace kestra
