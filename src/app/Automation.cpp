/*
 * Carries out script lines against a Session and reports the session's state as text. run splits
 * each line into a verb and the rest; verbs that windows register through addVerb are looked up
 * before the built-in ones, and each built-in verb calls the part of the Session that the matching
 * user action reaches. Every line starts by clearing the noted messages; a line that succeeds
 * bumps the step count and emits stepDone, and an unknown verb or a failed step ends the run with
 * false. statusLines gathers "key: value" lines from the Session and from the results, additions
 * and messages noted by windows, and writeStatus hands them to the file writer.
 */
#include "app/Automation.h"

#include <QDate>
#include <QFileInfo>

#include "app/Session.h"
#include "core/TextFile.h"
#include "playback/DancePlayer.h"
#include "playback/MediaControls.h"
#include "db/MovedMarker.h"
#include "programming/DanceColors.h"
#include "programming/PlaylistFile.h"
#include "selector/ExportList.h"

namespace kestra {
namespace {

// One line per status entry: line breaks inside a text are shown as " / ".
QString oneLine(QString text) {
  // "\r\n" is replaced first, so a Windows line break becomes a single " / " rather than two.
  return text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
      .replace(QLatin1Char('\r'), QStringLiteral(" / "))
      .replace(QLatin1Char('\n'), QStringLiteral(" / "));
}

// Short text for the file-drop state, e.g. waiting for folder 3 named "Waltz" gives "folder 3
// Waltz", and importing 4 files gives "import 4"; a state outside the listed values gives an empty
// text.
QString dropState(const FileDrop& drop) {
  switch (drop.state()) {
    case FileDrop::State::Idle:
      return QStringLiteral("idle");
    case FileDrop::State::Working:
      return QStringLiteral("working");
    case FileDrop::State::WaitingForFolder:
      return QStringLiteral("folder ") + QString::number(drop.folder().number) + QLatin1Char(' ') +
             drop.folder().name;
    case FileDrop::State::Importing:
      return QStringLiteral("import ") + QString::number(drop.files().size());
  }
  return {};
}

}  // namespace

Automation::Automation(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

namespace {

// findDance returns an index that is at least count() when the name is absent; that case, and a
// dance colorOf gives no colour for, both come out white.
int colorOfName(Session& session, const QString& name) {
  const DanceDatabase& db = session.database();
  const int i = db.findDance(name);
  return i < db.count() ? dance_colors::colorOf(db.at(i), session.settings(), db.id())
                              .value_or(dance_colors::kWhite)
                        : dance_colors::kWhite;
}

// Only the file-name part of the path that pathFor builds reaches openFile.
bool openPlaylist(Session& session, const QString& name) {
  PlaylistEditor& editor = session.playlistEditor();
  return editor.openFile(QFileInfo(editor.pathFor(name)).fileName());
}

// The path is split into folder and file name for ExportList; playlist picks the playlist export
// instead of the Selector's dances.
bool exportTo(Session& session, const QString& path, bool playlist) {
  const QFileInfo info(path);
  return ExportList(session).write(info.absolutePath(), info.fileName(), playlist, false);
}

}  // namespace

bool Automation::run(const QStringList& lines) {
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    // "queue Mayim Mayim" gives verb "queue" and argument "Mayim Mayim"; a line with no blank
    // gives an empty argument.
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString arg = line.section(QLatin1Char(' '), 1);
    // Cleared per line, so the "messages" status shows only what the latest line caused.
    m_messages.clear();
    // Registered verbs are checked before the built-in names, so a window's handler wins over a
    // built-in verb of the same name.
    if (const auto served = m_verbs.find(verb); served != m_verbs.end()) {
      if (!served->second(arg)) return false;
    } else if (verb == QLatin1String("choose")) {
      m_session.selection().chooseProgrammer(arg);
    } else if (verb == QLatin1String("database")) {
      // Any argument other than "2", including an empty one, opens the International database.
      m_session.selection().openDatabase(arg == QLatin1String("2") ? DatabaseId::Israeli
                                                                   : DatabaseId::International);
    } else if (verb == QLatin1String("queue")) {
      const int color = colorOfName(m_session, arg);
      // While the playlist editor is open the dance goes into the playlist; otherwise it is
      // dropped on the last row of the program queue, as a Selector drag would be.
      if (m_session.playlistEditor().isOpen())
        m_session.playlistEditor().addFromSelector(arg, color, false);
      else
        m_session.drops().dropOnProgram(ProgramQueue::kLastRow,
                                        {DragPayload::Source::Selector, 0, arg, color, false});
    } else if (verb == QLatin1String("playlist-editor")) {
      m_session.playlistEditor().toggle();
    } else if (verb == QLatin1String("playlist-save")) {
      m_session.playlistEditor().setName(arg);
      if (!m_session.playlistEditor().save()) return false;
    } else if (verb == QLatin1String("playlist-open")) {
      if (!openPlaylist(m_session, arg)) return false;
    } else if (verb == QLatin1String("playlist-autoplay")) {
      // The last word is the mode and the rest is the playlist name: "Friday night clear" gives
      // name "Friday night" and mode "clear"; the mode is checked before the playlist is opened.
      const QString mode = arg.section(QLatin1Char(' '), -1);
      const QString name = arg.section(QLatin1Char(' '), 0, -2);
      if (mode != QLatin1String("clear") && mode != QLatin1String("append")) return false;
      if (!openPlaylist(m_session, name) ||
          !m_session.playlistEditor().autoPlay(
              mode == QLatin1String("clear") ? AutoPlay::Mode::Clear : AutoPlay::Mode::Append))
        return false;
    } else if (verb == QLatin1String("teaching")) {
      if (!m_session.teaching().dropOnZone(
              {DragPayload::Source::Selector, 0, arg, colorOfName(m_session, arg), false}))
        return false;
    } else if (verb == QLatin1String("teaching-stop")) {
      m_session.teaching().teachingStop();
    } else if (verb == QLatin1String("announcements")) {
      m_session.teaching().announcements();
    } else if (verb == QLatin1String("teaser")) {
      m_session.teaching().teaser();
    } else if (verb == QLatin1String("recently-taught")) {
      m_session.teaching().recentlyTaught(m_session.selector().filter().repertoireBits);
    } else if (verb == QLatin1String("export") || verb == QLatin1String("export-playlist")) {
      if (!exportTo(m_session, arg, verb == QLatin1String("export-playlist"))) return false;
    } else if (verb == QLatin1String("favorite")) {
      // As a drop of the Selector row on the penguin.
      m_session.favorites().addDropped(
          {DragPayload::Source::Selector, 0, arg, colorOfName(m_session, arg), false});
    } else if (verb == QLatin1String("favorites")) {
      // A left press on the penguin when the mode is not as asked.
      if (arg != QLatin1String("on") && arg != QLatin1String("off")) return false;
      // The penguin is pressed only when the current favourites state differs from the one asked,
      // so asking for the state already set does nothing.
      if (m_session.selector().filter().favoritesOn != (arg == QLatin1String("on")))
        m_session.favorites().penguinPressed(true);
    } else if (verb == QLatin1String("favorites-menu")) {
      // indexOf gives -1 for a name not in the menu, which fails the line.
      const int entry = static_cast<int>(m_session.favorites().menuNames().indexOf(arg));
      if (entry < 0) return false;
      m_session.favorites().menuEntry(entry);
    } else if (verb == QLatin1String("country")) {
      // The Selector's country list: the entry that, without its leading
      // blanks, starts with the text.
      QString chosen;
      // Both sides are trimmed and the first matching entry wins; an argument that is empty after
      // trimming matches the first entry.
      for (const QString& entry : m_session.selector().countryEntries())
        if (entry.trimmed().startsWith(arg.trimmed())) {
          chosen = entry;
          break;
        }
      if (chosen.isEmpty()) return false;
      // The chosen entry is stored untrimmed, as the list holds it, before the filters are applied
      // again.
      m_session.selector().filter().countryText = chosen;
      m_session.selector().applyFilters();
    } else if (verb == QLatin1String("seek")) {
      // A click on the progress bar at that time of the dance.
      const double length = m_session.player() ? m_session.player()->dance_duration() : -1;
      if (length <= 0) return false;
      // The time maps onto a 0–3900 scale: 50 seconds into a 200-second dance gives 3900 * 50 /
      // 200 = 975; a non-numeric argument reads as 0, and no player or a length of 0 or less fails
      // the line.
      m_session.sequencer().seekTo(static_cast<int>(3900 * arg.toDouble() / length));
    } else if (verb == QLatin1String("tab-insert")) {
      // F9, with the tab's name typed in the search box first when given.
      if (!arg.isEmpty()) m_session.selector().setSearchText(arg);
      m_session.tabs().insertTab();
    } else if (verb == QLatin1String("tab-next")) {
      // Goes through the sequencer's remote command path rather than calling the tabs directly.
      m_session.sequencer().remoteCommand(QStringLiteral("12"));
    } else if (verb == QLatin1String("tab-first")) {
      m_session.tabs().firstTab();
    } else if (verb == QLatin1String("play")) {
      m_session.sequencer().playPressed();
    } else if (verb == QLatin1String("next")) {
      m_session.sequencer().nextPressed();
    } else if (verb == QLatin1String("stop")) {
      m_session.sequencer().stopPressed();
    } else if (verb == QLatin1String("display")) {
      m_session.secondMonitor().toggle();
    } else if (verb == QLatin1String("exit")) {
      // Exit is only signalled; the line is still counted as done below.
      Q_EMIT exitRequested();
    } else {
      return false;
    }
    // Only lines that succeed are counted, so a test waiting for the last step's count knows every
    // earlier line passed.
    ++m_stepsDone;
    Q_EMIT stepDone();
  }
  return true;
}

QStringList Automation::statusLines() const {
  QStringList crossed, taught, marked;
  const QDate today = QDate::currentDate();
  for (const DanceRecord& r : m_session.database().records()) {
    if (r.crossedOut) crossed << r.displayName;
    // "Taught" means a last-taught day equal to today's date on this machine.
    if (r.lastTaught.day == today) taught << r.displayName;
    if (moved_marker::isMarked(r.displayName)) marked << r.displayName;
  }
  QStringList holder;
  for (int k = 0; k < m_session.holder().size(); ++k) holder << m_session.holder().slot(k).text;
  QStringList playlist;
  for (const QueueEntry& e : m_session.playlist().entries()) playlist << e.text;
  // Indexed by the playlist mark's enum value, so this order must follow that enum's order.
  static const char* const kMarks[] = {"green", "red", "yellow"};
  QStringList programmers;
  for (const QString& name : m_session.settings().programmerNames)
    if (!name.isEmpty()) programmers << name;
  const Settings& s = m_session.settings();
  const Sequencer& seq = m_session.sequencer();
  QStringList rows;
  for (int r = 0; r < Selector::kRows; ++r)
    if (const int i = m_session.selector().danceAtRow(r); i >= 0) rows << m_session.database().at(i).displayName;
  QStringList tabs;
  // Hidden tab boxes are left out; each shown one is its time text, a blank and its trimmed name.
  for (const Tabs::Box& b : m_session.tabs().boxes())
    if (b.shown) tabs << tab_file::timeText(b.seconds) + QLatin1Char(' ') + b.name.trimmed();
  QStringList regions;
  for (const QString& line : m_session.settings().countryRegions)
    if (!line.isEmpty()) regions << line;
  const Favorites& favorites = m_session.favorites();
  const DancePlayer* player = m_session.player();
  QString watched;
  // With a watched name set, the dance's stored fields are joined with " | "; the line stays empty
  // when no name is watched or the record found has an empty display name.
  if (const DanceDatabase& db = m_session.database(); !m_watched.isEmpty()) {
    const DanceRecord& r = db.at(db.findDance(m_watched));
    watched = r.displayName.isEmpty()
                  ? QString()
                  : QStringList{r.displayName, r.fullPath(), QString::number(r.speedFactor),
                                QString::number(r.volume), QString::number(r.danceType), r.country,
                                QString::number(r.yearReleased), r.lastTaught.day.toString(Qt::ISODate)}
                        .join(QStringLiteral(" | "));
  }
  // Keys and their order are fixed; a multi-valued field is joined with " | ", and texts that may
  // span lines pass through oneLine.
  QStringList lines = {QStringLiteral("steps: ") + QString::number(m_stepsDone),
          QStringLiteral("dance: ") + watched,
          QStringLiteral("programmer: ") + m_session.programmer(),
          QStringLiteral("now playing: ") + m_session.playbackControls().nowPlaying(),
          QStringLiteral("running: ") + QString::number(seq.sessionRunning() ? 1 : 0),
          QStringLiteral("playback: ") + MediaControls::playbackStatusOf(m_session),
          QStringLiteral("played: ") + m_session.playedLog().entries().join(QStringLiteral(" | ")),
          QStringLiteral("queue: ") + m_session.queue().texts().join(QStringLiteral(" | ")),
          QStringLiteral("crossed: ") + crossed.join(QStringLiteral(" | ")),
          QStringLiteral("dances: ") + QString::number(m_session.database().count()),
          QStringLiteral("added: ") + m_lastAdded.join(QStringLiteral(" | ")),
          QStringLiteral("notice: ") + oneLine(m_session.notices().isVisible() ? m_session.notices().text() : QString()),
          QStringLiteral("messages: ") + oneLine(m_messages.join(QStringLiteral(" | "))),
          QStringLiteral("stopped: ") + QString::number(seq.view().stoppedShown ? 1 : 0),
          QStringLiteral("holder: ") + holder.join(QStringLiteral(" | ")),
          QStringLiteral("taught: ") + taught.join(QStringLiteral(" | ")),
          QStringLiteral("playlist editor: ") +
              QString::number(m_session.playlistEditor().isOpen() ? 1 : 0),
          QStringLiteral("playlist name: ") + m_session.playlistEditor().name(),
          QStringLiteral("playlist mark: ") +
              QLatin1String(kMarks[static_cast<int>(m_session.playlist().mark())]),
          QStringLiteral("playlist: ") + playlist.join(QStringLiteral(" | ")),
          QStringLiteral("favorites: ") + QString::number(m_session.selector().filter().favoritesOn ? 1 : 0),
          QStringLiteral("bubble: ") + oneLine(favorites.bubbleShown() ? favorites.bubbleText() : QString()),
          QStringLiteral("found: ") + QString::number(m_session.selector().foundCount()),
          QStringLiteral("rows: ") + rows.join(QStringLiteral(" | ")),
          QStringLiteral("tab dance: ") + m_session.tabs().danceName(),
          QStringLiteral("tabs: ") + tabs.join(QStringLiteral(" | ")),
          QStringLiteral("position: ") +
              QString::number(player ? std::max(0.0, player->dance_position()) : 0.0, 'f', 1),
          QStringLiteral("from: ") + seq.view().from,
          QStringLiteral("last played: ") + seq.view().lastPlayed,
          QStringLiteral("tempo: ") + QString::number(m_session.playbackControls().tempoSlider()),
          QStringLiteral("cd tracks: ") + m_session.queueCd().trackTexts().join(QStringLiteral(" | ")),
          QStringLiteral("regions: ") + regions.join(QStringLiteral(" | ")),
          QStringLiteral("country: ") + m_session.selector().filter().countryText,
          QStringLiteral("drop: ") + dropState(m_session.fileDrop()),
          QStringLiteral("setup: ") + (m_session.setupForm().isOpen() ? QStringLiteral("open") : QStringLiteral("closed")),
          QStringLiteral("nicknames: ") + s.nickname(DatabaseId::International) + QStringLiteral(" | ") +
              s.nickname(DatabaseId::Israeli),
          QStringLiteral("programmers: ") + programmers.join(QStringLiteral(" | ")),
          QStringLiteral("pause: ") + seq.view().pauseBox,
          QStringLiteral("marked: ") + marked.join(QStringLiteral(" | "))};
  // History adds its own lines, then the verb results follow in key order, as std::map keeps them.
  lines << m_session.history().statusLines();
  for (const auto& [key, text] : m_results) lines << key + QStringLiteral(": ") + oneLine(text);
  return lines;
}

// Text is handed to writeLinesIfChanged, which compares it with the file before writing.
void Automation::writeStatus(const QString& path) const {
  // Offered every second; written when something changed.
  textfile::writeLinesIfChanged(path, statusLines());
}

}  // namespace kestra
