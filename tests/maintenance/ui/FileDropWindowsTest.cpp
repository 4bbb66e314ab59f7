#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "maintenance/ui/AddDancesWindow.h"
#include "maintenance/ui/FileDropWindows.h"
#include "maintenance/ui/FolderBrowser.h"
#include "maintenance/ui/UpdateDanceWindow.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/HolderPanel.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "programming/ui/QueueRowsWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "support/FakeProbe.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Fixture : ShellRig {
  Fixture() {
    openWith(linesOfNames({"Alpha", "Omega"}));
    session.setLengthProbe(&probe);
    session.queue().insertAt(0, "Alpha", 0);
    session.queue().insertAt(1, "Omega", 0);
    showMain();
    for (const char* name : {"a/One.mp3", "a/Two.mp3", "b/Three.mp3", "files/Zulu.mp3", "files/Mike.mp3"})
      file(name, "30");
    file("files/notes.txt", "1");
    shell.dropWindows().setPageShower([this](const QString& text) { pages << text; });
    dialogs.clear();
  }
  void file(const QString& name, const QByteArray& seconds) {
    QDir().mkpath(QFileInfo(dir.file(name)).path());
    dir.write(name, seconds + "\n");
  }
  // Files dragged from the file manager onto a widget, as the window system
  // delivers them; true when the drag was accepted on entering.
  bool dropFiles(QWidget* target, const QPoint& at, const QStringList& names,
                 const QList<QUrl>& extra = {}) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& n : names) urls << QUrl::fromLocalFile(dir.file(n));
    mime.setUrls(urls + extra);
    // The file manager offers a move too; the program only ever copies.
    const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &drop);
    if (drop.isAccepted()) EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    return drop.isAccepted();
  }
  // Files dragged over a widget and away again: the text of the label that
  // followed the pointer, empty when none did.
  template <typename Rows>
  QString labelWhileOver(Rows* target, const QPoint& at, const QStringList& names) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& n : names) urls << QUrl::fromLocalFile(dir.file(n));
    mime.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    const QString text = target->fileDragLabel().isShown() ? target->fileDragLabel().text() : QString();
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
    EXPECT_FALSE(target->fileDragLabel().isShown());
    return text;
  }
  QueueRowsWidget* programRows() { return shell.programming().program()->rows(); }
  AddDancesWindow& add() { return shell.addWindow(); }

  FakeProbe probe;
  QStringList pages;
};

}  // namespace

TEST(FileDropWindows, FilesDroppedOnAProgramRowAreImportedThere) {
  Fixture f;
  QueueRowsWidget* rows = f.programRows();
  const QPoint row1 = rows->rowRect(1).center();
  ASSERT_TRUE(f.dropFiles(rows, row1, {"files/Zulu.mp3", "files/notes.txt", "files/Mike.mp3"},
                          {QUrl("smb://server/share/Song.mp3")}));
  // The drop returned at once: no window and no box yet.
  EXPECT_FALSE(f.add().isVisible());
  EXPECT_TRUE(f.dialogs.shown.empty());
  QApplication::processEvents();

  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Skipped 1 dragged item(s) that are not files on this computer (network or "
                         "trash locations).  Copy them to a folder first."}));
  AddDancesWindow& add = f.add();
  ASSERT_TRUE(add.isVisible());
  EXPECT_EQ(add.windowTitle(), "Import Multiple Selected");
  EXPECT_EQ(add.addButton()->text(), "&Add All Imported Dances");
  EXPECT_FALSE(add.browser()->isVisible());
  ASSERT_TRUE(add.droppedList()->isVisible());
  ASSERT_EQ(add.droppedList()->count(), 2);
  EXPECT_EQ(add.droppedList()->item(0)->text(), "Mike.mp3");
  EXPECT_EQ(add.droppedList()->item(1)->text(), "Zulu.mp3");
  EXPECT_FALSE(add.subfoldersBox()->isVisible());
  EXPECT_TRUE(add.retainBox()->isVisible());
  EXPECT_TRUE(add.hintLabel()->text().startsWith("Add NEW dances dragged in."));
  // The unsupported file is named when the window gets the focus.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&add, &activate);
  EXPECT_EQ(add.noticeLabel()->text(),
            "We will not be adding these files with unsupported file types: notes.txt");

  // Another drop meanwhile is refused.
  EXPECT_FALSE(f.dropFiles(rows, row1, {"a"}));
  QApplication::processEvents();
  EXPECT_EQ(f.dialogs.lastText(), FileDrop::busyMessage());

  f.dialogs.clear();
  add.addButton()->click();
  EXPECT_FALSE(add.isVisible());  // the run ends with the window's Done step
  EXPECT_FALSE(f.session.fileDrop().busy());
  EXPECT_EQ(f.session.queue().texts().mid(0, 4), QStringList({"Alpha", "Mike", "Zulu", "Omega"}));
  EXPECT_EQ(f.session.database().count(), 4);
  // Saved once the run ended.
  EXPECT_TRUE(f.dir.read("dance_data_int.txt").contains("\"Zulu.mp3\""));
}

TEST(FileDropWindows, DroppedFoldersAreWorkedThroughInTheFolderMode) {
  Fixture f;
  QueueRowsWidget* holderRows = f.shell.programming().holder()->rows();
  ASSERT_TRUE(f.dropFiles(holderRows, holderRows->rowRect(0).center(), {"a", "b", "files/Zulu.mp3"}));
  QApplication::processEvents();
  ASSERT_EQ(f.pages.size(), 1);
  EXPECT_TRUE(f.pages[0].contains("You dragged in 2 directories"));

  AddDancesWindow& add = f.add();
  ASSERT_TRUE(add.isVisible());
  EXPECT_EQ(add.doneButton()->text(), "&Do Next Directory");
  EXPECT_TRUE(add.killButton()->isVisible());
  EXPECT_EQ(add.killButton()->text(), "&Kill (stop) Drag-Drop Processing");
  EXPECT_EQ(add.hintLabel()->text(), "Gonna add all new dances in \r\n                  >>> a <<<");
  EXPECT_EQ(add.hintLabel()->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_FALSE(add.noteLabel()->isVisible());
  EXPECT_EQ(add.browser()->folder(), f.dir.file("a"));
  // Subfolders checked: the hint keeps naming the folder.
  add.subfoldersBox()->setChecked(true);
  EXPECT_TRUE(add.hintLabel()->text().contains(">>> a <<<"));
  add.subfoldersBox()->setChecked(false);

  add.addButton()->click();
  EXPECT_FALSE(add.addButton()->isEnabled());  // the same folder cannot be added twice
  EXPECT_EQ(f.session.holder().slot(0).text, "One");
  add.doneButton()->click();
  QApplication::processEvents();
  // The second folder: the window stays, on a blue hint with its note.
  ASSERT_TRUE(add.isVisible());
  EXPECT_TRUE(add.addButton()->isEnabled());
  EXPECT_TRUE(add.hintLabel()->text().contains(">>> b <<<"));
  EXPECT_EQ(add.hintLabel()->palette().color(QPalette::Window), QColor(0, 0, 200));
  EXPECT_TRUE(add.noteLabel()->isVisible());
  EXPECT_EQ(add.noteLabel()->text(), "NOTE: You're working on the next directory!");

  // Nothing added for it: said on moving on; then the page for the files
  // and the import window.
  f.dialogs.clear();
  add.doneButton()->click();
  EXPECT_EQ(f.dialogs.texts(), QStringList({"No Dances Added, moving on"}));
  QApplication::processEvents();
  EXPECT_EQ(f.pages.size(), 2);
  ASSERT_TRUE(add.isVisible());
  EXPECT_EQ(add.windowTitle(), "Import Multiple Selected");
  EXPECT_EQ(add.doneButton()->text(), "&Quit");
  EXPECT_FALSE(add.killButton()->isVisible());
  add.doneButton()->click();  // Quit: nothing imported
  EXPECT_FALSE(f.session.fileDrop().busy());
  EXPECT_EQ(f.session.database().count(), 4);
}

TEST(FileDropWindows, ALabelFollowsFilesOverTheSelectorAndTheProgram) {
  Fixture f;
  EXPECT_EQ(f.labelWhileOver(f.programRows(), QPoint(20, 30), {"a", "files/Zulu.mp3"}), "Multiple Files");
  EXPECT_EQ(f.labelWhileOver(f.shell.selectorPanel().rows(), QPoint(40, 30), {"files/Zulu.mp3"}),
            f.dir.file("files/Zulu.mp3"));
  // Not over the Holder.
  EXPECT_EQ(f.labelWhileOver(f.shell.programming().holder()->rows(), QPoint(20, 30), {"a"}), "");
}

TEST(FileDropWindows, ClosingTheWindowWhileAFolderWaitsKillsTheDrop) {
  Fixture f;
  ASSERT_TRUE(f.dropFiles(f.shell.selectorPanel().rows(), QPoint(20, 10), {"a", "b", "files/Zulu.mp3"}));
  QApplication::processEvents();
  ASSERT_TRUE(f.add().isVisible());
  f.add().close();
  QApplication::processEvents();
  EXPECT_FALSE(f.add().isVisible());
  EXPECT_FALSE(f.session.fileDrop().busy());
  EXPECT_EQ(f.session.database().count(), 2);
  // The program's own drags still work as before and are not files.
  EXPECT_FALSE(drag_mime::droppedPaths(std::unique_ptr<QMimeData>(drag_mime::encode({})).get()));
}

TEST(FileDropWindows, ADropWhileADanceIsEditedSavesThatDanceFirst) {
  Fixture f;
  UpdateDanceWindow& update = f.shell.updateWindow();
  update.openForDance(f.session.database().findDance("Omega"));
  ASSERT_TRUE(update.editor().isOpen());
  update.editor().typeDisplayName("Omega Hora");
  QueueRowsWidget* rows = f.programRows();
  ASSERT_TRUE(f.dropFiles(rows, rows->rowRect(0).center(), {"files/Zulu.mp3"}));
  QApplication::processEvents();
  // The edit is kept (the rename reached the queue) and the window is gone
  // before the import window takes its place.
  EXPECT_FALSE(update.editor().isOpen());
  EXPECT_FALSE(update.isVisible());
  EXPECT_EQ(f.session.queue().texts().mid(0, 2), QStringList({"Alpha", "Omega Hora"}));
  EXPECT_TRUE(f.dir.read("dance_data_int.txt").contains("\"Omega Hora\""));
  EXPECT_TRUE(f.add().isVisible());
}
