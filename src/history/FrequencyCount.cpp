/*
 * Counts how often each dance appears in the open database's past program logs and keeps the
 * ranking as text. open picks the folder and fills the date boxes, and the weekday checks choose
 * which file names files lists. go reads those files within the From/To range into a Tally, sorts
 * it and shows it. save writes that last ranking, in the four-space form MagicProgrammer reads
 * back, and emits saved; showFile only swaps the text area, so save still writes the last count.
 */
#include "history/FrequencyCount.h"

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSet>

#include "app/Session.h"
#include "core/Cp1252.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "core/WriteFailures.h"
#include "history/History.h"
#include "history/PastLogFiles.h"

namespace kestra {

namespace {

// Names counted so far, found again through a hash.
class Tally {
 public:
  // Lines are deduplicated whole, before normalising. Two different lines that cut to the same
  // name, such as "ZEMER ATIK" and "ZEMER ATIK - 2", still count twice in one file.
  void addFile(const QStringList& lines) {
    QSet<QString> seen;
    seen.reserve(lines.size());
    for (const QString& line : lines) {
      // A dance written twice into one day's file (two runs) counts once.
      const QString upper = cp1252::toUpper(line).trimmed();
      if (upper.isEmpty() || upper.startsWith(QLatin1String("PROGRAM"))) continue;
      if (seen.contains(upper)) continue;
      seen.insert(upper);
      const QString name = FrequencyCount::normalise(upper);
      if (name.isEmpty()) continue;
      // m_index gives the entry's position in m_entries, so a repeated name costs one hash lookup
      // instead of a scan of the list.
      const auto found = m_index.constFind(name);
      if (found != m_index.constEnd()) {
        ++m_entries[*found].count;
      } else {
        m_index.insert(name, static_cast<int>(m_entries.size()));
        m_entries.append({name, 1});
      }
    }
  }
  int size() const { return static_cast<int>(m_entries.size()); }
  // Sorting reorders m_entries without touching m_index, so this must come after the last addFile.
  // The order is highest count first, with ties in name order.
  QList<FrequencyCount::Entry> sorted() {
    std::sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
      return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    return m_entries;
  }

 private:
  QHash<QString, int> m_index;
  QList<FrequencyCount::Entry> m_entries;
};

const QString kThinking = QStringLiteral("... Thinking ... thinking ...");

}  // namespace

FrequencyCount::FrequencyCount(History& history, QObject* parent)
    : QObject(parent), m_history(history) {}

bool FrequencyCount::open() {
  m_folder = m_history.ensureLogFolder(m_history.session().currentDatabase());
  if (m_folder.isEmpty()) {
    m_history.session().dialogs().inform(
        QStringLiteral("No directory for frequency count files was found"));
    return false;
  }
  m_open = true;
  // To: gets today's date as yyMMdd, one character per box; From: is cleared so the count starts
  // with the first log.
  const QString today = m_history.now().date().toString(QStringLiteral("yyMMdd"));
  for (int i = 0; i < 6; ++i) {
    m_to[static_cast<std::size_t>(i)] = today.mid(i, 1);
    m_from[static_cast<std::size_t>(i)].clear();
  }
  Q_EMIT changed();
  return true;
}

void FrequencyCount::followDatabase() {
  if (!m_open) return;
  // The folder follows a new database only while the window is open.
  m_folder = m_history.ensureLogFolder(m_history.session().currentDatabase());
  Q_EMIT changed();
}

QString FrequencyCount::boxText(const QString& typed) {
  // Keeps only the last character typed, and only if it is a digit: "37" gives "7", while "3a"
  // gives nothing.
  const QString t = typed.right(1);
  return t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9') ? t : QString();
}

void FrequencyCount::setWeekday(int mondayFirst, bool checked) {
  if (mondayFirst < 0 || mondayFirst > 6) return;
  m_weekdays[static_cast<std::size_t>(mondayFirst)] = checked;
  Q_EMIT changed();
}

QString FrequencyCount::pattern() const {
  QStringList days;
  for (std::size_t i = 0; i < 7; ++i)
    if (m_weekdays[i]) days << past_logs::weekdaysFromMonday()[i] + QStringLiteral("*.txt");
  // With no day checked, every .txt file counts. Otherwise there is one pattern per checked day,
  // joined by ';' and split again in files().
  return days.isEmpty() ? QStringLiteral("*.txt") : days.join(QLatin1Char(';'));
}

QStringList FrequencyCount::files() const {
  if (m_folder.isEmpty()) return {};
  // Hidden files are listed too, sorted by name regardless of case.
  return QDir(m_folder).entryList(pattern().split(QLatin1Char(';')), QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

std::optional<int> FrequencyCount::dateOf(const DateBoxes& boxes) {
  if (std::all_of(boxes.begin(), boxes.end(), [](const QString& b) { return b.isEmpty(); }))
    return std::nullopt;
  // Read by place: a box left empty does not let the next digits slide.
  int digits[6];
  for (std::size_t i = 0; i < 6; ++i) {
    // Each box must hold exactly one digit; an empty box, or anything boxText would change, gives
    // -1.
    if (boxText(boxes[i]) != boxes[i] || boxes[i].isEmpty()) return -1;
    digits[i] = boxes[i][0].unicode() - '0';
  }
  const int year = 2000 + digits[0] * 10 + digits[1];
  const int month = digits[2] * 10 + digits[3];
  const int day = digits[4] * 10 + digits[5];
  // Years are read as 20yy, and months or days out of range fail here: boxes 1,1,1,3,0,1 give
  // month 13, so -1. The packed year*10000+month*100+day orders like the dates, so go() compares
  // with plain < and >.
  if (!QDate::isValid(year, month, day)) return -1;
  return year * 10000 + month * 100 + day;
}

QString FrequencyCount::normalise(const QString& upperLine) {
  // cut starts at the end, so a line with none of the cut characters keeps its whole text.
  qsizetype cut = upperLine.size();
  for (qsizetype i = 0; i < upperLine.size(); ++i) {
    const QChar c = upperLine[i];
    if (c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char('_')) {
      cut = i;
      break;
    }
    // "ZEMER ATIK - 2" and "ZEMER ATIK -2" are Zemer Atik; "HORA-MEDURA" is
    // a name of its own.
    if (c == QLatin1Char('-') && ((i > 0 && upperLine[i - 1] == QLatin1Char(' ')) ||
                                  (i + 1 < upperLine.size() && upperLine[i + 1] == QLatin1Char(' ')))) {
      cut = i;
      break;
    }
  }
  // "ZEMER ATIK - 2" cuts at index 11 to "ZEMER ATIK ", which trims to "ZEMER ATIK".
  QString name = upperLine.left(cut).trimmed();
  // .MP3 is removed after the cut: "HORA.MP3" gives "HORA".
  if (name.endsWith(QLatin1String(".MP3"))) name = name.chopped(4).trimmed();
  // A line that starts with a cut counts under its whole text.
  if (name.isEmpty() && cut < upperLine.size()) {
    // "(INTRO) HORA" cuts at index 0 to nothing, so it counts as "(INTRO) HORA".
    name = upperLine.trimmed();
    if (name.endsWith(QLatin1String(".MP3"))) name = name.chopped(4).trimmed();
  }
  return name;
}

QList<FrequencyCount::Entry> FrequencyCount::tally(const QList<QStringList>& files) {
  // The same Tally that go() uses, fed from lines already in memory.
  Tally t;
  for (const QStringList& f : files) t.addFile(f);
  return t.sorted();
}

QStringList FrequencyCount::lineTexts(const QList<Entry>& entries) {
  QStringList lines;
  lines.reserve(entries.size());
  for (const Entry& e : entries)
    lines << QString::number(e.count) + QStringLiteral("    ") + e.name;
  return lines;
}

bool FrequencyCount::go() {
  Session& session = m_history.session();
  m_heading = QStringLiteral("Frequency Count");
  m_text.clear();
  const std::optional<int> from = dateOf(m_from);
  const std::optional<int> to = dateOf(m_to);
  // A date is refused only when its boxes hold something that is not a date; all-empty boxes leave
  // that end of the range open.
  if ((from && *from < 0) || (to && *to < 0)) {
    session.dialogs().inform(QStringLiteral(
        "The From and To dates need two digits each for the year, the month and the day (the "
        "From boxes may be left empty to count from the first log)"));
    Q_EMIT changed();
    return false;
  }
  Tally tally;
  int evaluated = 0;
  for (const QString& name : files()) {
    // Files whose names do not start with a weekday are passed over without a message.
    if (!past_logs::startsWithWeekday(name)) continue;
    const std::optional<int> date = past_logs::dateNumberOf(name);
    // A file dated outside From..To is skipped. A name with no date falls through to the error
    // below.
    if (date && ((from && *date < *from) || (to && *date > *to))) continue;
    const auto lines =
        date ? textfile::readLinesAnyEnding(QDir(m_folder).filePath(name)) : std::nullopt;
    if (!lines) {
      session.dialogs().inform(
          QStringLiteral("There was an error in the name of one of the files in the directory (") +
          name + QStringLiteral(").  Make sure that only program files are saved there"));
      Q_EMIT changed();
      return false;
    }
    tally.addFile(*lines);
    ++evaluated;
  }
  NoticeBoard& notices = session.notices();
  // More than 1499 names gets the longer notice. The notice is up during sorting and formatting,
  // and is taken down before changed is emitted.
  notices.smallMsgBoxOn(tally.size() > 1499 ? kThinking + QStringLiteral(" thinking really hard about this ...")
                                            : kThinking,
                        false);
  // Only a finished count replaces m_lastCount. A failed go() keeps the previous count for save(),
  // although m_text has already been cleared.
  m_lastCount = tally.sorted();
  m_filesEvaluated = evaluated;
  m_hasCount = true;
  m_text = lineTexts(m_lastCount).join(QLatin1Char('\n'));
  notices.smallMsgBoxOff();
  Q_EMIT changed();
  return true;
}

void FrequencyCount::showFile(const QString& fileName) {
  const auto lines = textfile::readLinesAnyEnding(QDir(m_folder).filePath(fileName));
  // An unreadable file shows an empty text area.
  m_text = lines ? lines->join(QLatin1Char('\n')) : QString();
  // The heading drops the file name's last four characters and keeps the rest.
  m_heading = QStringLiteral("Past Programs") + QString(13, QLatin1Char(' ')) +
              fileName.chopped(std::min<qsizetype>(4, fileName.size()));
  Q_EMIT changed();
}

bool FrequencyCount::save() {
  Session& session = m_history.session();
  if (!m_hasCount) {
    session.dialogs().inform(QStringLiteral("There is no count to save yet: press Go first"));
    return false;
  }
  // The ranking, then the empty line the file has always ended with.
  if (!textfile::writeLines(session.dataPath(kFileName), lineTexts(m_lastCount) << QString())) {
    session.dialogs().inform(WriteFailures::cannotWriteMessage(kFileName));
    return false;
  }
  // History listens for saved and reopens an idle Magic Programmer, so it reads the new count.
  Q_EMIT saved();
  return true;
}

}  // namespace kestra
