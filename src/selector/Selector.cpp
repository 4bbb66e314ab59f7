/*
 * Keeps the Selector's filter, its found list of database indices and the scroll offset over it.
 * applyFilters, or showFavorites in favorites mode, tests every record with passes() against text
 * forms cached per record. ensureCaches rebuilds those forms when the database revision moves.
 * Both end in foundListBuilt, which stamps that revision, returns to the top and settles the
 * search text. danceAtRow maps screen rows to indices and refuses a found list of an older
 * revision, while row actions go through the session's queue, playlist editor, drops and player.
 */
#include "selector/Selector.h"

#include <cmath>

#include "app/Session.h"
#include "core/LeadingNumber.h"
#include "core/WheelStep.h"
#include "playback/DancePlayer.h"
#include "maintenance/AccentFold.h"
#include "programming/DanceColors.h"

namespace kestra {
namespace {

double dayNumber(const DateStamp& d) {
  // Days plus the fraction of the day, so two stamps of one day still order: 43200 seconds adds
  // 0.5.
  return static_cast<double>(d.day.toJulianDay()) + d.seconds / 86400.0;
}

// The country rule: the dance's country occurs in the filter text at its
// start or after a character that is not a letter a..z.
bool countryMatches(const QString& filterLower, const QString& countryLower) {
  // An empty country is refused here, because indexOf would find it at 0 in any filter.
  if (countryLower.isEmpty()) return false;
  qsizetype from = 0;
  while (true) {
    const qsizetype at = filterLower.indexOf(countryLower, from);
    if (at < 0) return false;
    if (at == 0) return true;
    const QChar before = filterLower[at - 1];
    // Filter "usa, canada" matches country "canada" because a blank stands before it. A hit right
    // after a letter, as "usa" inside "tusa" would be, is skipped and the search goes on one
    // character later.
    if (before < QLatin1Char('a') || before > QLatin1Char('z')) return true;
    from = at + 1;
  }
}

}  // namespace

Selector::Selector(Session& session, QObject* parent)
    : QObject(parent), m_session(session), m_tabularList(session) {
  // An edit made in the tabular list drops the caches, so the next ensureCaches rebuilds them.
  connect(&m_tabularList, &TabularList::recordEdited, this, [this] { invalidateCaches(); });
}

void Selector::setTabularView(bool tabular) {
  m_tabular = tabular;
  if (tabular) {
    m_tabularList.open();
  } else {
    applyFilters();
  }
  Q_EMIT viewChanged(tabular);
}

void Selector::setDuplicateWarning(bool on) {
  const auto db = static_cast<std::size_t>(database_id::index(m_session.currentDatabase()));
  m_session.settings().duplicateWarning[db] = on ? 1 : 0;
  Q_EMIT rowsChanged();
}

// The folded display names serve Enter's search; the lower country and choreographer serve
// passes().
void Selector::makeForms(std::size_t i, const DanceRecord& r) {
  m_foldedNames[i] = foldAccents(r.displayName);
  m_upperNames[i] = r.displayName.toUpper();
  m_upperComments[i] = r.comment.toUpper();
  m_lowerCountries[i] = r.country.toLower();
  m_lowerChoreographers[i] = r.choreographer.toLower();
}

void Selector::ensureCaches() {
  const DanceDatabase& db = m_session.database();
  // The caches stand for one database revision; any other revision rebuilds all five for every
  // record.
  if (m_cacheValid && m_cacheRevision == db.revision()) return;
  const std::size_t n = static_cast<std::size_t>(db.count());
  m_foldedNames.resize(n);
  m_upperNames.resize(n);
  m_upperComments.resize(n);
  m_lowerCountries.resize(n);
  m_lowerChoreographers.resize(n);
  for (std::size_t i = 0; i < n; ++i) makeForms(i, db.records()[i]);
  m_cacheValid = true;
  m_cacheRevision = db.revision();
}

void Selector::recordChanged(int index, quint64 revisionBefore) {
  const DanceDatabase& db = m_session.database();
  // Patches one record only when the caches matched the revision before the edit and their size
  // still matches the table; otherwise they are marked invalid for a full rebuild. Stamping the
  // new revision afterwards keeps ensureCaches from rebuilding.
  if (!m_cacheValid || m_cacheRevision != revisionBefore || index < 0 || index >= db.count() ||
      static_cast<std::size_t>(db.count()) != m_foldedNames.size()) {
    m_cacheValid = false;
    return;
  }
  makeForms(static_cast<std::size_t>(index), db.records()[static_cast<std::size_t>(index)]);
  m_cacheRevision = db.revision();
}

void Selector::followRecordEdits() {
  if (m_tabular) m_tabularList.sync();
  // m_keepFocus stops foundListBuilt from asking for search focus while the list follows an edit.
  m_keepFocus = true;
  applyFilters();
  m_keepFocus = false;
}

void Selector::followDatabase(bool returnFocus) {
  // The caches are dropped whatever the revision; focus returns to the search only when asked.
  m_cacheValid = false;
  if (m_tabular) m_tabularList.sync();
  m_keepFocus = !returnFocus;
  applyFilters();
  m_keepFocus = false;
}

Selector::WeekRange Selector::weekRange() const {
  const double now = static_cast<double>(today().toJulianDay());
  // Each box's leading number counts weeks back from today: "4" in played-within gives today minus
  // 28 days.
  return {now - 7 * leadingNumber(m_filter.playedWithin), now - 7 * leadingNumber(m_filter.playedBefore),
          now - 7 * leadingNumber(m_filter.taughtWithin), now - 7 * leadingNumber(m_filter.taughtBefore)};
}

bool Selector::passes(int index, const WeekRange& weeks, bool applyPreferred) const {
  const double playedFrom = weeks.playedFrom, playedTo = weeks.playedTo;
  const double taughtFrom = weeks.taughtFrom, taughtTo = weeks.taughtTo;
  const DanceRecord& r = m_session.database().records()[static_cast<std::size_t>(index)];
  const SelectorFilter& f = m_filter;
  // Each choice is skipped at its all value: 0 for complexity, type and energy, and -1 for style.
  if (f.complexityChoice != 0 && r.complexity != f.complexityChoice) return false;
  if (f.typeChoice != 0 && r.danceType != f.typeChoice) return false;
  if (f.energyChoice != 0 && r.energy != f.energyChoice) return false;
  if (f.styleChoice != -1 && r.style != f.styleChoice) return false;
  // Reads the cached lower forms, so ensureCaches must have run for this revision. The
  // choreographer must match whole, ignoring case.
  if (f.countryText != SelectorFilter::kAllCountries &&
      !countryMatches(f.countryText.toLower(), m_lowerCountries[static_cast<std::size_t>(index)]))
    return false;
  if (f.choreographerText != SelectorFilter::kAllChoreographers &&
      m_lowerChoreographers[static_cast<std::size_t>(index)] != f.choreographerText.toLower())
    return false;
  if (f.yearRangeOn && (r.yearReleased < f.yearFrom || r.yearReleased > f.yearTo)) return false;
  const double played = dayNumber(r.lastPlayed), taught = dayNumber(r.lastTaught);
  if (!f.playedWithin.isEmpty() && !(playedFrom <= played)) return false;
  if (!f.playedBefore.isEmpty() && !(played <= playedTo)) return false;
  if (!f.taughtWithin.isEmpty() && !(taughtFrom <= taught)) return false;
  if (!f.taughtBefore.isEmpty() && !(taught <= taughtTo)) return false;
  if (f.repertoireBits != 0 && (f.repertoireBits & r.repertoireMask) == 0) return false;
  // Favorites pass applyPreferred as false, so a favorite shows even when it is not preferred.
  if (applyPreferred && f.preferredOnly && r.preferred == 0) return false;
  return true;
}

void Selector::applyFilters() {
  if (m_suspended) return;
  // Favorites mode goes through the favorites file, which ends in showFavorites.
  if (m_filter.favoritesOn) {
    m_session.favorites().refilter();
    return;
  }
  ensureCaches();
  const WeekRange weeks = weekRange();
  DanceDatabase& db = m_session.database();
  m_found.clear();
  for (int i = 0; i < db.count(); ++i) {
    const bool ok = passes(i, weeks);
    // Every record's matchesSelector is rewritten, and the found list keeps database order.
    db[i].matchesSelector = ok;
    if (ok) m_found.push_back(i);
  }
  foundListBuilt();
}

void Selector::showFavorites(const QStringList& sortedNames) {
  if (m_suspended) return;
  ensureCaches();
  const WeekRange weeks = weekRange();
  DanceDatabase& db = m_session.database();
  // matchesSelector is cleared first and then guards against doubles, so a name listed twice shows
  // once. The found list keeps the order of the names.
  for (DanceRecord& r : db.records()) r.matchesSelector = false;
  m_found.clear();
  for (const QString& name : sortedNames) {
    const int i = db.findDance(name);
    if (i >= db.count() || db[i].matchesSelector || !passes(i, weeks, false)) continue;
    db[i].matchesSelector = true;
    m_found.push_back(i);
  }
  foundListBuilt();
}

void Selector::foundListBuilt() {
  m_foundRevision = m_session.database().revision();
  showFromTop();
  // The search text is dealt with only while all four week boxes are empty.
  if (m_filter.weekBoxesEmpty()) {
    // The search survives a new filter; a substring search text does not.
    if (m_searchText.startsWith(QLatin1Char('*')) || m_searchText.startsWith(QLatin1Char('?'))) {
      m_searchText.clear();
      Q_EMIT searchTextChanged(m_searchText);
    } else if (!m_searchText.isEmpty()) {
      searchChanged();
    }
    if (!m_keepFocus) Q_EMIT focusSearchRequested();
  }
}

void Selector::showFromTop() {
  m_offset = -1;
  Q_EMIT foundChanged();
  Q_EMIT rowsChanged();
}

void Selector::setOffset(int offset) {
  const int v = std::clamp(offset, -1, scrollMaximum());
  if (v == m_offset) return;
  m_offset = v;
  Q_EMIT rowsChanged();
}

bool Selector::foundListCurrent() const {
  return m_foundRevision == m_session.database().revision();
}

int Selector::danceAtRow(int row) const {
  // A found list of an older table would show (and queue) a neighbour.
  if (row < 0 || row >= kRows || !foundListCurrent()) return -1;
  // With the scroll bar, row r shows entry offset + 1 + r, so offset -1 starts at entry 0; without
  // the scroll bar the rows map one to one.
  const int k = scrollBarShown() ? m_offset + 1 + row : row;
  return k >= 0 && k < foundCount() ? m_found[static_cast<std::size_t>(k)] : -1;
}

bool Selector::rowStruck(int row) const {
  const int i = danceAtRow(row);
  if (i < 0) return false;
  const std::size_t db = static_cast<std::size_t>(database_id::index(m_session.currentDatabase()));
  return m_session.settings().duplicateWarning[db] != 0 && m_session.database().at(i).crossedOut;
}

void Selector::pageUp() {
  int v = m_offset;
  // Steps of 22; a result below 21 with more than 23 found goes to the top. Offset 30 becomes -1,
  // and offset 60 becomes 38.
  if (v > 20) v -= 22;
  if (v < 21 && foundCount() > 23) v = -1;
  setOffset(v);
}

void Selector::pageDown() {
  int v = m_offset;
  // With 100 found, offset -1 steps to 21. From 54 it steps to 76, which is also 100 - 24, the
  // last page while row 19 shows a dance.
  if (foundCount() - 45 > v) v += 22;
  if (v >= foundCount() - 47 && danceAtRow(19) >= 0 && foundCount() > 23) v = foundCount() - 24;
  setOffset(v);
}

void Selector::wheel(int upDown) {
  if (!scrollBarShown()) return;
  bool ok = false;
  int amount = m_session.settings().wheelScrollAmount.toInt(&ok);
  if (!ok || amount < 2) amount = 10;
  setOffset(wheelStep(m_offset, upDown, amount, -1, scrollMaximum()));
}

void Selector::clearMajorSelections() {
  SelectorFilter& f = m_filter;
  // favoritesOn goes off before applyFilters, which would otherwise refill from the favorites
  // file. Repertoire bits and the substring search are left to superClear.
  f.favoritesOn = false;
  m_session.favorites().modeCleared();
  f.complexityChoice = 0;
  f.energyChoice = 0;
  f.typeChoice = 0;
  f.styleChoice = -1;
  f.countryText = SelectorFilter::kAllCountries;
  f.choreographerText = SelectorFilter::kAllChoreographers;
  f.playedWithin.clear();
  f.playedBefore.clear();
  f.taughtWithin.clear();
  f.taughtBefore.clear();
  f.preferredOnly = false;
  const Settings& s = m_session.settings();
  if (f.yearRangeOn) {
    f.yearFrom = s.yearMin(m_session.currentDatabase());
    f.yearTo = s.yearMax(m_session.currentDatabase());
  }
  applyFilters();
  setSearchText(QString());
  Q_EMIT focusSearchRequested();
}

void Selector::restoreState(const SavedState& state) {
  m_filter = state.filter;
  m_cacheValid = false;
  applyFilters();
  setSearchText(state.searchText);
  // The offset is capped at 24 below the found count: 30 found allows at most offset 6, and 23 or
  // fewer allows only -1.
  setOffset(std::clamp(state.offset, -1, std::max(-1, foundCount() - 24)));
}

void Selector::superClear() {
  m_filter.repertoireBits = 0;
  m_filter.yearRangeOn = false;
  m_filter.yearFrom = m_session.settings().yearMin(m_session.currentDatabase());
  m_filter.yearTo = m_session.settings().yearMax(m_session.currentDatabase());
  setSubstringSearch(false);
  clearMajorSelections();
}

void Selector::setSubstringSearch(bool on) {
  m_filter.substringSearch = on;
  m_session.settings().substringSearch = on ? 1 : 0;
}

void Selector::countPlayed(const QString& name) {
  const DanceDatabase& db = m_session.database();
  const int i = db.findDance(name);
  if (i < db.count()) m_histograms.countPlayed(db.at(i));
  Q_EMIT histogramsChanged();
}

Histograms::Counts Selector::bars() const {
  QStringList rows;
  // Every Program row's text, empty ones included; queueCounts skips them, or returns nothing when
  // row 0 is empty.
  for (int r = 0; r < ProgramQueue::kRows; ++r) rows << m_session.queue().row(r).text;
  return m_histograms.bars(rows, m_session.database());
}

void Selector::actionBoxLeft(int row, bool shift) {
  const int i = danceAtRow(row);
  if (i < 0) return;
  const DanceDatabase& db = m_session.database();
  const DanceRecord& d = db.at(i);
  const int color =
      dance_colors::colorOf(d, m_session.settings(), db.id()).value_or(dance_colors::kWhite);
  if (m_session.playlistEditor().isOpen()) {
    m_session.playlistEditor().addFromSelector(d.displayName, color, shift);
    return;
  }
  // Shift drops at the top row, otherwise at the last visible row. Without shift, a filled last
  // row after the drop brings the notice that later dances moved down.
  m_session.drops().dropOnProgram(shift ? 0 : ProgramQueue::kLastRow,
                                  {DragPayload::Source::Selector, row, d.displayName, color, false});
  if (!shift && !m_session.queue().row(ProgramQueue::kLastRow).isEmpty()) {
    m_session.notices().showNotice(
        QStringLiteral("We placed your dance at bottom of the visible Program Queue.  All later "
                       "dances have been pushed down"));
    m_session.notices().startTimer();
  }
}

void Selector::enterPressed(bool shift) {
  const QString text = m_searchText;
  // "=text" queues a show message: shift inserts it at the top, otherwise it is appended, or the
  // playlist editor takes it instead.
  if (text.startsWith(QLatin1Char('='))) {
    const QString message = queue_text::kShowPrefix + text.mid(1);
    if (m_session.playlistEditor().isOpen())
      m_session.playlistEditor().addMessage(message, shift);
    else if (shift)
      m_session.queue().insertAt(0, message, dance_colors::markerColor(m_session.settings(), m_session.currentDatabase()));
    else
      m_session.queue().append(message, dance_colors::markerColor(m_session.settings(), m_session.currentDatabase()));
    return;
  }
  QString t = text;
  if (t.startsWith(QLatin1Char('*')) || t.startsWith(QLatin1Char('?'))) t = t.mid(1);
  if (m_tabular) {
    tabularEnter(text, t);
    return;
  }
  int row = -1;
  // An inner '*' takes row 0 when it shows a dance. Otherwise the first visible row whose folded
  // name holds the upper-cased text is taken, and with '?' row 0 as a last resort.
  if (t.indexOf(QLatin1Char('*')) > 0 && danceAtRow(0) >= 0) {
    row = 0;
  } else {
    ensureCaches();
    const QString upper = t.toUpper();
    for (int r = 0; r < kRows && row < 0; ++r) {
      const int i = danceAtRow(r);
      if (i >= 0 && m_foldedNames[static_cast<std::size_t>(i)].contains(upper)) row = r;
    }
    if (row < 0 && text.startsWith(QLatin1Char('?')) && danceAtRow(0) >= 0) row = 0;
  }
  if (row < 0) return;
  const DanceRecord& found = m_session.database().at(danceAtRow(row));
  const QString name = found.displayName;
  if (m_session.playlistEditor().isOpen()) {
    const int color =
        dance_colors::colorOf(found, m_session.settings(), m_session.currentDatabase())
            .value_or(dance_colors::kWhite);
    m_session.playlistEditor().enterFromSearch(name, color, shift);
    return;
  }
  // The same dance is not queued a third time by Enter in a row.
  if (m_enterQueued.size() == 2 && m_enterQueued[0] == name && m_enterQueued[1] == name) return;
  // Only the last two Enter-queued names are kept: pressing Enter three times on one dance queues
  // it twice, and another dance in between starts the count again.
  m_enterQueued << name;
  while (m_enterQueued.size() > 2) m_enterQueued.removeFirst();
  actionBoxLeft(row, shift);
}

void Selector::tabularEnter(const QString& text, const QString& t) {
  // The first of the 24 rows whose name holds the text is clicked, as a
  // name click would (queued, or its bold flipped while editing).
  m_tabularList.sync();
  // '?' takes row 0 at once; the search compares plain upper-cased names, not the folded ones.
  int row = text.startsWith(QLatin1Char('?')) ? 0 : -1;
  const QString upper = t.toUpper();
  const DanceDatabase& db = m_session.database();
  for (int r = 0; r < TabularList::kRows && row < 0; ++r) {
    const int i = m_tabularList.danceAtRow(r);
    if (i >= 0 && db.at(i).displayName.toUpper().contains(upper)) row = r;
  }
  if (row >= 0) m_tabularList.nameClicked(row);
}

void Selector::snippetStart(int row) {
  const int i = danceAtRow(row);
  DancePlayer* player = m_session.player();
  // A dance held up by an underrun (stalled) is still playing.
  if (i < 0 || !player || DancePlayer::sounding(player->is_playing())) return;
  // The playing file and its place as a fraction (60 s of 240 s gives 0.25) are kept for
  // snippetEnd.
  m_snippetReturnPath = player->get_file_name();
  const double length = player->dance_duration();
  m_snippetReturnFraction = length > 0 ? player->dance_position() / length : 0;
  DanceRecord& d = m_session.database()[i];
  player->dance_name(d.fullPath());
  player->dance_volume(d.volume);
  player->dance_tempo(d.speedFactor > 0 ? d.speedFactor : 1.0);
  player->play();
  // A file that would not open reports no length; keep the known one.
  if (const double length = player->dance_duration(); length > 0) d.durationSeconds = length;
  m_snippetPlaying = true;
}

void Selector::snippetEnd() {
  if (!m_snippetPlaying) return;
  m_snippetPlaying = false;
  DancePlayer* player = m_session.player();
  player->stopdance(true);
  // Without a remembered file the player stays stopped; otherwise the old dance is reloaded at its
  // old place.
  if (m_snippetReturnPath.isEmpty()) return;
  player->dance_name(m_snippetReturnPath);
  player->dance_positionfine(m_snippetReturnFraction);
}

QStringList Selector::countryEntries() const {
  QStringList entries = m_session.choiceLists().countries.items();
  entries.sort(Qt::CaseInsensitive);
  // The regions come first, in the order of their slots.
  QStringList head{SelectorFilter::kAllCountries};
  for (const QString& region : m_session.settings().countryRegions)
    if (!region.trimmed().isEmpty()) head << region;
  return head + entries;
}

// From an entry already on the letter, steps to the next entry with it, wrapping round; otherwise
// it moves to the first entry whose initial is at or after the letter, in list order. With All,
// Canada, China, Denmark: C from 1 gives 2, and from 2 back to 1; B from 0 gives 1.
int Selector::letterStep(const QStringList& entries, int current, QChar letter) {
  const QChar l = letter.toUpper();
  const auto first = [](const QString& s) { return s.isEmpty() ? QChar() : s.at(0).toUpper(); };
  const int n = static_cast<int>(entries.size());
  if (current >= 0 && current < n && first(entries[current]) == l) {
    for (int i = current + 1; i < n; ++i)
      if (first(entries[i]) == l) return i;
    for (int i = 0; i < current; ++i)
      if (first(entries[i]) == l) return i;
    return current;
  }
  for (int i = 0; i < n; ++i)
    if (first(entries[i]) >= l) return i;
  return current;
}

QStringList Selector::choreographerEntries() const {
  QStringList entries = m_session.choiceLists().choreographers.items();
  entries.sort(Qt::CaseInsensitive);
  entries.prepend(SelectorFilter::kAllChoreographers);
  return entries;
}

void Selector::setSearchText(const QString& text) {
  if (text == m_searchText) return;
  m_searchText = text;
  Q_EMIT searchTextChanged(text);
  searchChanged();
}

}  // namespace kestra
