/*
 * Works out everything the Dance Hall Display shows from the session's sequencer, playback, queue,
 * played log, settings and pictures folder. build fills a fresh DisplayContent on each call. While
 * a teaser, nothing or a message plays, it copies the big text and duration from the previous
 * result, so callers pass back what they got last time. pictureFor and previousTexts are pure
 * helpers that build relies on.
 */
#include "display/DisplayContent.h"

#include <QDir>
#include <QFileInfo>

#include "app/Session.h"
#include "playback/PlaybackControls.h"
#include "programming/DanceColors.h"
#include "programming/QueueEntry.h"
#include "selector/TabularList.h"

namespace kestra::display_content {
namespace {

// Only the newest ten Played Earlier entries are searched for Previously rows.
constexpr int kPlayedEarlierBoxes = 10;

QString upNextText(const QString& text) {
  if (queue_text::isStop(text)) return kTeachingMarker;
  if (queue_text::isTeaser(text)) return kPrepareMarker;
  return text;
}

bool cyanRow(const QString& text) {
  return queue_text::isStop(text) || queue_text::isTeaser(text) || queue_text::isAnnouncements(text);
}

int danceColor(Session& session, const QString& text, int fallback) {
  return dance_colors::colorOfName(text, session.database(), session.settings(), fallback);
}

// Any index outside 0..count-1 from findDance gives null rather than a record.
const DanceRecord* danceNamed(Session& session, const QString& text) {
  const DanceDatabase& db = session.database();
  const int d = db.findDance(text);
  return d >= 0 && d < db.count() ? &db.at(d) : nullptr;
}

}  // namespace

// Each existing candidate overwrites the last, so the latest in the list wins. With Spain.jpg and
// spain.gif present, "Spain" yields spain.gif. With neither, default.jpg is used, and with that
// missing too the result is empty.
QString pictureFor(const QString& picturesDir, const QString& fromText) {
  const QDir dir(picturesDir);
  QString chosen;
  const auto consider = [&](const QString& name) {
    const QString path = dir.filePath(name);
    if (QFileInfo(path).isFile()) chosen = path;
  };
  consider(QStringLiteral("default.jpg"));
  // A name with a separator would reach outside the folder.
  if (fromText.isEmpty() || fromText.contains(QLatin1Char('/')) || fromText.contains(QLatin1Char('\\')))
    return chosen;
  consider(fromText + QStringLiteral(".jpg"));
  consider(fromText + QStringLiteral(".gif"));
  consider(fromText.toLower() + QStringLiteral(".jpg"));
  consider(fromText.toLower() + QStringLiteral(".gif"));
  return chosen;
}

std::vector<QString> previousTexts(const QStringList& playedEarlier, const QString& nowPlaying) {
  const int n = static_cast<int>(playedEarlier.size());
  const int firstBox = std::max(0, n - kPlayedEarlierBoxes);
  int k = n - 1;
  while (k >= firstBox && (playedEarlier[k].trimmed().isEmpty() || playedEarlier[k] == nowPlaying)) --k;
  std::vector<QString> rows;
  for (; k >= firstBox && static_cast<int>(rows.size()) < DisplayContent::kPreviousRows; --k) {
    const QString& text = playedEarlier[k];
    // The walk stops at the first entry mentioning "programmer:", so nothing older than it
    // appears.
    if (text.contains(QLatin1String("programmer:"), Qt::CaseInsensitive)) break;
    // Only back-to-back repeats collapse; a text seen earlier but not just before is kept again.
    if (!rows.empty() && rows.back() == text) continue;
    rows.push_back(text);
  }
  return rows;
}

DisplayContent build(Session& session, const DisplayContent& previous) {
  const Settings& s = session.settings();
  const DatabaseId db = session.currentDatabase();
  const auto dbIndex = static_cast<std::size_t>(database_id::index(db));
  const Sequencer& seq = session.sequencer();
  const QString nowPlaying = session.playbackControls().nowPlaying();
  const QString message = seq.showMessageText();
  const bool messageActive = !message.trimmed().isEmpty();

  DisplayContent c;
  c.title = kTitle;
  if (!session.programmer().isEmpty())
    c.title += QString(41, QLatin1Char(' ')) + QStringLiteral("Programmer is: ") + session.programmer();
  c.keyHidden = s.coloredByDifficulty(db);

  // The centre band.
  const QString byCaption = s.showCountryNotChoreographer[dbIndex] ? QStringLiteral("From:")
                                                                  : QStringLiteral("By:");
  if (!messageActive) {
    c.bigText = nowPlaying;
    c.heading = seq.view().heading;
    c.fromHeading = QStringLiteral("  ") + byCaption;
    const bool marker = queue_text::isTeaser(nowPlaying) || queue_text::isStop(nowPlaying) ||
                        queue_text::isAnnouncements(nowPlaying) || queue_text::isDeletionMark(nowPlaying);
    c.fromText = marker ? QString() : seq.view().from;
  } else {
    // With a message active, the heading and From texts stay empty and one trailing full stop is
    // dropped.
    c.bigText = message.endsWith(QLatin1Char('.')) ? message.chopped(1) : message;
  }
  c.duration = previous.duration;
  // In these cases the duration carries over from the previous content; the big text does too,
  // unless a message just set it.
  const bool keepAsItWas = queue_text::isTeaser(nowPlaying) || nowPlaying.isEmpty() || messageActive;
  if (keepAsItWas) {
    if (!messageActive) c.bigText = previous.bigText;
  } else {
    c.duration.clear();
    if (s.showDanceDuration) {
      if (const DanceRecord* d = danceNamed(session, nowPlaying)) {
        // Rounded to whole seconds: 185.6 gives 186, shown as "3:06".
        const long long secs = std::llround(d->durationSeconds);
        c.duration = QString::number(secs / 60) + QLatin1Char(':') +
                     QStringLiteral("%1").arg(secs % 60, 2, 10, QLatin1Char('0'));
      }
    }
  }

  const bool showsComplexity = (s.displayFlags & Settings::kDisplayShowsComplexity) != 0;
  // Up Next: the queue's first rows, or after a message the dance waiting.
  QList<QueueEntry> next;
  const ProgramQueue& queue = session.queue();
  int firstQueueRow = 0;
  // After a message, unless the heading starts with Q, the dance now playing heads Up Next and
  // pushes the queue's rows down by one.
  if (messageActive && !seq.view().heading.startsWith(QLatin1Char('Q'))) {
    next.append({nowPlaying, danceColor(session, nowPlaying, DisplayContent::kWhite), false, false});
  }
  while (next.size() < DisplayContent::kUpNextRows) next.append(queue.row(firstQueueRow++));
  for (int k = 0; k < DisplayContent::kUpNextRows; ++k) {
    const QueueEntry& e = next[k];
    DisplayContent::Row& row = c.upNext[static_cast<std::size_t>(k)];
    row.text = upNextText(e.text);
    row.color = cyanRow(e.text) ? DisplayContent::kCyan : e.color;
    const DanceRecord* d = danceNamed(session, e.text);
    if (showsComplexity) {
      if (d) row.column = TabularList::complexityText(d->complexity);
      continue;
    }
    // Marker and message rows span the column instead.
    if (row.text.startsWith(QLatin1String("v--- ")) || row.text.startsWith(queue_text::kShowPrefix)) {
      // With customize at 0, every marker row spans the column. With 3, only rows 0 to 2 do, and
      // marker rows 3 to 5 get neither overlay nor column.
      row.overlay = s.displayCustomize < 1 || k < s.displayCustomize;
      continue;
    }
    if (d) row.column = d->country;
  }

  // Previously.
  const QStringList played = session.playedLog().entries();
  const auto texts = previousTexts(played, nowPlaying);
  // Slots past the texts found keep a default Row with empty text and white colour.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    DisplayContent::Row& row = c.previous[i];
    row.text = texts[i];
    row.color = danceColor(session, texts[i], DisplayContent::kWhite);
    if (const DanceRecord* d = danceNamed(session, texts[i])) row.column = d->country;
  }

  // The colour key: the type captions that are not blank, in order.
  for (int t = 1; t <= 8; ++t) {
    const QString caption = s.typeCaption(db, t);
    if (caption.trimmed().isEmpty()) continue;
    const int color = s.typeColor(db, t);
    c.key.push_back({caption, color, dance_colors::blackTextOn(color)});
  }

  // An empty fromText, as for markers or messages, leaves just default.jpg if it exists.
  c.picture = pictureFor(session.dataPath(QStringLiteral("pictures")), c.fromText);
  return c;
}

}  // namespace kestra::display_content
