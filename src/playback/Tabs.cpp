/*
 * Keeps the boxes for the tab file of the dance last loaded, a file named by that dance's display
 * name. loadTabs() records the dance and calls reload(). reload() reads and sorts the file, places
 * each non-zero tab on one of kSteps bar steps by the dance's length, and writes the file back if
 * sorting moved anything. insertTab() and deleteTab() change the file itself and then reload, so
 * the boxes always follow the disk. The jump methods only read the boxes and hand a time to the
 * sequencer.
 */
#include "playback/Tabs.h"

#include <algorithm>
#include <cmath>

#include <QFile>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"
#include "playback/DancePlayer.h"

namespace kestra {

Tabs::Tabs(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

int Tabs::stepFor(double seconds, double length) {
  if (!(length > 0) || !(seconds > 0)) return 0;
  // With kSteps 65, a tab at 90 s in a 180 s dance gives floor(32.5) = 32; a tab at or past the
  // length gives 65 or more and is clamped to 64. The negated tests also send NaN to 0.
  return static_cast<int>(std::clamp(std::floor(kSteps * seconds / length), 0.0, double{kSteps - 1}));
}

int Tabs::shownCount() const {
  return static_cast<int>(std::count_if(m_boxes.begin(), m_boxes.end(), [](const Box& b) { return b.shown; }));
}

QString Tabs::filePath() const {
  return m_dance.isEmpty() ? QString() : tab_file::pathFor(m_session.dataDir(), m_dance);
}

double Tabs::danceLength() const {
  const DanceDatabase& db = m_session.database();
  const DancePlayer* player = m_session.player();
  // The player's duration is used only when the player holds the file of the row at m_index;
  // otherwise the stored duration of the dance with this display name is used.
  if (player && m_index >= 0 && m_index < db.count() && player->get_file_name() == db.at(m_index).fullPath() &&
      player->dance_duration() > 0)
    return player->dance_duration();
  const int i = db.findDance(m_dance);
  // An index not below count() gives length 0, and stepFor then puts every box on step 0.
  return i < db.count() ? db.at(i).durationSeconds : 0;
}

void Tabs::loadTabs(int index) {
  const DanceDatabase& db = m_session.database();
  m_index = index;
  m_dance = index >= 0 && index < db.count() ? db.at(index).displayName : QString();
  reload();
}

void Tabs::reload() {
  m_boxes = {};
  const QString path = filePath();
  // A missing or unreadable file gives no tabs, so every box is hidden.
  std::vector<Tab> tabs = tab_file::read(path).value_or(std::vector<Tab>{});
  const bool moved = tab_file::sortTabs(tabs);
  const double length = danceLength();
  for (std::size_t j = 0; j < tabs.size() && j < m_boxes.size(); ++j) {
    // Time-0 entries sort last, so the shown boxes are always the first ones, in time order, with
    // no gaps.
    if (tabs[j].seconds == 0) continue;
    m_boxes[j] = {true, tabs[j].seconds, tabs[j].name, stepFor(tabs[j].seconds, length)};
  }
  // The file keeps the order shown (a failure here loses nothing).
  if (moved) tab_file::write(path, tabs);
  Q_EMIT changed();
}

void Tabs::cannotSave() {
  m_session.dialogs().inform(
      QStringLiteral("Cannot save. Display Name contains illegal characters for filenames, or Tab "
                     "file locked, read-only, or another program is accessing this file"));
}

void Tabs::insertTab() {
  if (m_session.playbackControls().nowPlaying().isEmpty() || m_dance.isEmpty() ||
      shownCount() == tab_file::kMaxTabs)
    return;
  const QString path = filePath();
  if (path.isEmpty()) {
    cannotSave();
    return;
  }
  int j = 0;
  while (m_boxes[static_cast<std::size_t>(j)].shown) ++j;
  const QString search = m_session.selector().searchText();
  QString name = QStringLiteral(" ") + search + QStringLiteral(" ");
  // A text the tab file cannot hold gives the tab its plain name.
  if (search.isEmpty() || !safe_text::storable(name, safe_text::Field::Text))
    name = QStringLiteral(" Tab Stop ") + QString::number(j + 1) + QStringLiteral(" ");
  const DancePlayer* player = m_session.player();
  // With no player, or a position of 0 or less, the tab gets time 0, which write() leaves out, so
  // nothing is added.
  const double position = player ? player->dance_position() : 0;
  // The list is built from the file, not from m_boxes, so it is exactly the disk's content plus
  // the new tab.
  std::vector<Tab> tabs = tab_file::read(path).value_or(std::vector<Tab>{});
  tabs.push_back({position > 0 ? position : 0, name});
  // Sorting first gives the file the order reload() wants, so reload() finds nothing to move and
  // writes nothing again.
  tab_file::sortTabs(tabs);
  if (!tab_file::write(path, tabs)) {
    cannotSave();
    return;
  }
  reload();
}

void Tabs::jumpToTab(int box) {
  if (box < 0 || box >= tab_file::kMaxTabs || !m_boxes[static_cast<std::size_t>(box)].shown) return;
  m_session.sequencer().playFromTab(m_boxes[static_cast<std::size_t>(box)].seconds);
}

void Tabs::nextTab() {
  const DancePlayer* player = m_session.player();
  const double position = player ? player->dance_position() : 0;
  for (int j = 0; j < tab_file::kMaxTabs; ++j) {
    const Box& b = m_boxes[static_cast<std::size_t>(j)];
    // Boxes are in time order, so the first one later than the position is the next tab. Past the
    // last tab it goes to box 0, which jumpToTab ignores when it is hidden.
    if (b.shown && b.seconds != 0 && b.seconds > position) {
      jumpToTab(j);
      return;
    }
  }
  jumpToTab(0);
}

void Tabs::firstTab() {
  for (int j = 0; j < tab_file::kMaxTabs; ++j) {
    const Box& b = m_boxes[static_cast<std::size_t>(j)];
    if (b.shown && b.seconds != 0) {
      jumpToTab(j);
      return;
    }
  }
  jumpToTab(0);
}

void Tabs::deleteTab(int box) {
  if (box < 0 || box >= tab_file::kMaxTabs || !m_boxes[static_cast<std::size_t>(box)].shown) return;
  const Box gone = m_boxes[static_cast<std::size_t>(box)];
  const QString path = filePath();
  std::vector<Tab> tabs = tab_file::read(path).value_or(std::vector<Tab>{});
  // Matches the box's time and name against the file as read. With duplicates only the first is
  // removed; if nothing matches, the rest is written back unchanged.
  const auto it = std::find(tabs.begin(), tabs.end(), Tab{gone.seconds, gone.name});
  if (it != tabs.end()) tabs.erase(it);
  const bool anyLeft = std::any_of(tabs.begin(), tabs.end(), [](const Tab& t) { return t.seconds != 0; });
  // The others are written back in one piece: a failed write loses none.
  if (anyLeft ? !tab_file::write(path, tabs) : (QFile::exists(path) && !QFile::remove(path))) {
    cannotSave();
    return;
  }
  reload();
}

}  // namespace kestra
