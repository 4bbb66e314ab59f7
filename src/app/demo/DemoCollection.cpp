/*
 * Builds a demo data directory on the first call and leaves a finished one untouched. Two
 * databases are planned from the fixed tables, queuing one music job per record in a single shared
 * list; makeMusic writes and measures every file on all cores; saveDatabase copies each measured
 * length back through jobOfRecord; made-up past logs follow, and the settings file is written
 * last. Because the settings file marks a finished collection, ensure() returns at once when it
 * exists. NoDialogs stands in wherever the database and settings code would ask or inform, so
 * nothing stops the build.
 */
#include "app/demo/DemoCollection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/demo/DemoTune.h"
#include "core/DataDirectory.h"
#include "core/Dialogs.h"
#include "db/DanceDatabase.h"
#include "db/DatabaseSaver.h"
#include "db/DatabaseSort.h"
#include "db/ListOrder.h"
#include "db/Settings.h"
#include "db/SettingsStore.h"
#include "history/MadeUpLogs.h"
#include "history/PastLogFiles.h"
#include "playback/engine/AudioFileWriter.h"
#include "playback/engine/SourceFactory.h"

namespace kestra::demo {
namespace {

// Nothing asks anything while the collection is made.
class NoDialogs : public Dialogs {
 public:
  void inform(const QString&, const QString&, Icon) override {}
  // A yes/no question takes its default answer, OK/Cancel is always OK, and information is
  // dropped.
  bool askYesNo(const QString&, bool defaultYes, const QString&) override { return defaultYes; }
  bool askOkCancel(const QString&, const QString&) override { return true; }
};

// One row of the fixed tables: type, complexity and energy go into the record as bytes, and energy
// also raises the tempo of the made-up tune.
struct DemoDance {
  const char* name;
  const char* country;
  int type;        // 1..8
  int complexity;  // 1..3
  int energy;      // 1..5
  const char* choreographer;
};

// Traditional dances; their music here is made up.
const DemoDance kInternational[] = {
    {"Alunelul", "Romania", 1, 1, 3, "Traditional"},
    {"Ajde Jano", "Serbia", 1, 1, 2, "Traditional"},
    {"Bavno Oro", "Macedonia", 1, 2, 2, "Pece Atanasovski"},
    {"Ciuleandra", "Romania", 2, 2, 5, "Traditional"},
    {"Cimpoi", "Romania", 2, 2, 4, "Traditional"},
    {"Ersko Kolo", "Serbia", 1, 1, 3, "Traditional"},
    {"Hambo", "Sweden", 3, 3, 3, "Traditional"},
    {"Hasapiko", "Greece", 1, 2, 3, "Traditional"},
    {"Hora Pe Loc", "Romania", 2, 1, 2, "Traditional"},
    {"Jove Male Mome", "Bulgaria", 1, 3, 2, "Yves Moreau"},
    {"Kalamatianos", "Greece", 2, 1, 3, "Traditional"},
    {"Korobushka", "Russia", 4, 2, 4, "Traditional"},
    {"Lesnoto", "Macedonia", 1, 1, 1, "Traditional"},
    {"Mazurka", "Poland", 3, 2, 3, "Traditional"},
    {"Misirlou", "Greece", 2, 1, 1, "Brunhilde Dorsch"},
    {"Pravo Horo", "Bulgaria", 1, 1, 4, "Traditional"},
    {"Polka", "Czech Republic", 3, 1, 5, "Traditional"},
    {"Rustemul", "Romania", 2, 3, 5, "Traditional"},
    {"Schottische", "Scotland", 3, 1, 3, "Traditional"},
    {"Setnja", "Serbia", 1, 1, 2, "Traditional"},
    {"Sweet Girl", "Armenia", 2, 2, 2, "Tom Bozigian"},
    {"Syrtos", "Greece", 1, 2, 3, "Traditional"},
    {"Troika", "Russia", 6, 1, 5, "Traditional"},
    {"Tsamiko", "Greece", 1, 3, 1, "Traditional"},
    {"Virginia Reel", "United States", 5, 1, 4, "Traditional"},
    {"Waltz Mixer", "United States", 4, 1, 2, "Traditional"},
    {"Circassian Circle", "England", 5, 1, 4, "Traditional"},
    {"Kolo Medley", "Croatia", 8, 2, 5, "Traditional"},
    {"Sardana", "Spain", 2, 2, 1, "Traditional"},
    {"Tarantella", "Italy", 6, 3, 5, "Traditional"},
    {"Zemer Atik", "Israel", 7, 1, 3, "Rivka Sturman"},
    {"Mayim Mayim", "Israel", 7, 1, 4, "Else Dublon"},
    {"Hora Medura", "Israel", 7, 2, 4, "Rivka Sturman"},
    {"Solo Hoedown", "United States", 8, 3, 5, "Traditional"},
};

// Planned with seed 2002; its type numbers index the Israeli captions in demoSettings, so type 5
// here is shown as "Debka".
const DemoDance kIsraeli[] = {
    {"Erev Ba", "Israel", 1, 1, 2, "Eliyahu Gamliel"},
    {"Hineh Ma Tov", "Israel", 1, 1, 3, "Traditional"},
    {"Ma Navu", "Israel", 1, 2, 2, "Yossi Spivak"},
    {"Shibolet Basadeh", "Israel", 2, 2, 3, "Rivka Sturman"},
    {"Sulam Yaakov", "Israel", 1, 2, 2, "Shlomo Bachar"},
    {"Tzadik Katamar", "Israel", 3, 2, 3, "Yoav Ashriel"},
    {"Ve David", "Israel", 4, 1, 4, "Rivka Sturman"},
    {"Yedid Nefesh", "Israel", 2, 3, 1, "Moshe Telem"},
    {"Debka Kurdit", "Israel", 5, 3, 5, "Traditional"},
    {"Niguno Shel Yossi", "Israel", 2, 2, 2, "Yossi Yizraeli"},
};

// Chosen by record index as kFormats[i % 9]: record 0 is mp3, 2 wav, 3 mid, and record 9 wraps
// back to mp3. The extension decides how writeTune writes the file.
const char* const kFormats[] = {"mp3", "mp3", "wav", "mid", "aif", "m4a", "au", "mp3", "mp2"};

// Meter per dance type: lines in 7/8, circles in 2/4, couples in 3/4 ...
int meterFor(int type, int index) {
  // Maps a dance type to the meter number DemoTune takes; type 1 alternates by index parity (index
  // 4 gives 0, index 5 gives 1), and types 2, 4 and 8 take the default 1.
  switch (type) {
    case 1: return index % 2 == 0 ? 0 : 1;
    case 3: return 2;
    case 5: return 3;
    case 6:
    case 7: return 4;
    default: return 1;
  }
}

bool writeTune(const DemoTune& tune, const QString& path) {
  // A MIDI file needs no rendering: the tune's MIDI bytes are written as they are, and writing
  // nothing counts as failure.
  if (path.endsWith(QLatin1String(".mid"))) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(tune.midiFile()) > 0;
  }
  // Plain PCM files are kept small: mono at 22050 Hz.
  const bool pcm = path.endsWith(QLatin1String(".wav")) || path.endsWith(QLatin1String(".aif")) ||
                   path.endsWith(QLatin1String(".au"));
  // mp3, m4a and mp2 are rendered at 44100 Hz.
  const int rate = pcm ? 22050 : 44100;
  return audio::writeAudioFile(path, tune.render(rate), rate);
}

// One music file to make: what it is called and the tune it plays.
struct MusicJob {
  QString path;
  DemoTune tune;
  double length = -1;  // as the player measures it, -1 when it cannot
  // Set when the file already existed or was written; makeMusic succeeds only when every job has
  // it.
  bool written = false;
};

// A database's records, waiting for the lengths of their music.
struct DatabasePlan {
  DatabaseId id;
  DanceDatabase db;
  // For each record, in append order, the index of its job in the jobs list shared by both
  // databases; it matches records by position, so it must be used before the records are sorted.
  std::vector<std::size_t> jobOfRecord;
};

// Creates the music folder and queues one record and one job per dance; it returns false only when
// the folder cannot be made. The seed fixes tempos, tunes, years and the offsets of dates, so a
// rebuild repeats them, with dates counted back from today.
bool planDatabase(const QString& dir, DatabaseId id, const DemoDance* dances, int count,
                  std::uint32_t seed, DatabasePlan& plan, std::vector<MusicJob>& jobs) {
  const QString music = QDir(dir).filePath(id == DatabaseId::International
                                               ? QStringLiteral("music/folk")
                                               : QStringLiteral("music/israeli"));
  if (!QDir().mkpath(music)) return false;
  std::mt19937 rng(seed);
  plan.id = id;
  plan.db.setId(id);
  const QDate today = QDate::currentDate();
  for (int i = 0; i < count; ++i) {
    const DemoDance& d = dances[i];
    const QString file = QString::fromLatin1(d.name) + QLatin1Char('.') +
                         QString::fromLatin1(kFormats[i % std::size(kFormats)]);
    // Tempo from 102 (energy 1, draw 0) to 175 (energy 5, draw 49); e.g. energy 3 with draw 10
    // gives 96 + 10 + 18 = 124.
    const double bpm = 96 + static_cast<double>(rng() % 50) + d.energy * 6;
    // Each dance gets its own tune seed (seed + i * 7919); the last argument is drawn from 18 to
    // 31.
    const DemoTune tune(seed + static_cast<std::uint32_t>(i) * 7919u, meterFor(d.type, i), bpm,
                        18 + static_cast<double>(rng() % 14));
    // Pushed before the job is appended, so it holds that new job's index.
    plan.jobOfRecord.push_back(jobs.size());
    jobs.push_back({QDir(music).filePath(file), tune});

    DanceRecord r;
    r.fileName = file;
    r.folder = QDir::toNativeSeparators(music);
    // Records 3, 10, 17 … get speed 1.04; records 2, 7, 12 … get volume -900 and the rest -1200.
    r.speedFactor = (i % 7 == 3) ? 1.04 : 1.0;
    r.volume = static_cast<std::int16_t>(i % 5 == 2 ? -900 : -1200);
    r.country = QString::fromLatin1(d.country);
    r.complexity = static_cast<std::uint8_t>(d.complexity);
    r.danceType = static_cast<std::uint8_t>(d.type);
    r.energy = static_cast<std::uint8_t>(d.energy);
    // The order of the rng() calls below fixes every later value for a seed, and lastTaught draws
    // only on its chosen records, so reordering or adding a draw changes the whole collection.
    // Last played 10 to 409 days ago.
    r.lastPlayed = DateStamp(today.addDays(-static_cast<int>(10 + rng() % 400)));
    r.choreographer = QString::fromLatin1(d.choreographer);
    // Release year 1950 to 2019, within the year slider set in demoSettings.
    r.yearReleased = static_cast<std::int16_t>(1950 + rng() % 70);
    r.style = static_cast<std::uint8_t>(1 + rng() % 3);
    // Only records 1, 7, 13 … were taught, 3 to 62 days ago; the others never.
    r.lastTaught = i % 6 == 1 ? DateStamp(today.addDays(-static_cast<int>(3 + rng() % 60)))
                              : DateStamp::never();
    // Exactly one of the three repertoire bits: 1, 2 or 4.
    r.repertoireMask = static_cast<std::uint8_t>(1u << (rng() % 3));
    r.preferred = i % 4 == 0 ? 1 : 0;
    r.comment = i % 5 == 0 ? QStringLiteral("Made-up music for the demo") : QString();
    r.displayName = QString::fromLatin1(d.name);
    plan.db.append(r);
  }
  return true;
}

// The files are independent: each core makes some. The calling thread
// reports what is being made while it waits.
bool makeMusic(std::vector<MusicJob>& jobs, const DemoCollection::Progress& progress) {
  // With no jobs, succeeds without starting threads or reporting progress.
  if (jobs.empty()) return true;
  const audio::SourceFactory sources;
  std::atomic<std::size_t> next{0};
  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  QString making;  // guarded by mutex
  const auto work = [&] {
    // next++ hands each job index to exactly one thread; a thread ends once its index passes the
    // end.
    for (std::size_t k = next++; k < jobs.size(); k = next++) {
      MusicJob& job = jobs[k];
      {
        const std::lock_guard<std::mutex> lock(mutex);
        // The name most recently started by any thread; the waiting loop reads it under the same
        // mutex.
        making = QFileInfo(job.path).fileName();
      }
      // A file already on disk is kept as it is and only measured, so a rebuild makes only the
      // files that are missing.
      job.written = QFileInfo::exists(job.path) || writeTune(job.tune, job.path);
      if (job.written) {
        const auto source = sources.open(job.path);
        // Length in seconds as frames divided by audio::kSampleRate; when the file cannot be
        // opened it stays -1.
        if (source) job.length = static_cast<double>(source->lengthFrames()) / audio::kSampleRate;
      }
      {
        // Counting under the mutex means the waiting thread cannot check done and then miss this
        // notification before it waits.
        const std::lock_guard<std::mutex> lock(mutex);
        ++done;
      }
      finished.notify_one();
    }
  };
  const int total = static_cast<int>(jobs.size());
  // Reported before the cores get busy, so that the window is up at once.
  if (progress) progress(QFileInfo(jobs.front().path).fileName(), 0, total);
  // hardware_concurrency() may return 0, so at least one thread is used.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  // No more threads than there are jobs.
  for (unsigned c = 0; c < std::min<std::size_t>(cores, jobs.size()); ++c) workers.emplace_back(work);
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (done < total) {
      // The 50 ms limit wakes the loop to report progress even when no file has finished.
      finished.wait_for(lock, std::chrono::milliseconds(50));
      if (progress) {
        const QString now = making;
        const int count = done;
        // The lock is released during the callback so that a slow progress handler does not stall
        // the workers.
        lock.unlock();
        progress(now, count, total);
        lock.lock();
      }
    }
  }
  for (std::thread& w : workers) w.join();
  // A file whose length could not be measured still counts as written.
  return std::all_of(jobs.begin(), jobs.end(), [](const MusicJob& j) { return j.written; });
}

bool saveDatabase(const QString& dir, DatabasePlan& plan, const std::vector<MusicJob>& jobs) {
  // Copies each record's measured length through jobOfRecord before the sort below reorders the
  // records.
  for (int i = 0; i < plan.db.count(); ++i)
    plan.db[i].durationSeconds = jobs[plan.jobOfRecord[static_cast<std::size_t>(i)]].length;
  sortByDisplayName(plan.db.records(), ListOrder::forSystem());
  NoDialogs dialogs;
  // Success only for the Saved result.
  return DatabaseSaver(dir, dialogs).save(plan.db) == DatabaseSaver::Result::Saved;
}

Settings demoSettings() {
  Settings s = Settings::fresh();
  s.iniHeaderLine = QStringLiteral("Kestra Player demo collection");
  s.databaseNicknames = {QStringLiteral("Folk Dances"), QStringLiteral("Israeli Dances")};
  const char* folkTypes[] = {"Line",   "Circle", "Couple", "Mixer",
                             "Set",    "Trio",   "Israeli", "Party"};
  const char* israeliTypes[] = {"Circle", "Line", "Couple", "Partner",
                                "Debka",  "",     "",       ""};
  // Light enough for black text, each far enough from the grey panels in
  // one of red, green or blue for the setup screen to save them.
  const int colors[] = {0x60B0FF, 0x70E080, 0xFFB070, 0xC880FF,
                        0x50DCF0, 0xFF80B0, 0xDCDC60, 0x8C8C8C};
  for (int t = 1; t <= 8; ++t) {
    // typeSlot and captionSlot give each database its own place in the shared caption and colour
    // arrays.
    const auto folk = static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, t));
    const auto isr = static_cast<std::size_t>(Settings::typeSlot(DatabaseId::Israeli, t));
    s.typeCaptions[folk] = QString::fromLatin1(folkTypes[t - 1]);
    s.typeCaptions[isr] = QString::fromLatin1(israeliTypes[t - 1]);
    s.typeColors[folk] = colors[t - 1];
    // The Israeli colours are shifted by two: type 1 takes colors[3] (0xC880FF), type 5 colors[7]
    // and type 6 colors[0]; its types 6 to 8 have no caption.
    s.typeColors[isr] = colors[(t + 2) % 8];
  }
  const char* styles[] = {"Traditional", "Recreational", "Performance"};
  const char* repertoires[] = {"Beginners", "Weekly", "Workshop"};
  for (int i = 0; i < 3; ++i) {
    for (DatabaseId db : {DatabaseId::International, DatabaseId::Israeli}) {
      s.styleCaptions[static_cast<std::size_t>(Settings::captionSlot(db, i))] =
          QString::fromLatin1(styles[i]);
      s.repertoireCaptions[static_cast<std::size_t>(Settings::captionSlot(db, i))] =
          QString::fromLatin1(repertoires[i]);
    }
  }
  s.programmerNames[0] = QStringLiteral("Ann");
  s.programmerNames[1] = QStringLiteral("Boris");
  s.programmerNames[2] = QStringLiteral("Rock & Roll");
  s.programmerNames[3] = QStringLiteral("Guest");
  // One pause value per database, held as text.
  s.pauseBetweenDances = {QStringLiteral("4"), QStringLiteral("3")};
  s.teaserPlaySeconds = 6;
  s.teaserHoldoffSeconds = 4;
  // Both slider ranges run from 1950 to this year.
  s.yearSliderRange = {1950, QDate::currentDate().year(), 1950, QDate::currentDate().year()};
  return s;
}

// A few weeks of club evenings, so that Past Programs, the frequency count
// and the Magic Programmer have a history to show on the first run.
bool writePastLogs(const QString& dir, const Settings& settings) {
  // The evenings run from 49 days ago up to yesterday.
  const QDate yesterday = QDate::currentDate().addDays(-1);
  const auto write = [&](DatabaseId db, const DemoDance* dances, int count, QList<int> weekdays,
                         std::uint32_t seed) {
    const QString folder = past_logs::folderFor(settings, db, dir);
    QStringList names;
    for (int i = 0; i < count; ++i) names << QString::fromLatin1(dances[i].name);
    past_logs::MadeUpEvenings plan;
    plan.from = yesterday.addDays(-48);
    plan.to = yesterday;
    plan.weekdays = std::move(weekdays);
    // The dance counts are capped by the table's size: the Israeli table's 10 dances make both
    // limits 10, while the international one gets 12 to 18.
    plan.minDances = std::min(count, 12);
    plan.maxDances = std::min(count, 18);
    plan.programmers = {QStringLiteral("Ann"), QStringLiteral("Boris"), QStringLiteral("Rock & Roll")};
    plan.seed = seed;
    // A negative result from writeMadeUpLogs is a failure.
    return QDir().mkpath(folder) && past_logs::writeMadeUpLogs(folder, db, names, plan) >= 0;
  };
  // International evenings fall on weekdays 2 and 5 and Israeli ones on 3, each with its own seed;
  // && stops at the first failure, so the Israeli logs are not written when the international ones
  // fail.
  return write(DatabaseId::International, kInternational,
               static_cast<int>(std::size(kInternational)), {2, 5}, 29) &&
         write(DatabaseId::Israeli, kIsraeli, static_cast<int>(std::size(kIsraeli)), {3}, 31);
}

}  // namespace

QString DemoCollection::defaultDirectory() {
  // The user's default data path with "-demo" appended, so the demo keeps its own settings,
  // databases and lock.
  return DataDirectory::userDefault() + QStringLiteral("-demo");
}

bool DemoCollection::ensure(const QString& dir, const Progress& progress) {
  if (!QDir().mkpath(dir)) return false;
  NoDialogs dialogs;
  SettingsStore store(dir, dialogs);
  // An existing settings file means a finished collection: nothing is checked or rebuilt.
  if (QFileInfo::exists(store.path())) return true;
  DatabasePlan folk, israeli;
  std::vector<MusicJob> jobs;
  // Both databases are planned first so that a single makeMusic run covers every file; a false
  // anywhere leaves no settings file, so the next call starts again and keeps the music already
  // made.
  if (!planDatabase(dir, DatabaseId::International, kInternational,
                    static_cast<int>(std::size(kInternational)), 1001, folk, jobs) ||
      !planDatabase(dir, DatabaseId::Israeli, kIsraeli, static_cast<int>(std::size(kIsraeli)), 2002,
                    israeli, jobs) ||
      !makeMusic(jobs, progress) || !saveDatabase(dir, folk, jobs) || !saveDatabase(dir, israeli, jobs))
    return false;
  const Settings settings = demoSettings();
  // Log failure also stops before the settings, so the collection stays unfinished.
  if (!writePastLogs(dir, settings)) return false;
  // The settings come last: their presence marks a finished collection.
  return store.writeAll(settings);
}

}  // namespace kestra::demo
