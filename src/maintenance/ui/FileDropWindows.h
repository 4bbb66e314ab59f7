#pragma once

#include <QString>
#include <functional>

#include "maintenance/FileDrop.h"

class QWidget;

namespace kestra {

class AddDancesWindow;
class Dialogs;

// The windows a drop from the file manager works in: the adding window's
// folder and import modes and the instruction page.
class FileDropWindows : public FileDropHost {
 public:
  FileDropWindows(FileDrop& drop, AddDancesWindow& add, QWidget* mainWindow)
      : m_drop(drop), m_add(add), m_main(mainWindow) {}

  // Scripted runs show the page as a message, which the script answers.
  void setPageShower(std::function<void(const QString&)> shower) { m_pageShower = std::move(shower); }

  bool takeAddingWindow() override;
  void showInstructionPage(const QString& text) override;
  bool openFolder(const DroppedFolder& folder) override;
  void closeFolderWindow() override;
  bool openImport(const std::vector<DroppedFile>& files) override;
  void noteForAddingWindow(const QString& text) override;

 private:
  FileDrop& m_drop;
  AddDancesWindow& m_add;
  QWidget* m_main;
  std::function<void(const QString&)> m_pageShower;
};

}  // namespace kestra
