#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QTreeView;

namespace kestra {

// "Location of music files": a drive list (the mounted volumes), the
// folders of the chosen drive, and the music files of the chosen folder,
// or those files newest first ("Show Recent"). Where only a folder is
// chosen (the setup screen, the search for lost music) it shows the drive
// list and the folders alone.
class FolderBrowser : public QWidget {
  Q_OBJECT
 public:
  enum class Shows { FoldersAndFiles, FoldersOnly };
  explicit FolderBrowser(QWidget* parent = nullptr, Shows shows = Shows::FoldersAndFiles);

  const QString& folder() const { return m_folder; }
  // Shows a folder (its drive and its place in the tree) and its files.
  void setFolder(const QString& folder);
  // The files as listed now.
  QStringList fileNames() const;
  void setShowRecent(bool on);
  bool showRecent() const { return m_recent; }
  void setWide(bool wide);
  // Re-reads the drives, the folders and the files.
  void refresh();
  // Clicking a name of the file list (or the recent list).
  void clickFile(const QString& name);
  void setFilesSelectable(bool selectable);

  QTreeView* folderView() const { return m_tree; }
  QListWidget* fileList() const { return m_files; }

 Q_SIGNALS:
  void folderChosen(const QString& folder);
  void fileClicked(const QString& name);
  void pointerOverFiles();
  // The chosen drive is not ready.
  void driveNotReady();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseIndex(const QModelIndex& index);
  void fillDrives();
  void fillFiles();
  void showInTree();
  void selectDrive();
  void driveChosen(int index);

  QString m_folder;
  Shows m_shows;
  bool m_recent = false;
  // The tree keeps showing the chosen folder as it reads more folders.
  bool m_followFolder = true;
  QComboBox* m_drives;
  QFileSystemModel* m_model;
  QTreeView* m_tree;
  QListWidget* m_files;
};

}  // namespace kestra
