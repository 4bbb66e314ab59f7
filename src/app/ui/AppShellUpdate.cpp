// The Update a dance window in the shell: opened by a click on a name in
// the Selector, and its script verbs.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "app/Automation.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "history/ui/HistoryWindows.h"
#include "history/ui/MagicProgrammerWindow.h"
#include "maintenance/ui/DanceFieldsForm.h"
#include "maintenance/ui/FolderBrowser.h"
#include "maintenance/ui/RenameMoveWindow.h"
#include "maintenance/ui/UpdateDanceWindow.h"
#include "app/ui/SetupWindow.h"
#include "selector/ui/SelectorPanel.h"

namespace kestra {

void AppShell::addUpdateWindow() {
  m_update = new UpdateDanceWindow(m_session, m_main.get());
  connect(m_selector, &SelectorPanel::danceClicked, m_update, &UpdateDanceWindow::openForDance);
  connect(m_update, &UpdateDanceWindow::closed, m_main.get(), &MainWindow::focusSearchBox);
  connect(m_update, &UpdateDanceWindow::accentWindowRequested, this, [this] { showAccentWindow(false); });
  // While it is open a notice going away does not take the keys from it.
  m_main->setKeysHeldElsewhere([this] { return updateWindowOpen(); });
  // Files dropped from the file manager may add or re-sort dances: the
  // dance being edited is saved and its window closed first; a dance that
  // must stay (a refused name) refuses the drop.
  m_session.fileDrop().setEditGuard([this] {
    DanceEditor& editor = m_update->editor();
    return !editor.isOpen() || editor.saveAndClose();
  });
  // Another database: the dance edited belongs to the old one.
  connect(&m_session.selection(), &DatabaseSelection::databaseLoaded, m_update,
          [this] { m_update->editor().dismiss(); });
}

bool AppShell::updateWindowOpen() const {
  return m_update && (m_update->isVisible() || m_update->renameWindow()->isVisible());
}

bool AppShell::busyWindowOpen() const {
  return updateWindowOpen() || (m_setup && m_setup->isVisible()) ||
         (m_history && m_history->magicProgrammer().isVisible());
}

namespace {

const QStringList kFields = {QStringLiteral("name"),     QStringLiteral("speed"),
                             QStringLiteral("volume"),   QStringLiteral("year"),
                             QStringLiteral("type"),     QStringLiteral("style"),
                             QStringLiteral("complexity"), QStringLiteral("energy"),
                             QStringLiteral("country"),  QStringLiteral("choreographer"),
                             QStringLiteral("comment"),  QStringLiteral("taught")};

bool setField(UpdateDanceWindow& window, const QString& field, const QString& value) {
  DanceEditor& editor = window.editor();
  DanceFieldsForm* form = window.form();
  if (field == QLatin1String("name")) {
    form->displayNameBox()->setText(value);
    Q_EMIT form->displayNameBox()->textEdited(value);
  } else if (field == QLatin1String("speed")) {
    form->speedBox()->setText(value);
    Q_EMIT form->speedBox()->textEdited(value);
  } else if (field == QLatin1String("volume")) {
    editor.editVolume(value);
  } else if (field == QLatin1String("year")) {
    editor.editYearReleased(value);
  } else if (field == QLatin1String("type")) {
    editor.setType(value.toInt());
  } else if (field == QLatin1String("style")) {
    editor.setStyle(value.toInt());
  } else if (field == QLatin1String("complexity")) {
    editor.setComplexity(value.toInt());
  } else if (field == QLatin1String("energy")) {
    editor.setEnergy(value.toInt());
  } else if (field == QLatin1String("country")) {
    editor.setCountry(value);
  } else if (field == QLatin1String("choreographer")) {
    editor.setChoreographer(value);
  } else if (field == QLatin1String("comment")) {
    editor.setComment(value);
  } else if (field == QLatin1String("taught")) {
    const QDate d = QDate::fromString(value, Qt::ISODate);
    editor.editLastTaught(d.year(), d.month(), d.day());
  } else {
    return false;
  }
  return true;
}

}  // namespace

void AppShell::serveUpdateAutomation(Automation& automation) {
  // Each verb is a click on the dance's name in the Selector, the change,
  // then "&Save and Close Window".
  const auto open = [this](const QString& name) {
    const int i = m_session.database().findDance(name);
    if (i >= m_session.database().count()) return false;
    m_update->openForDance(i);
    return m_update->editor().isOpen();
  };
  const auto finish = [this, &automation](const QString& watched) {
    automation.setWatchedDance(watched);
    if (m_update->editor().isOpen()) m_update->doneButton()->click();
    return true;
  };
  // "update NAME FIELD VALUE": the first word that names a field ends NAME.
  automation.addVerb(QStringLiteral("update"), [this, open, finish](const QString& arg) {
    const QStringList words = arg.split(QLatin1Char(' '));
    for (int k = 1; k < words.size(); ++k) {
      if (!kFields.contains(words[k])) continue;
      const QString name = words.mid(0, k).join(QLatin1Char(' '));
      const QString value = words.mid(k + 1).join(QLatin1Char(' '));
      if (!open(name) || !setField(*m_update, words[k], value)) return false;
      m_update->doneButton()->click();
      return finish(m_update->editor().nameAtLoad());
    }
    return false;
  });
  // "rename-dance OLD as NEW".
  automation.addVerb(QStringLiteral("rename-dance"), [this, open, finish](const QString& arg) {
    const qsizetype as = arg.lastIndexOf(QLatin1String(" as "));
    if (as < 0 || !open(arg.left(as).trimmed())) return false;
    setField(*m_update, QStringLiteral("name"), arg.mid(as + 4).trimmed());
    // The name it gets (a duplicate is tagged) is known once it is left.
    m_update->doneButton()->click();
    return finish(m_update->editor().nameAtLoad());
  });
  // "move-file NAME to FOLDER[/FILE]": a folder keeps the file's name; a
  // path that is no folder gives the new name too.
  automation.addVerb(QStringLiteral("move-file"), [this, open, finish](const QString& arg) {
    const qsizetype to = arg.indexOf(QLatin1String(" to "));
    if (to < 0) return false;
    const QString name = arg.left(to).trimmed();
    const QString target = arg.mid(to + 4).trimmed();
    if (!open(name)) return false;
    m_update->renameButton()->click();
    RenameMoveWindow* window = m_update->renameWindow();
    if (window->isVisible()) {
      const QFileInfo info(target);
      const bool folder = info.isDir();
      window->browser()->setFolder(folder ? target : info.path());
      if (!folder) window->newNameBox()->setText(info.fileName());
      window->makeButton()->click();
    }
    return finish(name);
  });
}

}  // namespace kestra
