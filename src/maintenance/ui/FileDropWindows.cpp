/*
 * Answers the file drop's host calls: folder and import drops go to the adding window together
 * with the drop's target, and the instruction page is shown either through a scripted shower or as
 * a modal dialog.
 */
#include "maintenance/ui/FileDropWindows.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "maintenance/ui/AddDancesWindow.h"

namespace kestra {

// No while the adding window is busy. Closing may be refused by its Done questions, in which case
// it stays visible and the window is not given.
bool FileDropWindows::takeAddingWindow() {
  if (m_add.running()) return false;
  // An adding window left open asks its own Done questions first.
  if (m_add.isVisible()) m_add.close();
  return !m_add.isVisible();
}

void FileDropWindows::showInstructionPage(const QString& text) {
  if (m_pageShower) {
    m_pageShower(text);
    return;
  }
  // 10000 by 7800 twips, 1000 twips right of the main window's left edge.
  QDialog page(m_main);
  page.setObjectName(QStringLiteral("instructionPage"));
  page.setWindowTitle(QStringLiteral("Import Dances"));
  // Twips to pixels at 15 twips a pixel: 10000/15 is 666, 7800/15 is 520.
  page.setFixedSize(10000 / 15, 7800 / 15);
  if (m_main) page.move(m_main->x() + 1000 / 15, m_main->y());
  auto* label = new QLabel(text, &page);
  label->setTextFormat(Qt::PlainText);
  QFont bold = label->font();
  bold.setPointSize(12);
  bold.setBold(true);
  label->setFont(bold);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(8, 8, page.width() - 16, page.height() - 60);
  auto* ok = new QPushButton(QStringLiteral("&OK"), &page);
  ok->setGeometry(page.width() / 2 - 50, page.height() - 44, 100, 32);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &page, &QDialog::accept);
  // Blocks until OK or the dialog is closed; the dialog lives on the stack and goes when the
  // function returns.
  page.exec();
}

bool FileDropWindows::openFolder(const DroppedFolder& folder) {
  return m_add.openDropFolder(folder, m_drop.target());
}

void FileDropWindows::closeFolderWindow() { m_add.closeAfterFolders(); }

bool FileDropWindows::openImport(const std::vector<DroppedFile>& files) {
  return m_add.openImportAdd(files, m_drop.target());
}

void FileDropWindows::noteForAddingWindow(const QString& text) { m_add.noticeOnActivation(text); }

}  // namespace kestra
