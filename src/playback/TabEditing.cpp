/*
 * Holds the Tab Editor's working copy: the list of tab files in the tabs folder, the chosen file
 * as caption, and a fixed array of rows of time and name text. open() resets everything, then
 * selects the playing dance's file when there is one; select() fills rows from tab_file::read.
 * save() rebuilds the file from the rows that have a time and asks Tabs to reload when it is the
 * file being shown. Every state change emits changed().
 */
#include "playback/TabEditing.h"

#include <QDir>
#include <QFileInfo>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/LeadingNumber.h"
#include "core/SafeText.h"

namespace kestra {

TabEditing::TabEditing(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

QString TabEditing::folder() const { return m_session.dataPath(tab_file::kFolder); }

QStringList TabEditing::files() const {
  // Lists only *.txt files, sorted by name ignoring case; select() refuses any name not in this
  // list, such as one with a path or another extension.
  QStringList names = QDir(folder()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  return names;
}

void TabEditing::open() {
  m_rows = {};
  m_caption.clear();
  m_changed = false;
  const Tabs& tabs = m_session.tabs();
  const QString path = tabs.filePath();
  // A file is selected only when all three hold: a dance is playing, Tabs has a path for its
  // dance, and that file exists; otherwise the editor opens with no caption and empty rows.
  if (!m_session.playbackControls().nowPlaying().isEmpty() && !path.isEmpty() && QFileInfo::exists(path))
    select(QFileInfo(path).fileName());
  Q_EMIT changed();
}

bool TabEditing::select(const QString& fileName) {
  if (!files().contains(fileName)) return false;
  m_caption = fileName;
  // Rows are cleared first so a shorter file leaves none of the previous file's rows; an
  // unreadable file leaves every row empty but keeps the caption.
  m_rows = {};
  const auto tabs = tab_file::read(QDir(folder()).filePath(fileName));
  for (std::size_t r = 0; tabs && r < tabs->size() && r < m_rows.size(); ++r)
    m_rows[r] = {tab_file::timeText((*tabs)[r].seconds), (*tabs)[r].name};
  m_changed = false;
  Q_EMIT changed();
  return true;
}

void TabEditing::editRow(int row, const QString& time, const QString& name) {
  if (row < 0 || row >= tab_file::kMaxTabs) return;
  Row& r = m_rows[static_cast<std::size_t>(row)];
  // Echoing the same text leaves m_changed as it was, so no save prompt follows.
  if (r.time == time && r.name == name) return;
  r = {time, name};
  m_changed = true;
  Q_EMIT changed();
}

bool TabEditing::save() {
  // With no file chosen there is nothing to write, and returning true lets "Save and Exit" close.
  if (m_caption.isEmpty()) return true;
  std::vector<Tab> tabs;
  bool storable = true;
  for (const Row& r : m_rows) {
    const double seconds = leadingNumber(r.time);
    // Rows whose time reads as 0 are left out, matching a file that never holds time 0.
    if (seconds == 0) continue;
    storable = storable && safe_text::storable(r.name, safe_text::Field::Text);
    tabs.push_back({seconds, r.name});
  }
  const QString path = QDir(folder()).filePath(m_caption);
  // One unstorable name blocks the whole save, as does a failed write; the file stays untouched
  // and m_changed stays set.
  if (!storable || !tab_file::write(path, tabs)) {
    m_session.dialogs().inform(QStringLiteral("File error"));
    return false;
  }
  m_changed = false;
  // The boxes of the dance that plays show what was saved.
  if (path == m_session.tabs().filePath()) m_session.tabs().reload();
  Q_EMIT changed();
  return true;
}

bool TabEditing::mayClose() {
  if (!m_changed) return true;
  // Yes gives false so the window stays open for the save; No gives true and the edits are
  // dropped.
  return !m_session.dialogs().askYesNo(QStringLiteral("Do you wish to save your changes?"));
}

}  // namespace kestra
