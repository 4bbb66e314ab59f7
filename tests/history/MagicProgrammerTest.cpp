/*
 * Checks MagicProgrammer, which draws dances from the frequency count's pool and queues them on a
 * timer until a session end time. MagicRig builds a database from Shape rows, writes a count file,
 * and feeds the programmer scripted random numbers. Tests call open, then set obscurity, sliders
 * and end time, then runPressed, and then drive magicTick by hand, reading the queue, the
 * sequencer and the dialogs. stopPressed, a change of database or a new count are checked for what
 * they reset.
 */
#include <gtest/gtest.h>

#include <random>

#include "history/HistoryRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// One database dance: its name, type, energy, complexity and length in seconds.
struct Shape {
  const char* name;
  int type, energy, complexity;
  double seconds;
};

// Lines, circles and couples of five minutes, all of complexity 2.
const Shape kClub[] = {
    {"Hora", 1, 3, 2, 300},      {"Alunelul", 1, 4, 2, 300}, {"Ersko Kolo", 1, 3, 2, 300},
    {"Setnja", 1, 4, 2, 300},    {"Misirlou", 2, 3, 2, 300}, {"Kalamatianos", 2, 4, 2, 300},
    {"Hambo", 3, 3, 2, 300},     {"Polka", 3, 4, 2, 300},
};

// Every Shape becomes a database record with a music file, so each queued dance can play on the
// fake player. std::ref hands the programmer this rig's ScriptedRandom by reference, so values
// pushed later into random are the ones drawn.
struct MagicRig : HistoryRig {
  explicit MagicRig(const std::vector<Shape>& shapes = {std::begin(kClub), std::end(kClub)})
      : HistoryRig(QString(), [shapes](const TempDir& d) {
          QStringList lines;
          for (const Shape& s : shapes) {
            DanceRecord r = dance(s.name, QString(), d.path());
            r.danceType = static_cast<std::uint8_t>(s.type);
            r.energy = static_cast<std::uint8_t>(s.energy);
            r.complexity = static_cast<std::uint8_t>(s.complexity);
            r.durationSeconds = s.seconds;
            lines << lineOf(r);
            d.write(r.fileName, "mp3");
          }
          return lines;
        }) {
    const char* captions[] = {"Line", "Circle", "Couple", "Mixer", "Set", "Trio", "Israeli", "Party"};
    for (int t = 1; t <= 8; ++t)
      session.settings().typeCaptions[static_cast<std::size_t>(
          Settings::typeSlot(DatabaseId::International, t))] = captions[t - 1];
    magic().setRandom(std::ref(random));
  }
  MagicProgrammer& magic() { return history().magicProgrammer(); }
  // The empty string added at the end leaves a blank last line, as a saved count has.
  void writeCount(const QStringList& lines) {
    textfile::writeLines(dir.file("frequency_count.txt"), QStringList(lines) << QString());
  }
  // Every dance of the club counted `times` times.
  void countClub(int times = 5) {
    QStringList lines;
    // Each club dance's line has the form lineTexts produces, such as "5    HORA".
    for (const Shape& s : kClub) lines << QString("%1    %2").arg(times).arg(QString(s.name).toUpper());
    writeCount(lines);
  }
  // Open, the end time `minutes` from now, Run.
  void runFor(int minutes) {
    magic().open();
    magic().setObscurity(1);
    // The end time is given on a 12-hour clock, with hour 0 or 12 shown as 12 and the minutes
    // padded to two digits. At 19:45:12 plus 30 minutes the end is 20:15, given as 8 and "15".
    const QTime end = clock.time().addSecs(minutes * 60);
    magic().setEndTime(end.hour() % 12 == 0 ? 12 : end.hour() % 12,
                       QString("%1").arg(end.minute(), 2, 10, QChar('0')));
    magic().runPressed();
  }
  ScriptedRandom random;
};

const QString kNotEnough =
    "Warning!  The magician can not find enough dances of any type to fill the specified program "
    "duration.   Please set the obscurity selector to a 'more obscure' setting, adjust the type "
    "probability sliders, or run the Frequency Count over a longer period of time, then try again";

}  // namespace

// open puts the end three hours ahead: 19:07 gives 10:07 PM. The count holds 25 entries with
// counts 30 down to 6. The minimum obscurity is 28, the count of entry 2 (25 / 10), and every
// slider starts at 50.
TEST(MagicProgrammer, OpensThreeHoursAheadWithTheObscurityOfTheCountsTopTenth) {
  MagicRig rig;
  rig.clock = QDateTime(QDate(2025, 7, 29), QTime(19, 7, 30));
  QStringList lines;
  for (int i = 0; i < 25; ++i) lines << QString("%1    DANCE %2").arg(30 - i).arg(i);
  rig.writeCount(lines);
  MagicProgrammer& magic = rig.magic();
  magic.open();
  EXPECT_EQ(magic.state(), MagicProgrammer::State::Idle);
  EXPECT_EQ(magic.endHour(), 10);
  EXPECT_EQ(magic.endMinute(), "07");
  EXPECT_EQ(magic.amPm(), "PM");
  EXPECT_EQ(magic.obscurityMin(), 28);  // entry 25 / 10 = 2
  EXPECT_EQ(magic.obscurity(), 14);
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(magic.slider(t), 50);
  EXPECT_EQ(magic.typeCaption(3), "Couple");
  EXPECT_EQ(magic.runCaption(), "&Run");

  // No count yet, or an empty one: the window opens all the same.
  QFile::remove(rig.dir.file("frequency_count.txt"));
  // With no count file, open at 10:00 still sets the end hour to 1. Obscurity and its minimum fall
  // back to 1.
  rig.clock = QDateTime(QDate(2025, 7, 29), QTime(10, 0));
  magic.open();
  EXPECT_EQ(magic.endHour(), 1);
  EXPECT_EQ(magic.obscurityMin(), 1);
  EXPECT_EQ(magic.obscurity(), 1);
  rig.writeCount({});
  magic.open();
  EXPECT_EQ(magic.obscurityMin(), 1);
  EXPECT_TRUE(rig.dialogs.shown.empty());
  // An empty count runs into the not-enough warning, and a missing file into its own message. Both
  // leave the programmer Idle.
  magic.runPressed();
  EXPECT_EQ(rig.dialogs.lastText(), kNotEnough);
  QFile::remove(rig.dir.file("frequency_count.txt"));
  magic.runPressed();
  EXPECT_EQ(rig.dialogs.lastText(), "Frequency count file cannot be found");
  EXPECT_EQ(magic.state(), MagicProgrammer::State::Idle);
}

// The end is the given 12-hour time taken later that day, or past midnight, from now. 23:00 to
// 1:00 is 120 minutes, 0:15 to 12:00 is 705, and 14:30 to 2:00 is -30. A minute that is not a
// number gives no value.
TEST(MagicProgrammer, TheEndHourIsTakenOnATwelveHourClock) {
  MagicRig rig;
  const struct {
    QTime now;
    int hour;
    const char* minute;
    std::optional<int> minutes;
  } cases[] = {
      {QTime(23, 0), 1, "00", 120},   // 11 pm to 1 am
      {QTime(19, 7), 10, "07", 180},
      {QTime(11, 0), 12, "30", 90},
      {QTime(0, 15), 12, "00", 705},
      {QTime(14, 30), 2, "00", -30},  // already past
      {QTime(14, 30), 5, "x", std::nullopt},
  };
  for (const auto& c : cases) {
    rig.magic().setEndTime(c.hour, c.minute);
    EXPECT_EQ(rig.magic().minutesUntilEnd(QDateTime(QDate(2025, 7, 29), c.now)), c.minutes)
        << c.now.toString().toStdString();
  }
  rig.countClub();
  rig.clock = QDateTime(QDate(2025, 7, 29), QTime(14, 30));
  rig.magic().open();
  rig.magic().setEndTime(2, "00");
  // An end time already past stops Run with a message, and the timer is not started.
  rig.magic().runPressed();
  EXPECT_EQ(rig.dialogs.lastText(), "The session end time has passed: please set a later one");
  EXPECT_FALSE(rig.magic().timer().isActive());
}

TEST(MagicProgrammer, UntouchedSlidersTakeThePoolsMixAndShortTypesAreSaid) {
  MagicRig rig;
  rig.countClub();
  // 40 minutes of music: lines 20, circles and couples 10 each.
  rig.runFor(30);
  EXPECT_EQ(rig.magic().slider(1), 50);
  EXPECT_EQ(rig.magic().slider(2), 25);
  EXPECT_EQ(rig.magic().slider(3), 25);
  EXPECT_EQ(rig.magic().slider(4), 0);
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
  EXPECT_EQ(rig.magic().runCaption(), "Running");
  EXPECT_TRUE(rig.magic().timer().isActive());
  // Running ticks every 100 ms, and the end time is the clock plus 30 minutes.
  EXPECT_EQ(rig.magic().timer().interval(), 100);
  EXPECT_EQ(rig.magic().endTime(), rig.clock.addSecs(30 * 60));

  // Couples asked for more than their share: said, then asked.
  rig.magic().stopPressed();
  rig.magic().open();
  // Asking 100 of Couple, which has only two dances, gives a warning and then a yes/no question.
  // Yes (adjust) leaves the programmer Idle. No on a second Run starts it.
  rig.magic().setSlider(3, 100);
  for (int t = 4; t <= 8; ++t) rig.magic().setSlider(t, 0);
  rig.magic().setEndTime(8, "15");  // 30 minutes
  rig.dialogs.script({true});
  rig.magic().runPressed();
  ASSERT_EQ(rig.dialogs.shown.size(), 2u);
  EXPECT_EQ(rig.dialogs.shown[0].text,
            "There are fewer Couple dances than necessary for their probability setting.   It is "
            "ok to continue, but you may have a reduced probability of playing these dances");
  EXPECT_EQ(rig.dialogs.shown[1].kind, FakeDialogs::Shown::Kind::YesNo);
  EXPECT_EQ(rig.dialogs.shown[1].title, "Low dance quantity");
  EXPECT_TRUE(rig.dialogs.shown[1].text.endsWith("Would you like to adjust some of the settings? "));
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Idle);
  rig.dialogs.script({false});
  rig.magic().runPressed();
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
}

TEST(MagicProgrammer, NotEnoughMusicOrEveryTypeSwitchedOffStartsNothing) {
  MagicRig rig;
  rig.countClub();
  // An hour asked of 40 minutes of music gives the not-enough warning and nothing starts. With
  // every slider at zero the same warning comes and the timer stays off.
  rig.runFor(60);  // 40 minutes of music for an hour
  EXPECT_EQ(rig.dialogs.lastText(), kNotEnough);
  EXPECT_EQ(rig.dialogs.shown.back().title, "Low dance quantity");
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Idle);
  rig.magic().open();
  for (int t = 1; t <= 8; ++t) rig.magic().setSlider(t, 0);
  rig.magic().setEndTime(8, "00");
  rig.dialogs.clear();
  rig.magic().runPressed();
  EXPECT_EQ(rig.dialogs.lastText(), kNotEnough);
  EXPECT_FALSE(rig.magic().timer().isActive());
}

TEST(MagicProgrammer, ATickQueuesOneDanceOfTheDrawnTargetAndTheFirstStartsPlaying) {
  MagicRig rig;
  rig.countClub();
  rig.runFor(30);
  ASSERT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
  // Every draw 0.5: complexity 2, the type of the highest slider (lines),
  // energy 3, the search from the top.
  rig.magic().magicTick();
  EXPECT_EQ(rig.magic().added(), QStringList({"Hora"}));
  EXPECT_EQ(rig.magic().indicatorColor(), 256 * (3 * 8 + 1 + 2 * 64));
  // The first dance queued while nothing plays starts at once on the fake player.
  EXPECT_EQ(rig.session.sequencer().nowPlaying(), "Hora");
  EXPECT_TRUE(rig.player.lastLoaded.endsWith("Hora.mp3"));
  // Then energy 4 (never 3 twice), and 3 again.
  rig.magic().magicTick();
  rig.magic().magicTick();
  EXPECT_EQ(rig.magic().added(), QStringList({"Hora", "Alunelul", "Ersko Kolo"}));
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Alunelul", "Ersko Kolo"}));
  // An empty queue while Hora plays: the next dance waits for it, and Hora
  // is not started over.
  rig.session.queue().clear();
  rig.magic().magicTick();
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Setnja"}));
  EXPECT_EQ(rig.session.sequencer().nowPlaying(), "Hora");
  EXPECT_EQ(rig.player.calls.count("play"), 1);
}

TEST(MagicProgrammer, TenQueuedRowsOrAQueueReachingTheEndTimeAddNothing) {
  MagicRig rig;
  rig.countClub();
  rig.runFor(30);
  QList<QueueEntry> ten;
  // Ten queued rows are enough: a tick adds nothing, slows to 2000 ms, and clears the indicator to
  // -1.
  for (int i = 0; i < 10; ++i) ten << QueueEntry{"STOP", 1};
  rig.session.queue().fill(ten, ProgramQueue::Fill::Append);
  rig.magic().magicTick();
  EXPECT_TRUE(rig.magic().added().isEmpty());
  EXPECT_EQ(rig.magic().timer().interval(), 2000);
  EXPECT_EQ(rig.magic().indicatorColor(), -1);

  // Six dances of five minutes fill the half hour.
  rig.session.queue().clear();
  // Six five-minute rows reach the half-hour end, so a tick again adds nothing. Back to one row,
  // the ticks run at 100 ms and one dance is added.
  rig.session.queue().fill({{"Hora", 1}, {"Alunelul", 1}, {"Setnja", 1}, {"Misirlou", 1},
                            {"Hambo", 1}, {"Polka", 1}},
                           ProgramQueue::Fill::Append);
  rig.magic().magicTick();
  EXPECT_TRUE(rig.magic().added().isEmpty());
  EXPECT_EQ(rig.magic().timer().interval(), 2000);
  // Down to one row, the ticks come fast again.
  rig.session.queue().fill({{"Setnja", 1}}, ProgramQueue::Fill::Replace);
  rig.magic().magicTick();
  EXPECT_EQ(rig.magic().timer().interval(), 100);
  EXPECT_EQ(rig.magic().added().size(), 1);
}

TEST(MagicProgrammer, EnergyNeverRepeatsAndATypeSwitchedOffIsNeverQueued) {
  MagicRig rig;
  rig.countClub();
  // A fixed seed makes the draws repeatable. The scripted No lets Run go ahead if the low-quantity
  // question is asked.
  std::mt19937 engine(18);
  rig.magic().setRandom([&] { return std::uniform_real_distribution<double>(0, 1)(engine); });
  rig.magic().open();
  rig.magic().setObscurity(1);
  rig.magic().setSlider(2, 0);  // no circles tonight
  rig.magic().setEndTime(8, "15");
  rig.dialogs.script({false});
  rig.magic().runPressed();
  ASSERT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
  int last = 0;
  // Capped at 400 ticks. Emptying the queue after each tick leaves room and time for the next
  // dance, and each tick's energy must differ from the last one's.
  for (int tick = 0; tick < 400 && rig.magic().state() == MagicProgrammer::State::Running; ++tick) {
    rig.magic().magicTick();
    if (rig.magic().indicatorColor() == -1) break;  // nothing left to draw for
    ASSERT_NE(rig.magic().lastEnergy(), last) << tick;
    last = rig.magic().lastEnergy();
    rig.session.queue().clear();  // room, and time, for every dance
  }
  const QStringList added = rig.magic().added();
  EXPECT_FALSE(added.contains("Misirlou"));
  EXPECT_FALSE(added.contains("Kalamatianos"));
  // The eight club dances without the two circles leave six. Once all six are queued the
  // programmer stops and posts a notice.
  EXPECT_EQ(added.size(), 6);
  // With every other dance queued once, the run ends with a word.
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Stopped);
  EXPECT_FALSE(rig.magic().timer().isActive());
  EXPECT_TRUE(rig.session.notices().text().startsWith("The Magic Programmer has queued every dance"));
}

TEST(MagicProgrammer, EntriesThatNameNoDanceOrUnknownValuesBlockNothing) {
  // The count's first two entries are GHOST DANCE, which is no dance, and Odd One, whose type 9
  // has no slider. Both are marked used in the four-entry pool. Hora's zero energy and complexity
  // still match the first target.
  MagicRig rig({{"Hora", 1, 0, 0, 700}, {"Alunelul", 1, 4, 2, 700}, {"Odd One", 9, 3, 2, 700}});
  rig.writeCount({"9    GHOST DANCE", "8    ODD ONE", "7    HORA", "6    ALUNELUL"});
  rig.runFor(20);
  ASSERT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
  const auto& pool = rig.magic().pool();
  ASSERT_EQ(pool.size(), 4u);
  EXPECT_TRUE(pool[0].used);  // no such dance
  EXPECT_TRUE(pool[1].used);  // a dance of no type the window knows
  EXPECT_EQ(pool[2].dance, "Hora");
  // The first target (energy 3, complexity 2) finds Hora, whose energy and
  // complexity are unknown; the next (energy 4) Alunelul.
  rig.magic().magicTick();
  rig.magic().magicTick();
  EXPECT_EQ(rig.magic().added(), QStringList({"Hora", "Alunelul"}));
}

TEST(MagicProgrammer, ADancePlayedThisEveningIsNotQueuedAgain) {
  MagicRig rig({{"Hora", 1, 0, 0, 700}, {"Alunelul", 1, 0, 0, 700}, {"Setnja", 1, 0, 0, 700}});
  rig.writeCount({"9    HORA", "8    ALUNELUL", "7    SETNJA"});
  // A dance played before Run is marked used when the pool is built. One started during the run is
  // skipped at the tick, and it keeps playing.
  rig.play("Hora");  // before the run: out of the pool
  rig.runFor(20);
  ASSERT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
  EXPECT_TRUE(rig.magic().pool()[0].used);
  rig.play("Alunelul");  // during the run: passed over
  rig.magic().magicTick();
  EXPECT_EQ(rig.magic().added(), QStringList({"Setnja"}));
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Setnja"}));
  EXPECT_EQ(rig.session.sequencer().nowPlaying(), "Alunelul");  // not started over
}

TEST(MagicProgrammer, StopThenContinueRunsOnToAnEndTimeTakenAnew) {
  MagicRig rig;
  rig.countClub();
  rig.runFor(30);
  rig.magic().magicTick();
  // Stop leaves the run Stopped: Run reads "&Continue", Stop is disabled and the settings are
  // editable again. The timer is off and the indicator is -1, and a stale tick adds nothing.
  rig.magic().stopPressed();
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Stopped);
  EXPECT_EQ(rig.magic().runCaption(), "&Continue");
  EXPECT_FALSE(rig.magic().stopEnabled());
  EXPECT_TRUE(rig.magic().settingsEnabled());
  EXPECT_FALSE(rig.magic().timer().isActive());
  EXPECT_EQ(rig.magic().indicatorColor(), -1);
  rig.magic().magicTick();  // a tick left over does nothing
  EXPECT_EQ(rig.magic().added().size(), 1);

  // Ten minutes later, Continue with 8:35 takes a new end of 20:35:12, keeping the clock's
  // seconds.
  rig.clock = rig.clock.addSecs(600);
  rig.magic().setEndTime(8, "35");
  rig.magic().runPressed();
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Running);
  EXPECT_EQ(rig.magic().endTime(), QDateTime(QDate(2025, 7, 29), QTime(20, 35, 12)));
  rig.magic().magicTick();
  EXPECT_EQ(rig.magic().added().size(), 2);
}

TEST(MagicProgrammer, AChangeOfDatabaseOrANewCountResetsTheWindow) {
  MagicRig rig;
  rig.countClub();
  rig.dir.write("dance_data_isr.txt", fileOf(linesWithMusic(rig.dir, {"Erev Ba"})));
  rig.session.settings().databaseNicknames = {"Folk", "Israeli"};
  rig.runFor(30);
  ASSERT_TRUE(rig.magic().timer().isActive());
  // Opening another database returns the programmer to Idle, stops its timer and empties its pool.
  rig.session.selection().changeDatabase();
  rig.session.selection().openDatabase(DatabaseId::Israeli);
  EXPECT_EQ(rig.magic().state(), MagicProgrammer::State::Idle);
  EXPECT_FALSE(rig.magic().timer().isActive());
  EXPECT_TRUE(rig.magic().pool().empty());

  // A count saved while the window waits is read at once.
  rig.writeCount({"40    A", "30    B"});
  rig.magic().open();
  EXPECT_EQ(rig.magic().obscurityMin(), 40);
  FrequencyCount& count = rig.history().frequencyCount();
  QDir().mkpath(rig.dir.file("played_today_isr"));
  rig.dir.write("played_today_isr/Tuesday_2025_07_22.txt", "Erev Ba\r\nMa Navu\r\n");
  ASSERT_TRUE(count.open());
  ASSERT_TRUE(count.go());
  // Saving a new count in which each dance appears once lowers the minimum to 1, with no need to
  // reopen.
  ASSERT_TRUE(count.save());
  EXPECT_EQ(rig.magic().obscurityMin(), 1);
}
