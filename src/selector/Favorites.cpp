/*
 * Reads and writes each programmer's favorites file and keeps the state the penguin view shows.
 * read() and write() both go through pathFor() and sortNames(), so the list is sorted on the way
 * in and out. My_Favs loads a list into the Selector's showFavorites or turns favorites mode off.
 * addDropped appends a dance to the current programmer's file and, while the remove frame is open,
 * to its list too. Border, bubble and remove frame are plain fields that the view reads after each
 * changed() signal; the single-shot timer ends timed bubbles.
 */
#include "selector/Favorites.h"

#include <algorithm>

#include <QCollator>
#include <QDir>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeFileName.h"
#include "core/TextFile.h"

namespace kestra {

Favorites::Favorites(Session& session, QObject* parent) : QObject(parent), m_session(session) {
  m_bubbleTimer.setSingleShot(true);
  connect(&m_bubbleTimer, &QTimer::timeout, this, &Favorites::onBubbleTimer);
}

QString Favorites::pathFor(const QString& programmer) const {
  return safe_file_name::inFolder(m_session.dataPath(kFolder), programmer, QStringLiteral(".txt"));
}

void Favorites::sortNames(QStringList& names) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // One key per name, of the name with its case folded: without regard to
  // case in every locale (the C locale's collation is by code point).
  std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
  keys.reserve(static_cast<std::size_t>(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i)
    keys.emplace_back(collator.sortKey(names[i].toCaseFolded()), i);
  // Keys are computed once per name. The stable sort keeps names that compare equal, such as "Abc"
  // and "abc", in their incoming order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  QStringList sorted;
  sorted.reserve(names.size());
  for (const auto& k : keys) sorted << names[k.second];
  names = std::move(sorted);
}

std::optional<QStringList> Favorites::read(const QString& programmer) const {
  const QString path = pathFor(programmer);
  if (path.isEmpty()) return std::nullopt;
  const auto lines = textfile::readLines(path);
  if (!lines) return std::nullopt;
  QStringList names;
  names.reserve(lines->size());
  // Lines are right-trimmed and blank ones dropped, but duplicates stay. Sorting here makes a
  // hand-edited file come out sorted too.
  for (const QString& line : *lines) {
    const QString name = queue_text::rightTrimmed(line);
    if (!name.isEmpty()) names << name;
  }
  sortNames(names);
  return names;
}

bool Favorites::write(const QString& programmer, QStringList names) const {
  const QString path = pathFor(programmer);
  if (path.isEmpty()) return false;
  // Creates the favorites folder when it is missing; its result is not checked, and only the
  // write's result is returned.
  QDir(m_session.dataDir()).mkpath(kFolder);
  sortNames(names);
  return textfile::writeLines(path, names);
}

QStringList Favorites::menuNames() const {
  QStringList names;
  for (int i = 0; i < Settings::kSlots; ++i) names << m_session.settings().shownProgrammerName(i);
  return names;
}

void Favorites::My_Favs(const QString& programmer) {
  Selector& selector = m_session.selector();
  const auto names = read(programmer);
  if (!names) {
    // favoritesOn is cleared before applyFilters, which with the flag still set would call
    // refilter and so come back here.
    selector.filter().favoritesOn = false;
    m_session.notices().smallMsgBoxOn(
        QStringLiteral("Programmer (") + programmer + QStringLiteral(") has no favorites yet"), true);
    m_border = false;
    hideBubble();
    selector.applyFilters();
    Q_EMIT changed();
    return;
  }
  selector.filter().favoritesOn = true;
  selector.showFavorites(*names);
  Q_EMIT changed();
}

void Favorites::menuEntry(int index) {
  m_session.notices().smallMsgBoxOff();
  // value() gives an empty name for an index outside the menu; pathFor refuses it, so the mode
  // goes off with the message.
  My_Favs(menuNames().value(index));
}

void Favorites::refilter() {
  // The list of the current programmer, whichever list the menu showed.
  My_Favs(m_session.programmer());
}

Favorites::AddResult Favorites::addDropped(const DragPayload& payload) {
  using Source = DragPayload::Source;
  if (payload.text == queue_text::kScrollMarker) return AddResult::Ignored;
  m_dragOver = false;
  const bool fromPanel = payload.source == Source::Selector || payload.source == Source::Tabular ||
                         payload.source == Source::Holder || payload.source == Source::Program;
  // Only the dances of the table: no markers, CD tracks, bad files.
  if (!fromPanel || !m_session.database().contains(payload.text)) {
    Q_EMIT changed();
    return AddResult::Ignored;
  }
  const QString programmer = m_session.programmer();
  QStringList names = read(programmer).value_or(QStringList());
  if (names.contains(payload.text)) {
    showBubble(QStringLiteral(" Sorry, I only eat fresh fish."), 5);
    return AddResult::AlreadyThere;
  }
  names << payload.text;
  sortNames(names);
  // saveRemoveList writes the remove list whole, so without this the new favorite would be lost on
  // the next Save.
  if (m_removeOpen) {
    m_removeList << payload.text;
    sortNames(m_removeList);
  }
  if (!write(programmer, names)) {
    // When pathFor refused the name, the message still shows a path, joined from the folder and
    // the name.
    const QString path = pathFor(programmer);
    m_session.dialogs().inform(
        QStringLiteral("Cannot write ") +
        (path.isEmpty() ? QDir(m_session.dataPath(kFolder)).filePath(programmer + QStringLiteral(".txt"))
                        : path) +
        QStringLiteral(". File locked, read-only, or another program is accessing this file"));
    Q_EMIT changed();
    return AddResult::WriteFailed;
  }
  showBubble(QStringLiteral("I am a king penguin.  I like to eat small fish but your dance was tasty"), 5);
  // The favorites shown follow the new one.
  if (m_session.selector().filter().favoritesOn) refilter();
  return AddResult::Added;
}

void Favorites::setDragOver(bool over) {
  if (over == m_dragOver) return;
  m_dragOver = over;
  Q_EMIT changed();
}

// Compares each filter with the value clearMajorSelections gives it; repertoire bits and the
// substring search are not counted.
bool Favorites::majorSelectionActive() const {
  const SelectorFilter& f = m_session.selector().filter();
  return f.complexityChoice != 0 || f.energyChoice != 0 || f.typeChoice != 0 || f.styleChoice != -1 ||
         f.yearRangeOn || f.preferredOnly || f.countryText != SelectorFilter::kAllCountries ||
         f.choreographerText != SelectorFilter::kAllChoreographers || !f.weekBoxesEmpty();
}

void Favorites::penguinPressed(bool leftButton) {
  m_session.notices().smallMsgBoxOff();
  Selector& selector = m_session.selector();
  // With the mode on, either button turns it off; the wide bubble stays 15 seconds when other
  // filters still narrow the list.
  if (selector.filter().favoritesOn) {
    selector.filter().favoritesOn = false;
    m_border = false;
    if (majorSelectionActive())
      showBubble(QStringLiteral("Favorites now OFF.  But selector is\r\nstill filtering!!  Remember to "
                                "click Clear or Super Clear to see all your dances"),
                 15, true);
    else
      hideBubble();
    selector.applyFilters();
  } else if (leftButton) {
    My_Favs(m_session.programmer());
    // The border and the untimed bubble come only when a file existed and the mode went on.
    if (selector.filter().favoritesOn) {
      m_border = true;
      showBubble(QStringLiteral("Favs are ON!\r\nClick the Penguin to turn off favorites"), 0);
    }
  } else {
    // A right press with the mode off: the remove list starts from the file, or empty without one.
    m_removeList = read(m_session.programmer()).value_or(QStringList());
    m_removeCaption = m_session.programmer() + QStringLiteral("'s Favorites");
    m_removeOpen = true;
  }
  Q_EMIT changed();
}

void Favorites::pointerOverBubble() {
  // Only while the mode is off; a shown bubble goes without waiting for its timer.
  if (m_session.selector().filter().favoritesOn || !m_bubbleShown) return;
  hideBubble();
  Q_EMIT changed();
}

void Favorites::modeCleared() {
  if (!m_border && !m_bubbleShown) return;
  m_border = false;
  hideBubble();
  Q_EMIT changed();
}

void Favorites::showBubble(const QString& text, int seconds, bool wide) {
  m_bubbleText = text;
  m_bubbleShown = true;
  m_bubbleWide = wide;
  m_bubbleTimer.stop();
  // Zero or fewer seconds leaves the timer stopped, so the bubble stays until it is hidden.
  if (seconds > 0) m_bubbleTimer.start(seconds * 1000);
  Q_EMIT changed();
}

void Favorites::hideBubble() {
  m_bubbleTimer.stop();
  m_bubbleShown = false;
  m_bubbleWide = false;
}

void Favorites::onBubbleTimer() {
  hideBubble();
  Q_EMIT changed();
}

void Favorites::removeSelected(int index) {
  if (index < 0 || index >= m_removeList.size()) return;
  m_removeList.removeAt(index);
  Q_EMIT changed();
}

void Favorites::saveRemoveList() {
  const QString programmer = m_session.programmer();
  // On failure the frame stays open with its edits, so Save can be tried again.
  if (!write(programmer, m_removeList)) {
    m_session.dialogs().inform(QStringLiteral("Cannot write ") + pathFor(programmer) +
                               QStringLiteral(". File locked, read-only, or another program is "
                                              "accessing this file"));
    Q_EMIT changed();
    return;
  }
  closeRemoveFrame();
  if (m_session.selector().filter().favoritesOn) refilter();
}

// The edited list is kept until the next right press reloads it from the file.
void Favorites::closeRemoveFrame() {
  m_removeOpen = false;
  Q_EMIT changed();
  Q_EMIT focusSearchRequested();
}

}  // namespace kestra
