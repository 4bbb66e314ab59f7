#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "core/Dialogs.h"

namespace kestra {

class Session;

// Drives a running player from a script and reports its state to a file,
// for end-to-end tests of the real program. Script lines: "choose NAME"
// (a programmer button), "database 1|2", "queue NAME" (as a click on the
// dance's action box: into the playlist while its editor is open), "play",
// "next", "stop", "display" (F11), "playlist-editor" (Ctrl+L),
// "playlist-save NAME", "playlist-open NAME", "playlist-autoplay NAME
// clear|append", "teaching NAME" (a drop on the teaching zone),
// "teaching-stop", "announcements", "teaser", "recently-taught",
// "export PATH" (the Selector's dances), "export-playlist PATH", "exit",
// "favorite NAME" (dropped on the penguin), "favorites on|off" (the
// penguin pressed), "favorites-menu NAME" (that programmer's menu entry),
// "seek SECONDS", "tab-insert [NAME]" (F9, the name typed first),
// "tab-next" (F12), "tab-first", and the verbs the windows add (addVerb):
// "add-folder [--subfolders] PATH", "add-file PATH [as NAME]",
// "cd-drive DEVICE", "cd-queue N" (the Nth track of the Queue CD list),
// "setup FIELD VALUE", "setup-save", "setup-quit", "recheck",
// "find-lost FOLDER", "update NAME FIELD VALUE" (the Update window: name,
// speed, volume, year, type, style, complexity, energy, country,
// choreographer, comment, taught yyyy-mm-dd), "rename-dance OLD as NEW" and
// "move-file NAME to FOLDER[/FILE]" (the rename-or-move window), each
// ending with Save and Close, "country ENTRY" (the Selector's country list
// entry starting so), "region NAME COUNTRY..." (Country Hierarchy) and
// "drop-files TARGET PATH..." (files dropped from the file manager).
class Automation : public QObject {
  Q_OBJECT
 public:
  Automation(Session& session, QObject* parent = nullptr);

  // A verb served by a window; the handler gets the rest of the line and
  // returns false when it cannot do it.
  using Verb = std::function<bool(const QString& argument)>;
  void addVerb(const QString& verb, Verb handler) { m_verbs[verb] = std::move(handler); }

  // Runs the script's lines in order; false when a line is not understood.
  bool run(const QStringList& lines);
  // Writes the state (now playing, played list, queue, crossed-out dances,
  // the dances of the table, what the last step added, the messages it
  // showed) to `path`.
  void writeStatus(const QString& path) const;
  QStringList statusLines() const;

  // What the last run of a verb found ("recheck", "lost"): a status line.
  void setResult(const QString& key, const QString& text) { m_results[key] = text; }
  // What the last adding verb added, in order.
  void setLastAdded(const QStringList& names) { m_lastAdded = names; }
  // The dance the last update verb left edited: its stored fields show in
  // the status ("dance: ...").
  void setWatchedDance(const QString& name) { m_watched = name; }
  // A message the program showed (kept until the next line of the script).
  void noteMessage(const QString& text) { m_messages << text; }

 Q_SIGNALS:
  void exitRequested();
  // A line of the script has been carried out.
  void stepDone();

 private:
  Session& m_session;
  std::map<QString, Verb> m_verbs;
  QStringList m_lastAdded;
  std::map<QString, QString> m_results;
  QString m_watched;
  QStringList m_messages;
  // Lines of the script carried out, so a test can wait for the last one.
  int m_stepsDone = 0;
};

// The message boxes of a scripted run: every text is noted for the status
// file and every question gets its default answer, so that no box waits
// for a hand that is not there.
class AutomationDialogs : public Dialogs {
 public:
  explicit AutomationDialogs(Automation*& automation) : m_automation(automation) {}
  void inform(const QString& text, const QString&, Icon) override { note(text); }
  bool askYesNo(const QString& text, bool defaultYes, const QString&) override {
    note(text);
    return defaultYes;
  }
  bool askOkCancel(const QString& text, const QString&) override {
    note(text);
    return true;
  }

 private:
  void note(const QString& text) {
    if (m_automation) m_automation->noteMessage(text);
  }
  Automation*& m_automation;
};

}  // namespace kestra
