/*
 * Edits one dance of the open table in place, with a live link to the Selector. load copies the
 * record twice: m_buffer[0] stays as loaded for undo, and m_buffer[1] is the working copy the form
 * shows. Each edit writes both the working copy and the table's record at once; only the display
 * name waits until the dance is left, when leave checks and renames it. Stepping, going to a dance
 * and closing all pass through leave first. Listening borrows the shared player and then puts back
 * the file, position, tempo and volume the sequence had.
 */
#include "maintenance/DanceEditor.h"

#include <algorithm>
#include <cmath>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "maintenance/AddChecks.h"
#include "maintenance/DanceRenaming.h"
#include "maintenance/NameRules.h"
#include "maintenance/SingleAdd.h"
#include "maintenance/UniqueNamer.h"
#include "playback/DancePlayer.h"
#include "playback/LengthProbe.h"
#include "programming/QueueEntry.h"

namespace kestra {
namespace {

// The length a file gets when it could not be measured.
constexpr double kUnmeasuredSeconds = 180;

}  // namespace

// The check timer polls once a second while listening, so onCheckTimer can notice that the file
// ran to its end.
DanceEditor::DanceEditor(Session& session, QObject* parent) : QObject(parent), m_session(session) {
  m_checkTimer.setInterval(1000);
  connect(&m_checkTimer, &QTimer::timeout, this, &DanceEditor::onCheckTimer);
}

// Reads m_index directly, without the search that current() makes, so m_index must point into the
// table.
const DanceRecord& DanceEditor::record() const { return m_session.database().at(m_index); }

// Gives nullptr when no dance is open or the last search lost the record. Otherwise it gives the
// table's record, searched again by m_nameAtLoad if its index no longer holds that name.
DanceRecord* DanceEditor::current() {
  DanceDatabase& db = m_session.database();
  if (!m_open || m_index < 0) return nullptr;
  // Dances added (or the table sorted) from another window meanwhile move
  // the record: it is found again by its name, which is unique.
  if (m_index >= db.count() || db.at(m_index).displayName != m_nameAtLoad) {
    m_index = db.findDance(m_nameAtLoad);
    // findDance gives an index at or past the end for a name it lacks; the editor then has no
    // record until the next load.
    if (m_index >= db.count()) {
      m_index = -1;
      return nullptr;
    }
  }
  return &db[m_index];
}

QString DanceEditor::durationText() const { return SingleAdd::durationText(m_buffer[1].durationSeconds); }

// Any listening to the previous dance ends first. The position is clamped into the found list: 7
// with three names gives 2, and an empty list gives 0. The Selector's state is kept so close can
// put it back.
void DanceEditor::openForDance(int index, const QStringList& foundNames, int foundPosition) {
  if (m_open) stopListening();
  m_open = true;
  m_blankWarned = false;
  m_edited = false;
  m_renamed = false;
  m_found = foundNames;
  m_position = std::clamp(foundPosition, 0, std::max(0, static_cast<int>(m_found.size()) - 1));
  m_selectorState = m_session.selector().savedState();
  load(index);
}

// The found list is taken as names, not indices, so later renames and removals can still be
// followed. The position is where index sits in the list, or 0 if it is not there.
void DanceEditor::openForDance(int index) {
  const DanceDatabase& db = m_session.database();
  QStringList found;
  int position = 0;
  found.reserve(m_session.selector().foundCount());
  for (int i : m_session.selector().found()) {
    if (i == index) position = static_cast<int>(found.size());
    found << db.at(i).displayName;
  }
  openForDance(index, found, position);
}

// An empty table leaves m_index at -1 and emits nothing. Otherwise the index is clamped, so 12 in
// a ten-dance table loads dance 9.
void DanceEditor::load(int index) {
  DanceDatabase& db = m_session.database();
  if (db.isEmpty()) {
    m_index = -1;
    return;
  }
  m_index = std::clamp(index, 0, db.count() - 1);
  DanceRecord& r = db[m_index];
  const DancePlayer* player = m_session.player();
  const bool playing = player && DancePlayer::sounding(player->is_playing());
  // A length of 0, or the unmeasured 180 seconds, is measured again, but not while something
  // sounds. A probe result of 0 or less leaves the old value.
  if ((r.durationSeconds == 0 || r.durationSeconds == kUnmeasuredSeconds) && !playing) {
    // Measured by a decoder of its own: the player keeps what it holds.
    if (const LengthProbe* probe = m_session.lengthProbe()) {
      if (const double seconds = probe->lengthSeconds(r.fullPath()); seconds > 0) r.durationSeconds = seconds;
    }
  }
  // Both buffers start equal: the first is the undo snapshot, the second the working copy.
  // m_nameAtLoad is the key that current() searches by.
  m_buffer[0] = r;
  m_buffer[1] = r;
  m_nameAtLoad = r.displayName;
  Q_EMIT loaded();
}

// Live edits: the table's record and the working copy together.
#define KESTRA_EDIT(field, value)          \
  do {                                     \
    m_buffer[1].field = (value);           \
    if (DanceRecord* r = current()) {      \
      r->field = (value);                  \
      recordChanged();                     \
    }                                      \
  } while (false)

void DanceEditor::typeDisplayName(const QString& text) {
  // The table keeps the name until the dance is left: the rename then runs
  // once, from the name at load to the name it ends with.
  m_buffer[1].displayName = text;
}

// Text that is no number counts as 0%. Above 20 is set to 20 (factor 1.2), and -20 or below to
// -19.8 (factor 0.802), so -20 itself is changed. Returns the text the box should show. The player
// gets the tempo only when it is sounding this dance for listening.
QString DanceEditor::editSpeed(const QString& text) {
  bool ok = false;
  double percent = text.trimmed().toDouble(&ok);
  if (!ok) percent = 0;
  QString shown = text;
  Dialogs& dialogs = m_session.dialogs();
  if (percent > 20) {
    dialogs.inform(QStringLiteral("Speed is too fast.  We will set to +20%, but if that's in error, set to 0."));
    percent = 20;
    shown = QStringLiteral("20");
  } else if (percent <= -20) {
    dialogs.inform(QStringLiteral("Speed is extraordinarily slow.  We will set to -19.8% (lowest acceptable "
                                  "value), but if your negative value was in error, set to 0."));
    percent = -19.8;
    shown = QStringLiteral("-19.8");
  }
  KESTRA_EDIT(speedFactor, 1 + percent / 100);
  if (listensToThisDance()) m_session.player()->dance_tempo(1 + percent / 100);
  return shown;
}

// The typed value is truncated and clamped to -4000..0: -4500.7 stores -4000 and 12 stores 0,
// while the text is returned unchanged. The player follows when listening to this dance, or when
// the sequence sounds this dance's file.
QString DanceEditor::editVolume(const QString& text) {
  bool ok = false;
  const double typed = text.trimmed().toDouble(&ok);
  const int volume = ok ? static_cast<int>(std::clamp(std::trunc(typed), -4000.0, 0.0)) : 0;
  KESTRA_EDIT(volume, static_cast<std::int16_t>(volume));
  DancePlayer* player = m_session.player();
  if (player && (listensToThisDance() ||
                 (DancePlayer::sounding(player->is_playing()) && current() &&
                  player->get_file_name() == current()->fullPath())))
    player->dance_volume(volume);
  return text;
}

// toInt gives 0 for text that is no number. The year is clamped to 0..16000 before it is narrowed
// to 16 bits.
QString DanceEditor::editYearReleased(const QString& text) {
  const int year = std::clamp(text.trimmed().toInt(), 0, 16000);
  KESTRA_EDIT(yearReleased, static_cast<std::int16_t>(year));
  return text;
}

// Returns the date actually stored, so the form shows today in place of an impossible date.
QDate DanceEditor::editLastTaught(int year, int month, int day) {
  QDate date(year, month, day);
  // A combination that is no date means today.
  if (!date.isValid()) date = today();
  KESTRA_EDIT(lastTaught, DateStamp(date));
  return date;
}

QDate DanceEditor::taughtToday() {
  KESTRA_EDIT(lastTaught, DateStamp(today()));
  return today();
}

// Out-of-range choices are clamped, not refused: type and style to 0..8, complexity to 0..3,
// energy to 0..5. Preferred is stored as 1 or 0.
void DanceEditor::setType(int type) { KESTRA_EDIT(danceType, static_cast<std::uint8_t>(std::clamp(type, 0, 8))); }
void DanceEditor::setStyle(int style) { KESTRA_EDIT(style, static_cast<std::uint8_t>(std::clamp(style, 0, 8))); }
void DanceEditor::setComplexity(int complexity) {
  KESTRA_EDIT(complexity, static_cast<std::uint8_t>(std::clamp(complexity, 0, 3)));
}
void DanceEditor::setEnergy(int energy) { KESTRA_EDIT(energy, static_cast<std::uint8_t>(std::clamp(energy, 0, 5))); }
void DanceEditor::setPreferred(bool preferred) { KESTRA_EDIT(preferred, static_cast<std::uint8_t>(preferred ? 1 : 0)); }
void DanceEditor::setRepertoireMask(std::uint8_t mask) { KESTRA_EDIT(repertoireMask, mask); }
void DanceEditor::setComment(const QString& text) { KESTRA_EDIT(comment, text); }

// The working copy keeps the text as typed, while the table gets it trimmed. List entries that
// begin with a blank are regions, hence the warning; the choice is still kept.
void DanceEditor::setCountry(const QString& text, bool chosenFromList) {
  m_buffer[1].country = text;
  if (DanceRecord* r = current()) {
    r->country = text.trimmed();
    recordChanged();
  }
  if (chosenFromList && text.startsWith(QLatin1Char(' ')))
    m_session.dialogs().inform(QStringLiteral(
        "Warning!  You should select a country, not a region.  If you leave this selection, this "
        "dance will only show up in country searches where the entire region is selected.  It may "
        "not show up at all if you change the region definition on the hierarchy form"));
}

void DanceEditor::setChoreographer(const QString& text) {
  m_buffer[1].choreographer = text;
  if (DanceRecord* r = current()) {
    r->choreographer = text.trimmed();
    recordChanged();
  }
}

#undef KESTRA_EDIT

// Returns true, with nothing to check, when there is no record. A blank name is undone and keeps
// the editor on the dance (false); the message is skipped when closing. The name is right-trimmed
// and checked for storability only when it changed, while the country, choreographer and comment
// are always checked.
bool DanceEditor::leave(bool closing) {
  DanceRecord* r = current();
  if (!r) return true;
  Dialogs& dialogs = m_session.dialogs();
  if (m_buffer[1].displayName.trimmed().isEmpty()) {
    if (!closing) dialogs.inform(QStringLiteral("Dance name had been left blank. Update canceled"));
    undo();
    return false;
  }
  QString name = queue_text::rightTrimmed(m_buffer[1].displayName);
  // A copy carries the trimmed name, so the check does not touch the table's record.
  DanceRecord check = *r;
  check.displayName = name;
  if (const QString bad = add_checks::unstorableTextMessage(check, name != m_nameAtLoad); !bad.isEmpty()) {
    dialogs.inform(bad);
    return false;
  }
  if (name != m_nameAtLoad) {
    // The name stored is the namer's result, which can differ from the typed one. A refusal leaves
    // the old name and stays on the dance.
    const UniqueNamer::Result unique = UniqueNamer(m_session.database(), m_index).make(name);
    if (unique.refused) {
      dialogs.inform(UniqueNamer::refusalMessage(unique, UniqueNamer::Caller::OneDance));
      return false;
    }
    renameTo(unique.name);
  }
  // The lists learn a country or choreographer typed here.
  ChoiceLists& lists = m_session.choiceLists();
  lists.countries.add(r->country.trimmed());
  lists.choreographers.add(r->choreographer.trimmed());
  if (m_edited) m_session.selector().followRecordEdits();
  m_edited = false;
  return true;
}

// The revision taken before the rename is what the Selector is given. m_nameAtLoad takes the new
// name so current() keeps finding the record, and matching names in m_found are changed so
// stepping through the found list still reaches it. m_renamed makes closeWithSave sort the table.
void DanceEditor::renameTo(const QString& name) {
  const QString old = m_nameAtLoad;
  const quint64 before = m_session.database().revision();
  m_session.database().rename(m_index, name);
  m_session.selector().recordChanged(m_index, before);
  m_edited = true;
  m_renamed = true;
  m_buffer[1].displayName = name;
  m_nameAtLoad = name;
  for (QString& n : m_found)
    if (n == old) n = name;
  dance_renaming::followRename(m_session, old, name);
  dance_renaming::renameDerivedFiles(m_session, old, name);
}

// Every live edit passes here. The Selector learns that the record changed at the current
// revision, and m_edited makes leave or undo ask it to follow the edits.
void DanceEditor::recordChanged() {
  m_session.selector().recordChanged(m_index, m_session.database().revision());
  m_edited = true;
}

// Leaves the current dance first; when closed or when a check fails, it stays put and returns
// false. Table steps wrap: next from the last dance gives 0, previous from 0 gives the last. Found
// steps wrap modulo the list size, so previous from position 0 of three names gives 2. Names no
// longer in the table are passed over; if none is found within one round, or the list is empty,
// the current dance is loaded again.
bool DanceEditor::step(Step step) {
  if (!m_open || !leave(false)) return false;
  const DanceDatabase& db = m_session.database();
  const int n = db.count();
  if (n == 0) return false;
  switch (step) {
    case Step::TableNext: load(m_index + 1 >= n ? 0 : m_index + 1); break;
    case Step::TablePrevious: load(m_index <= 0 ? n - 1 : m_index - 1); break;
    case Step::FoundNext:
    case Step::FoundPrevious: {
      const int size = static_cast<int>(m_found.size());
      if (size == 0) {
        load(m_index);
        break;
      }
      // A name of the list that is no longer a dance is passed over.
      for (int tries = 0; tries < size; ++tries) {
        m_position = step == Step::FoundNext ? (m_position + 1) % size : (m_position - 1 + size) % size;
        const int i = db.findDance(m_found[m_position]);
        if (i < n) {
          load(i);
          return true;
        }
      }
      load(m_index);
      break;
    }
  }
  return true;
}

// An index outside the table is refused before leave runs, so the current dance is neither checked
// nor left.
bool DanceEditor::goTo(int index) {
  if (!m_open || index < 0 || index >= m_session.database().count() || !leave(false)) return false;
  load(index);
  return true;
}

// Both buffers take the new file name and folder, so neither undo nor the form brings back the old
// location.
void DanceEditor::followFileMove() {
  const DanceRecord* r = current();
  if (!r) return;
  for (DanceRecord& b : m_buffer) {
    b.fileName = r->fileName;
    b.folder = r->folder;
  }
  Q_EMIT loaded();
}

// Puts back the snapshot taken at load, except the fields kept below, and calls recordChanged only
// when something actually differs. load then resets the working copy. The display name is taken
// from the table, because only a rename changes it there.
void DanceEditor::undo() {
  DanceRecord* r = current();
  if (!r) return;
  DanceRecord restored = m_buffer[0];
  // What playing, listening and a file move set meanwhile stays.
  restored.lastPlayed = r->lastPlayed;
  restored.durationSeconds = r->durationSeconds;
  restored.fileName = r->fileName;
  restored.folder = r->folder;
  restored.crossedOut = r->crossedOut;
  restored.matchesSelector = r->matchesSelector;
  restored.displayName = r->displayName;
  const bool changed = !(restored == *r);
  *r = restored;
  if (changed) recordChanged();
  if (m_edited) m_session.selector().followRecordEdits();
  m_edited = false;
  load(m_index);
}

// A blank name is undone and refused; a record that is gone, or renamed elsewhere, is refused too.
// Once confirmed, the name leaves m_found with m_position kept on the same next name: removing B
// from A, B, C at position 1 leaves A, C at position 1, which is C.
DanceEditor::RemoveResult DanceEditor::remove() {
  Dialogs& dialogs = m_session.dialogs();
  if (m_buffer[1].displayName.trimmed().isEmpty()) {
    dialogs.inform(QStringLiteral("Dance name is blank--no dance to delete. Undoing changes to this dance"));
    undo();
    return RemoveResult::Refused;
  }
  DanceDatabase& db = m_session.database();
  if (!current() || db.at(m_index).displayName != m_nameAtLoad) {
    dialogs.inform(QStringLiteral("Dance no longer exists -- cannot delete dance"));
    return RemoveResult::Refused;
  }
  NoticeBoard& notices = m_session.notices();
  if (!dialogs.askYesNo(QStringLiteral("Are you sure you want to remove this dance?"), false)) {
    notices.showNotice(QStringLiteral("Operation canceled at your request"));
    notices.startTimer(2);
    return RemoveResult::Canceled;
  }
  notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  if (m_listening) stopListening();
  const QString name = m_nameAtLoad;
  const qsizetype k = m_position < m_found.size() && m_found[m_position] == name ? m_position
                                                                                   : m_found.indexOf(name);
  if (k >= 0) {
    m_found.removeAt(k);
    if (k < m_position) --m_position;
  }
  dance_renaming::followRemoval(m_session, name);
  db.remove(m_index);
  m_session.selector().followDatabase(false);
  notices.smallMsgBoxOff();
  if (m_session.settings().doTradPopups) dialogs.inform(QStringLiteral("Dance has been removed"));

  // Loads the next found name still in the table, wrapping to the start; with none left, the
  // editor closes with a save. A result of Removed with m_index at -1 means the save kept the
  // window open.
  if (!m_found.isEmpty() && m_session.selector().foundCount() > 0) {
    if (m_position >= m_found.size()) m_position = 0;
    for (int tries = 0; tries < m_found.size(); ++tries) {
      const int i = db.findDance(m_found[m_position]);
      if (i < db.count()) {
        load(i);
        return RemoveResult::Removed;
      }
      m_position = (m_position + 1) % static_cast<int>(m_found.size());
    }
  }
  m_index = -1;
  if (!closeWithSave()) return RemoveResult::Removed;
  return RemoveResult::Closed;
}

// The first blank name warns, undoes and keeps the window open (false). A second attempt undoes
// without a word and closes. m_blankWarned is reset at each open.
bool DanceEditor::saveAndClose() {
  if (!m_open) return true;
  if (current() && m_buffer[1].displayName.trimmed().isEmpty()) {
    if (!m_blankWarned) {
      m_blankWarned = true;
      m_session.dialogs().inform(
          QStringLiteral("Dance Name is blank--can't save current dance. Undoing changes to this dance"));
      undo();
      return false;
    }
    undo();
  } else if (!leave(true)) {
    return false;
  }
  return closeWithSave();
}

// Listening ends first, so the player is back before the save. Only a rename calls for a sort. A
// saver answer of StayInWindow returns false with the editor still open, and an empty table closes
// without saving.
bool DanceEditor::closeWithSave() {
  stopListening();
  DanceDatabase& db = m_session.database();
  if (!db.isEmpty()) {
    // Only a rename moves a dance out of list order.
    if (m_renamed) {
      m_renamed = false;
      m_session.sortTable(false);
    }
    if (m_session.saver().save(db, true) == DatabaseSaver::Result::StayInWindow) return false;
  }
  close();
  return true;
}

// Unlike close, this closes without saving and without restoring the Selector's state.
void DanceEditor::dismiss() {
  if (!m_open) return;
  stopListening();
  m_open = false;
  m_index = -1;
  Q_EMIT closed();
}

// The Selector gets back the state saved at open; if nothing is found, it is cleared.
void DanceEditor::close() {
  stopListening();
  m_open = false;
  Selector& selector = m_session.selector();
  selector.restoreState(m_selectorState);
  if (selector.foundCount() == 0) selector.superClear();
  Q_EMIT closed();
}

// The path comparison keeps this false once another dance is loaded, even while m_listening stays
// set.
bool DanceEditor::listensToThisDance() const {
  return m_listening && m_open && m_index >= 0 &&
         m_listenedPath == m_session.database().at(m_index).fullPath();
}

// Refused while anything sounds or when the dance has no file. The sequence's file is kept, with
// its position as a fraction: 60 of 240 seconds gives 0.25. A negative length after play means the
// file cannot play, so the player is stopped and restored. The measured length goes into both the
// record and the working copy.
void DanceEditor::listen() {
  DancePlayer* player = m_session.player();
  if (!player) return;
  Dialogs& dialogs = m_session.dialogs();
  if (DancePlayer::sounding(player->is_playing())) {
    dialogs.inform(QStringLiteral("Cannot listen to a file while another dance is playing"));
    return;
  }
  DanceRecord* r = current();
  if (!r || r->fileName.isEmpty()) {
    dialogs.inform(QStringLiteral("Select a dance in the File Selector"));
    return;
  }
  // What the sequence has loaded comes back afterwards, where it was.
  m_returnPath = player->get_file_name();
  const double length = player->dance_duration();
  m_returnFraction = length > 0 ? std::max(0.0, player->dance_position()) / length : 0;
  const QString path = r->fullPath();
  player->dance_name(path);
  m_checkTimer.start();
  // A speed factor of 0 or less plays at normal tempo.
  player->dance_tempo(r->speedFactor > 0 ? r->speedFactor : 1.0);
  player->play();
  const double seconds = player->dance_duration();
  if (seconds < 0) {
    m_checkTimer.stop();
    dialogs.inform(QStringLiteral("Cannot play file"));
    player->stopdance(true);
    restorePlayer();
    return;
  }
  r->durationSeconds = seconds;
  m_buffer[1].durationSeconds = seconds;
  Q_EMIT durationChanged();
  player->dance_volume(r->volume);
  // The main window's progress bar follows the file listened to; its timer
  // goes back to how it was when listening ends.
  QTimer& progress = m_session.sequencer().progressTimer();
  m_progressWasRunning = progress.isActive();
  progress.start();
  m_listening = true;
  m_listenedPath = path;
  Q_EMIT listeningChanged(true);
}

// Runs once per listening, because the kept path is cleared. Tempo and volume come from the main
// window's sliders; a tempo slider at 50 gives 1.1.
void DanceEditor::restorePlayer() {
  DancePlayer* player = m_session.player();
  if (!player || m_returnPath.isEmpty()) return;
  const PlaybackControls& controls = m_session.playbackControls();
  player->dance_name(m_returnPath);
  player->dance_positionfine(m_returnFraction);
  player->dance_tempo(1.0 + controls.tempoSlider() / 500.0);
  player->dance_volume(controls.volumeSlider());
  m_returnPath.clear();
}

// The player is stopped before it gets the sequence's file back. The progress timer stops only if
// it was not running before listening.
void DanceEditor::stopListening() {
  if (!m_listening) return;
  m_listening = false;
  m_checkTimer.stop();
  if (DancePlayer* player = m_session.player()) player->stopdance(true);
  restorePlayer();
  if (!m_progressWasRunning) m_session.sequencer().progressTimer().stop();
  Q_EMIT listeningChanged(false);
}

// Ends listening when the file has played to its end by itself.
void DanceEditor::onCheckTimer() {
  const DancePlayer* player = m_session.player();
  if (m_listening && player && player->is_playing() == DancePlayer::Stopped) stopListening();
}

// Without listening, the arrow goes to the sequencer. While listening it steps 15 seconds:
// backwards stops at 0, and forwards past the end is ignored, so at 190 of 200 seconds a forward
// step does nothing.
void DanceEditor::seekArrow(bool forward) {
  DancePlayer* player = m_session.player();
  if (!player || !DancePlayer::sounding(player->is_playing())) return;
  if (!m_listening) {
    m_session.sequencer().seekArrow(forward);
    return;
  }
  const double length = player->dance_duration();
  if (length <= 0) return;
  const double target = std::max(0.0, player->dance_position() + (forward ? 15 : -15));
  if (target < length) player->dance_positionfine(target / length);
}

}  // namespace kestra
