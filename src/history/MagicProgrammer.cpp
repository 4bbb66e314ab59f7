/*
 * Queues dances automatically until a chosen end time, drawing from the saved frequency count.
 * open sets defaults from the clock and the count file. runPressed reads the pool and checks that
 * the sliders' shares of the remaining minutes can be filled; start then runs a QTimer whose
 * magicTick draws a complexity, type and energy and appends the first matching pool dance to the
 * program queue. Entries are marked used once queued or found missing, so no dance is queued twice
 * in a run.
 */
#include "history/MagicProgrammer.h"

#include <algorithm>
#include <cmath>

#include "app/Session.h"
#include "core/Cp1252.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "history/FrequencyCount.h"
#include "history/History.h"
#include "programming/DanceColors.h"

namespace kestra {

namespace {

const QString kLowQuantity = QStringLiteral("Low dance quantity");

// "12    ZEMER ATIK": the count and the name; nullopt for another line.
std::optional<std::pair<int, QString>> parseEntry(const QString& line) {
  // A count needs something before the four spaces that lineTexts writes; otherwise p is 0 or -1.
  const qsizetype p = line.indexOf(QLatin1String("    "));
  if (p <= 0) return std::nullopt;
  bool ok = false;
  const int count = line.left(p).trimmed().toInt(&ok);
  const QString name = line.mid(p + 4).trimmed();
  if (!ok || name.isEmpty()) return std::nullopt;
  return std::make_pair(count, name);
}

std::optional<QStringList> countLines(const QString& path) {
  auto lines = textfile::readLinesAnyEnding(path);
  // Blank lines, such as the one save() writes at the end, are dropped so that sizes and indices
  // count entries only.
  if (lines) lines->removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
  return lines;
}

}  // namespace

MagicProgrammer::MagicProgrammer(History& history, QObject* parent)
    : QObject(parent), m_history(history), m_engine(std::random_device{}()) {
  m_sliders.fill(50);
  m_timer.setInterval(kFastTick);
  connect(&m_timer, &QTimer::timeout, this, &MagicProgrammer::magicTick);
}

double MagicProgrammer::uniform() {
  // m_uniform, when set, replaces the engine, letting tests set every draw.
  if (m_uniform) return m_uniform();
  return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

int MagicProgrammer::pickRandom(int a, int b) {
  // Uniform over a..b inclusive: pickRandom(0,2) gives 0, 1 or 2 with equal chance. The clamp
  // keeps a draw of exactly 1.0 at b.
  const int r = a + static_cast<int>(std::floor((b - a + 1) * uniform()));
  return std::clamp(r, a, b);
}

void MagicProgrammer::setIndicator(int color) {
  m_indicator = color;
}

void MagicProgrammer::open() {
  m_timer.stop();
  const QDateTime now = m_history.now();
  // The default end is three hours on, in 12-hour form. At 20:15 it becomes 11:15 PM; at 21:40 the
  // hour 0 becomes 12, since QTime::addSecs wraps past midnight.
  const int hour = now.time().addSecs(3 * 3600).hour() % 12;
  m_endHour = hour == 0 ? 12 : hour;
  m_endMinute = QStringLiteral("%1").arg(now.time().minute(), 2, 10, QLatin1Char('0'));
  m_amPm = QStringLiteral("PM");
  // The boundary of the top tenth of the count gives the common end.
  m_obscurityMin = 1;
  if (const auto lines = countLines(m_history.session().dataPath(FrequencyCount::kFileName))) {
    if (!lines->isEmpty()) {
      // Takes the entry a tenth of the way down: with 45 entries, index 4, the fifth. Its count,
      // at least 1, becomes the obscurity ceiling.
      if (const auto entry = parseEntry(lines->at(lines->size() / 10)))
        m_obscurityMin = std::max(1, entry->first);
    }
  }
  // The obscurity starts halfway: a ceiling of 9 gives 4.
  m_obscurity = std::max(1, m_obscurityMin / 2);
  // A type the database does not name (no caption) is not played unless
  // its slider is raised; with no captions at all every type counts.
  bool anyCaption = false;
  for (int t = 1; t <= kTypes; ++t) anyCaption = anyCaption || !typeCaption(t).isEmpty();
  for (int t = 1; t <= kTypes; ++t)
    m_sliders[static_cast<std::size_t>(t - 1)] = anyCaption && typeCaption(t).isEmpty() ? 0 : 50;
  // Untouched sliders are replaced by the pool's own mix when Run is pressed.
  m_slidersTouched = false;
  m_openTime = now;
  m_lastEnergy = 0;
  m_pool.clear();
  m_added.clear();
  m_indicator = -1;
  m_state = State::Idle;
  Q_EMIT changed();
}

void MagicProgrammer::close() {
  // Closing twice emits closed only once.
  if (m_state == State::Closed) return;
  m_timer.stop();
  m_state = State::Closed;
  m_indicator = -1;
  Q_EMIT changed();
  Q_EMIT closed();
}

void MagicProgrammer::followDatabase() {
  // The pool names the old database's dances: the run ends here.
  if (m_state == State::Closed) return;
  // Idle, not Closed, so the next Run reads the pool again from the new database.
  m_timer.stop();
  m_pool.clear();
  m_indicator = -1;
  m_state = State::Idle;
  Q_EMIT changed();
}

void MagicProgrammer::setEndTime(int hour, const QString& minute, const QString& amPm) {
  m_endHour = std::clamp(hour, 1, 12);
  m_endMinute = minute;
  m_amPm = amPm;
  Q_EMIT changed();
}

void MagicProgrammer::setObscurity(int value) {
  // The obscurity can never exceed the ceiling found by open().
  m_obscurity = std::clamp(value, 1, m_obscurityMin);
  Q_EMIT changed();
}

void MagicProgrammer::setSlider(int type, int value) {
  if (type < 1 || type > kTypes) return;
  m_sliders[static_cast<std::size_t>(type - 1)] = std::clamp(value, 0, 100);
  m_slidersTouched = true;
  Q_EMIT changed();
}

QString MagicProgrammer::typeCaption(int type) const {
  const Session& s = m_history.session();
  return s.settings().typeCaption(s.currentDatabase(), type);
}

QString MagicProgrammer::runCaption() const {
  switch (m_state) {
    case State::Running:
      return QStringLiteral("Running");
    case State::Stopped:
      return QStringLiteral("&Continue");
    default:
      return QStringLiteral("&Run");
  }
}

std::optional<int> MagicProgrammer::minutesUntilEnd(const QDateTime& now) const {
  bool ok = false;
  const int minute = m_endMinute.trimmed().toInt(&ok);
  if (!ok || minute < 0 || minute > 59) return std::nullopt;
  // An end hour earlier in the day than now is that hour twelve hours on.
  int hours = m_endHour - now.time().hour();
  // Twelve hours are added at most twice. End 11 at 20:xx gives 3 hours; end 1 at 23:xx goes -22,
  // then -10, then 2.
  for (int k = 0; k < 2 && hours < 0; ++k) hours += 12;
  // The result may be negative within the hour: end 8:10 at 20:30 gives 0*60 + (10-30) = -20,
  // which the callers reject.
  return hours * 60 + (minute - now.time().minute());
}

bool MagicProgrammer::readPool() {
  Session& session = m_history.session();
  Dialogs& dialogs = session.dialogs();
  const auto lines = countLines(session.dataPath(FrequencyCount::kFileName));
  if (!lines) {
    dialogs.inform(QStringLiteral("Frequency count file cannot be found"));
    return false;
  }
  m_pool.clear();
  bool anyEntry = false;
  for (const QString& line : *lines) {
    const auto entry = parseEntry(line);
    if (!entry) continue;
    anyEntry = true;
    // The more often played dances come first; the pool ends at the first
    // that is not played more often than the slider asks.
    if (entry->first <= m_obscurity) break;
    PoolEntry e;
    e.name = cp1252::toUpper(entry->second);
    e.count = entry->first;
    m_pool.push_back(e);
  }
  // Only a non-empty file with no readable entry fails here. Entries that all fall at or below the
  // obscurity leave an empty pool, which the Run checks then reject.
  if (!lines->isEmpty() && !anyEntry) {
    dialogs.inform(
        QStringLiteral("Something's wrong: Perhaps frequency count doesn't contain enough dances, "
                       "or database is deficient.  In any case, I am not feeling too magical at "
                       "the moment.") +
        QStringLiteral("\n\n") + QStringLiteral("Try rerunning the frequency count and try again"));
    return false;
  }
  // Each entry's dance, found once by the table's upper-cased prefixes. An
  // entry that names no dance, or one of no type, stays out of every draw.
  const DanceDatabase& db = session.database();
  for (PoolEntry& e : m_pool) {
    const int i = db.findDance(e.name, true);
    const DanceRecord& d = db.at(i);
    // A dance played this evening is not queued again.
    if (i >= db.count() || d.danceType < 1 || d.danceType > kTypes || d.crossedOut) {
      // Once marked used, the entry is skipped by every later sum and draw.
      e.used = true;
      continue;
    }
    // The display name, not the count's text, is what later lookups and the queue use.
    e.dance = d.displayName;
    e.type = d.danceType;
    e.energy = d.energy;
    e.complexity = d.complexity;
  }
  return true;
}

void MagicProgrammer::runPressed() {
  if (m_state == State::Running || m_state == State::Closed) return;
  if (m_state == State::Stopped) {
    start();
    return;
  }
  Session& session = m_history.session();
  Dialogs& dialogs = session.dialogs();
  if (!readPool()) return;

  const std::optional<int> minutes = minutesUntilEnd(m_history.now());
  if (!minutes) {
    dialogs.inform(QStringLiteral("Please type the minutes of the session end time (0 to 59)"));
    return;
  }
  if (*minutes <= 0) {
    dialogs.inform(QStringLiteral("The session end time has passed: please set a later one"));
    return;
  }

  const DanceDatabase& db = session.database();
  // Seconds of unused pool dances per type; a negative duration counts as 0.
  std::array<double, kTypes> typeSeconds{};
  double allSeconds = 0;
  for (const PoolEntry& e : m_pool) {
    if (e.used) continue;
    const double seconds = std::max(0.0, db.at(db.findDance(e.dance)).durationSeconds);
    typeSeconds[static_cast<std::size_t>(e.type - 1)] += seconds;
    allSeconds += seconds;
  }
  // Untouched sliders take the pool's own mix.
  if (allSeconds > 0 && !m_slidersTouched) {
    for (std::size_t t = 0; t < kTypes; ++t)
      m_sliders[t] = static_cast<int>(100 * typeSeconds[t] / allSeconds);
    Q_EMIT changed();
  }
  int sum = 0;
  double playable = 0;
  for (std::size_t t = 0; t < kTypes; ++t) {
    sum += m_sliders[t];
    if (m_sliders[t] != 0) playable += typeSeconds[t];
  }
  const double wanted = *minutes * 60.0;
  bool anySatisfied = false, allSatisfied = true;
  for (std::size_t t = 0; t < kTypes && sum > 0; ++t) {
    if (m_sliders[t] == 0) continue;
    // A type is satisfied when its pool time exceeds its slider's share of the wanted time. For 60
    // minutes, sliders 25 and 75 need more than 900 s and 2700 s.
    if (typeSeconds[t] > wanted * m_sliders[t] / sum) {
      anySatisfied = true;
      continue;
    }
    allSatisfied = false;
    dialogs.inform(QStringLiteral("There are fewer ") + typeCaption(static_cast<int>(t) + 1) +
                   QStringLiteral(" dances than necessary for their probability setting.   It is "
                                  "ok to continue, but you may have a reduced probability of "
                                  "playing these dances"));
  }
  // Run refuses when no type is satisfied, or when the switched-on types hold less time than
  // wanted. The 600 + 1800 s pool above falls short of 3600 s.
  if (!anySatisfied || wanted > playable) {
    dialogs.inform(
        QStringLiteral("Warning!  The magician can not find enough dances of any type to fill the "
                       "specified program duration.   Please set the obscurity selector to a 'more "
                       "obscure' setting, adjust the type probability sliders, or run the Frequency "
                       "Count over a longer period of time, then try again"),
        kLowQuantity, Dialogs::Icon::Warning);
    return;
  }
  // A yes answer means the user wants to adjust, so Run stops; a no answer starts the run despite
  // the shortfall.
  if (!allSatisfied &&
      dialogs.askYesNo(
          QStringLiteral("Warning!  The magician may not find enough dances of each type to fill "
                         "the specified program duration.   You could try setting the obscurity "
                         "selector to a 'more obscure' setting, adjust the type probability "
                         "sliders, or run the Frequency Count over a longer period of time, then "
                         "try again.  You could also take your chances and see what happens.   "
                         "Would you like to adjust some of the settings? "),
          true, kLowQuantity))
    return;
  start();
}

// This is also the Continue path: the pool and its used marks from before the stop are kept, and
// only the end time is taken again.
bool MagicProgrammer::start() {
  const QDateTime now = m_history.now();
  const std::optional<int> minutes = minutesUntilEnd(now);
  if (!minutes || *minutes <= 0) {
    m_history.session().dialogs().inform(
        !minutes ? QStringLiteral("Please type the minutes of the session end time (0 to 59)")
                 : QStringLiteral("The session end time has passed: please set a later one"));
    return false;
  }
  m_sessionMinutes = *minutes;
  // m_endTime is fixed here; magicTick compares the queue's end against it.
  m_endTime = now.addSecs(static_cast<qint64>(*minutes) * 60);
  m_state = State::Running;
  m_timer.setInterval(kFastTick);
  m_timer.start();
  Q_EMIT changed();
  return true;
}

void MagicProgrammer::stopPressed() {
  if (m_state != State::Running) return;
  m_timer.stop();
  m_state = State::Stopped;
  m_indicator = -1;
  Q_EMIT changed();
}

long long MagicProgrammer::queuedSeconds() const {
  Session& session = m_history.session();
  const DanceDatabase& db = session.database();
  const ProgramQueue& queue = session.queue();
  const double pause = session.sequencer().pauseSeconds();
  long long q = 0;
  for (int r = 0; r < ProgramQueue::kRows; ++r) {
    const QString& text = queue.row(r).text;
    if (text.isEmpty()) continue;
    const int i = db.findDance(text);
    if (i >= db.count()) continue;
    const DanceRecord& d = db.at(i);
    const double speed = d.speedFactor > 0 ? d.speedFactor : 1.0;
    // Each dance's time is divided by the square of its speed factor, then the pause is added,
    // rounding after each step: 240 s at factor 1.25 gives 153.6, rounded to 154.
    q = std::llround(static_cast<double>(q) + std::max(0.0, d.durationSeconds) / (speed * speed));
    q = std::llround(static_cast<double>(q) + pause);
  }
  return q;
}

void MagicProgrammer::magicTick() {
  if (m_state != State::Running) return;
  Session& session = m_history.session();
  ProgramQueue& queue = session.queue();
  // While row 9 holds a dance, the tick slows and queues nothing.
  if (!queue.row(9).isEmpty()) {
    m_timer.setInterval(kSlowTick);
    setIndicator(-1);
    Q_EMIT changed();
    return;
  }
  const long long queued = queuedSeconds();
  // The fast tick returns only once row 3 is empty again.
  if (queue.row(3).isEmpty()) m_timer.setInterval(kFastTick);
  const QDateTime now = m_history.now();
  const QDateTime queuedEnd = now.addSecs(queued);
  // Nothing is queued while the queue already reaches the end time.
  if (queuedEnd >= m_endTime) {
    setIndicator(-1);
    Q_EMIT changed();
    return;
  }

  // Only types switched on that still have dances to give take part.
  std::array<bool, kTypes> open{};
  for (const PoolEntry& e : m_pool)
    if (!e.used && m_sliders[static_cast<std::size_t>(e.type - 1)] > 0)
      open[static_cast<std::size_t>(e.type - 1)] = true;
  // When no switched-on type has an unused entry left, the run stops itself; a full queue, by
  // contrast, only waits.
  if (std::none_of(open.begin(), open.end(), [](bool o) { return o; })) {
    m_timer.stop();
    m_state = State::Stopped;
    setIndicator(-1);
    session.notices().showNotice(QStringLiteral(
        "The Magic Programmer has queued every dance it may choose and has stopped.  Set the "
        "obscurity selector to a 'more obscure' setting or run the Frequency Count over a longer "
        "period of time to give it more"));
    Q_EMIT changed();
    return;
  }

  // Complexity rises from 1 towards 3 as the evening goes on.
  int e = 0;
  // Each of 21 steps adds 1 with chance 2/3 and subtracts 1 otherwise, so e is odd, between -21
  // and 21, and about 7 on average. round(e/19) is 1 from e = 11, -1 from e = -11, and 0
  // otherwise.
  for (int k = 0; k < 21; ++k) e += static_cast<int>(std::floor(3 * uniform())) != 0 ? 1 : -1;
  const qint64 span = m_openTime.secsTo(m_endTime);
  // progress is how far the queue's end sits between opening and the end time; with no span it
  // counts as complete.
  const double progress = span > 0 ? static_cast<double>(m_openTime.secsTo(queuedEnd)) / span : 1.0;
  // For example, e = 7 and progress 0.6 give floor(0 + 1.2) + 1 = 2.
  const int complexity = std::clamp(
      static_cast<int>(std::floor(std::round(e / 19.0) + progress * 2)) + 1, 1, 3);
  // Type: the slider plus a draw; the first of the highest wins.
  int type = 0, best = -1;
  for (int j = 0; j < kTypes; ++j) {
    if (!open[static_cast<std::size_t>(j)]) continue;
    // Sliders 25 and 75 give scores of 25..125 and 75..175, so the higher slider wins most draws;
    // a tie keeps the earlier type.
    const int score = m_sliders[static_cast<std::size_t>(j)] + pickRandom(0, 100);
    if (score > best) {
      best = score;
      type = j + 1;
    }
  }
  // Energy: never the last one's. Drawn from the four others at once.
  int energy = m_lastEnergy >= 1 && m_lastEnergy <= 5 ? pickRandom(1, 4) : pickRandom(1, 5);
  // After energy 3, the draw 1..4 maps to 1, 2, 4 or 5.
  if (m_lastEnergy >= 1 && m_lastEnergy <= 5 && energy >= m_lastEnergy) ++energy;
  m_lastEnergy = energy;
  // Energy 3, type 2 and complexity 1 give 24 + 2 + 64 = 90, so the indicator is 23040.
  const int key = energy * 8 + type + complexity * 64;
  setIndicator(256 * key);

  // Where the search starts: near the top, where the common dances are.
  int u = 0;
  // Each of 26 steps adds 1 with chance 2/3 and subtracts 1 otherwise, so v = |5u| is a multiple
  // of 10. u = 8 gives v = 40: a pool of 100 starts at 40, while a pool of 60 (half is 30) starts
  // at 0.
  for (int k = 0; k < 26; ++k) u += pickRandom(0, 2) != 0 ? 1 : -1;
  const std::size_t v = static_cast<std::size_t>(std::abs(5 * u));
  const std::size_t from = v > m_pool.size() / 2 ? 0 : v;

  const DanceDatabase& db = session.database();
  // The search runs to the pool's end without wrapping. When nothing from `from` onward matches,
  // this tick queues nothing and a later tick draws again.
  for (std::size_t k = from; k < m_pool.size(); ++k) {
    PoolEntry& entry = m_pool[k];
    // An unknown energy or complexity (0) goes with any.
    if (entry.used || entry.type != type || (entry.energy != 0 && entry.energy != energy) ||
        (entry.complexity != 0 && entry.complexity != complexity))
      continue;
    const int i = db.findDance(entry.dance);
    // Renamed or removed since the run began, or played meanwhile.
    if (i >= db.count() || db.at(i).crossedOut) {
      entry.used = true;
      continue;
    }
    // A full last row ends the search without marking any entry used.
    if (!queue.row(ProgramQueue::kLastRow).isEmpty()) break;
    const bool wasEmpty = queue.isEmpty();
    const DanceRecord& d = db.at(i);
    const int color = dance_colors::colorOf(d, session.settings(), session.currentDatabase())
                          .value_or(dance_colors::kWhite);
    // Anything other than one row appended leaves the entry unused for a later tick.
    if (queue.fill({QueueEntry{d.displayName, color}}, ProgramQueue::Fill::Append) != 1) break;
    entry.used = true;
    m_added << d.displayName;
    // The first dance into an empty queue starts the evening; a dance
    // that plays already goes on.
    if (wasEmpty) session.playLoadedProgram();
    break;
  }
  Q_EMIT changed();
}

}  // namespace kestra
