/*
 * Widget tests for the three history windows, driven through the real main window with keys and
 * clicks. A fixture opens a club of six dances with music, gives the history and the sequencer one
 * clock they share, and offers helpers to write dated logs, read list items, play a dance and
 * press Ctrl shortcuts. The past-programs window is checked for its lists, order box, content
 * clicks, autoplay and quit. The frequency counter is checked for date typing, weekday filtering,
 * counting and saving, and the magic programmer for its defaults, a seeded run, stopping and its
 * toggle action.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "core/TextFile.h"
#include "history/History.h"
#include "history/ui/FrequencyCounterWindow.h"
#include "history/ui/HistoryWindows.h"
#include "history/ui/MagicProgrammerWindow.h"
#include "history/ui/PastProgramsWindow.h"
#include "selector/ui/SearchBox.h"
#include "selector/ui/SelectorPanel.h"
#include "support/MusicDances.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

const QStringList kClub = {"Alunelul", "Hora", "Kolo", "Mayim", "Syrtos", "Zemer Atik"};

// The real windows over a club of six dances, on Tuesday 29 July 2025 at
// 7:45 PM.
struct Fixture : ShellRig {
  // Both clocks read the fixture's clock field, so the tests control what "now" means for logs and
  // playback.
  Fixture() {
    openWith(linesWithMusic(dir, kClub));
    session.history().setClock([this] { return clock; });
    session.sequencer().setClock([this] { return clock; });
    showMain();
    // Dialogs raised while the shell opens are dropped, so lastText() and texts() see only the
    // test's own steps.
    dialogs.clear();
  }
  HistoryWindows& windows() { return shell.history(); }
  QString folder() const { return QDir(dir.path()).filePath("played_today_int"); }
  // Writes one log block with the given programmer, then sets its modification time. Opening in
  // Append mode changes no bytes and gives a handle on which setFileTime can work.
  void writeLog(const QString& file, const QStringList& dances, const QDateTime& modified,
                const QString& programmer = "Ann") {
    QDir().mkpath(folder());
    const QString path = QDir(folder()).filePath(file);
    textfile::writeLines(path, QStringList{"Program start time: 7:30:00 PM",
                                           "Program database: international",
                                           "Programmer: " + programmer} +
                                   dances + QStringList{"", "Program finish time: 10:05", ""});
    QFile f(path);
    f.open(QIODevice::Append);
    f.setFileTime(modified, QFileDevice::FileModificationTime);
  }
  static QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Queues the dance in white and presses Next, so it counts as played this session.
  void play(const QString& name) {
    session.queue().fill({QueueEntry{name, 0xFFFFFF}}, ProgramQueue::Fill::Append);
    session.sequencer().nextPressed();
  }
  void ctrl(Qt::Key key) { QTest::keyClick(&main(), key, Qt::ControlModifier); }

  QDateTime clock{QDate(2025, 7, 29), QTime(19, 45, 0)};
};

}  // namespace

// No log exists for today, Tuesday 29, so the newest Tuesday, the 22nd, is selected at row 2 and
// shown, and its Hora is marked because Hora was played this evening.
TEST(PastProgramsWindow, CtrlOListsTheLogsAndAClickQueuesADanceOfTheOneShown) {
  Fixture f;
  f.writeLog("Tuesday_2025_07_22.txt", {"Hora", "Kolo"}, QDateTime(QDate(2025, 7, 22), QTime(22, 0)),
             "Ben");
  f.writeLog("Tuesday_2025_07_15.txt", {"Mayim"}, QDateTime(QDate(2025, 7, 15), QTime(22, 0)));
  f.writeLog("Friday_2025_07_25.txt", {"Syrtos"}, QDateTime(QDate(2025, 7, 25), QTime(22, 0)));
  f.play("Hora");  // this evening: crossed out in the log
  PastProgramsWindow& w = f.windows().pastPrograms();
  ASSERT_FALSE(w.isVisible());
  f.ctrl(Qt::Key_O);
  ASSERT_TRUE(w.isVisible());

  // By name, the newest Tuesday shown; the dummy file only in this list.
  EXPECT_EQ(Fixture::items(w.alphabeticalList()),
            QStringList({"Friday_2025_07_25.txt", "Tuesday_2025_07_15.txt",
                         "Tuesday_2025_07_22.txt", "zzz-dummy-file.txt"}));
  EXPECT_EQ(w.alphabeticalList()->currentRow(), 2);
  EXPECT_EQ(w.windowTitle(), "Past Programs" + QString(16, ' ') + "Tuesday_2025_07_22");
  EXPECT_EQ(Fixture::items(w.contentList()),
            QStringList({"Program start time: 7:30:00 PM", "Program database: international",
                         "Programmer: Ben", "*** Hora", "Kolo", "", "Program finish time: 10:05", ""}));
  EXPECT_EQ(w.orderBox()->text(), "Now showing by alpha     (click to change to date)");

  // A click on the other list's line shows that log.
  QListWidget* alpha = w.alphabeticalList();
  QTest::mouseClick(alpha->viewport(), Qt::LeftButton, {},
                    alpha->visualItemRect(alpha->item(0)).center());
  EXPECT_EQ(w.contentList()->item(3)->text(), "Syrtos");

  // The date order, newest first, without the dummy file.
  QTest::mouseClick(w.orderBox(), Qt::LeftButton);
  EXPECT_EQ(w.orderBox()->text(), "Now showing by date       (click to change to alpha)");
  EXPECT_TRUE(w.byDateList()->isVisible());
  EXPECT_FALSE(alpha->isVisible());
  EXPECT_EQ(Fixture::items(w.byDateList()),
            QStringList({"Friday_2025_07_25.txt", "Tuesday_2025_07_22.txt", "Tuesday_2025_07_15.txt"}));
  // Nothing selected: View Selected says so.
  w.byDateList()->clearSelection();
  QTest::mouseClick(w.viewButton(), Qt::LeftButton);
  EXPECT_EQ(f.dialogs.lastText(), "That file no longer exists");
  QListWidget* byDate = w.byDateList();
  QTest::mouseClick(byDate->viewport(), Qt::LeftButton, {},
                    byDate->visualItemRect(byDate->item(2)).center());
  // The double-click on item 2, the 15th, views that log, as the title shows.
  QTest::mouseDClick(byDate->viewport(), Qt::LeftButton, {},
                     byDate->visualItemRect(byDate->item(2)).center());
  EXPECT_EQ(w.windowTitle(), "Past Programs" + QString(16, ' ') + "Tuesday_2025_07_15");
  // The pointer over a line shows that log's programmer.
  QTest::mouseMove(byDate->viewport(), byDate->visualItemRect(byDate->item(1)).center());
  // Hovering the 22nd's line shows Ben, that log's programmer, and makes it the current row.
  Q_EMIT byDate->itemEntered(byDate->item(1));  // offscreen moves send no hover
  EXPECT_EQ(w.programmerLabel()->text(), "Ben");
  EXPECT_EQ(byDate->currentRow(), 1);

  // A click on a content line queues its dance; other lines add nothing.
  QListWidget* content = w.contentList();
  QTest::mouseClick(content->viewport(), Qt::LeftButton, {},
                    content->visualItemRect(content->item(3)).center());
  QTest::mouseClick(content->viewport(), Qt::LeftButton, {},
                    content->visualItemRect(content->item(0)).center());
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Mayim"}));

  // Quit: the window goes and the keys go back to the search box.
  QTest::mouseClick(w.quitButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(f.session.history().pastPrograms().isOpen());
  // Either check passes, since focus may be reported only through QApplication when the window is
  // not active.
  EXPECT_TRUE(f.shell.selectorPanel().searchBox()->hasFocus() ||
              QApplication::focusWidget() == f.shell.selectorPanel().searchBox());
}

TEST(PastProgramsWindow, TheButtonBesidePlayedEarlierAutoPlaysALogOfFortyDances) {
  Fixture f;
  QStringList forty;
  // Forty dances cycling through the six, starting with Alunelul and then Hora.
  for (int i = 0; i < 40; ++i) forty << kClub[i % kClub.size()];
  f.writeLog("Tuesday_2025_07_22.txt", forty, QDateTime(QDate(2025, 7, 22), QTime(22, 0)));
  PastProgramsWindow& w = f.windows().pastPrograms();
  QTest::mouseClick(f.windows().viewPastButton(), Qt::LeftButton);
  ASSERT_TRUE(w.isVisible());
  // 46 lines: three header lines, forty dances, a blank line, the finish time and a final blank
  // line.
  ASSERT_EQ(w.contentList()->count(), 46);

  // No: the queue stays as it is.
  f.session.queue().fill({QueueEntry{"Kolo", 0xFFFFFF}}, ProgramQueue::Fill::Append);
  f.dialogs.script({false});
  QTest::mouseClick(w.autoPlayButton(), Qt::LeftButton);
  EXPECT_EQ(f.dialogs.lastText(),
            "Using Autoplay will over write any dances you currently have in the queue.  Do you "
            "want to continue?");
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Kolo"}));
  EXPECT_TRUE(w.isVisible());

  // Yes: the forty dances in place of the queue, the first playing.
  QTest::mouseClick(w.autoPlayButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(f.session.sequencer().nowPlaying(), "Alunelul");
  EXPECT_EQ(f.session.queue().visibleCount(), 29);
  EXPECT_EQ(f.session.queue().overflowCount(), 10);
  EXPECT_EQ(f.session.queue().row(0).text, "Hora");
}

// Four logs, one from 2024. The count uses only Tuesdays between the From and To dates and is
// saved to frequency_count.txt.
TEST(FrequencyCounterWindow, CtrlFCountsTheCheckedWeekdaysAndSavesTheCountNotTheLogShown) {
  Fixture f;
  f.writeLog("Tuesday_2025_07_22.txt", {"Hora", "Zemer Atik (wide)", "Hora"},
             QDateTime(QDate(2025, 7, 22), QTime(22, 0)));
  f.writeLog("Tuesday_2025_07_15.txt", {"ZEMER ATIK - 2", "Kolo"},
             QDateTime(QDate(2025, 7, 15), QTime(22, 0)));
  f.writeLog("Friday_2025_07_25.txt", {"Syrtos"}, QDateTime(QDate(2025, 7, 25), QTime(22, 0)));
  f.writeLog("Tuesday_2024_07_16.txt", {"Mayim"}, QDateTime(QDate(2024, 7, 16), QTime(22, 0)));
  FrequencyCounterWindow& w = f.windows().frequencyCounter();
  f.ctrl(Qt::Key_F);
  ASSERT_TRUE(w.isVisible());
  QApplication::setActiveWindow(&w);
  QStringList to, from;
  for (int i = 0; i < 6; ++i) {
    to << w.dateBox(true, i)->text();
    from << w.dateBox(false, i)->text();
  }
  // Each of the six To boxes holds one digit of today as yymmdd, 25 07 29; From starts empty.
  EXPECT_EQ(to.join(""), "250729");
  EXPECT_EQ(from.join(""), "");
  EXPECT_EQ(w.fileList()->count(), 4);

  // Typed: a letter empties its box, a digit moves on (from the sixth
  // "From:" box to the first "To:" box).
  w.dateBox(false, 0)->setFocus();
  QTest::keyClicks(w.dateBox(false, 0), "x");
  EXPECT_EQ(w.dateBox(false, 0)->text(), "");
  for (int i = 0; i < 6; ++i) QTest::keyClicks(w.dateBox(false, i), QString("250101").mid(i, 1));
  EXPECT_EQ(QApplication::focusWidget(), w.dateBox(true, 0));

  // Tuesdays only.
  QTest::mouseClick(w.weekdayBox(1), Qt::LeftButton, {}, QPoint(6, w.weekdayBox(1)->height() / 2));
  EXPECT_EQ(Fixture::items(w.fileList()),
            QStringList({"Tuesday_2024_07_16.txt", "Tuesday_2025_07_15.txt", "Tuesday_2025_07_22.txt"}));
  QTest::mouseClick(w.goButton(), Qt::LeftButton);
  // From 250101 excludes the 2024 log, leaving two files. A dance counts once per log, so Hora,
  // twice on the 22nd, counts 1. Both Zemer Atik variants count as ZEMER ATIK, giving 2, and the
  // three names listed match the total of 3.
  EXPECT_EQ(w.filesEvaluated()->text(), "2");
  EXPECT_EQ(w.totalDances()->text(), "3");
  EXPECT_EQ(w.textArea()->toPlainText(), "2    ZEMER ATIK\n1    HORA\n1    KOLO");

  // A log clicked in the list shows in the text area; Save still writes
  // the count.
  QListWidget* files = w.fileList();
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                    files->visualItemRect(files->item(2)).center());
  // The heading has thirteen spaces between the title and the file name.
  EXPECT_EQ(w.heading()->text(), "Past Programs" + QString(13, ' ') + "Tuesday_2025_07_22");
  EXPECT_TRUE(w.textArea()->toPlainText().contains("Zemer Atik (wide)"));
  QTest::mouseClick(w.saveButton(), Qt::LeftButton);
  // Save writes the count with CRLF endings and a final empty line, even though the text area now
  // shows a log.
  EXPECT_EQ(f.dir.read("frequency_count.txt"),
            "2    ZEMER ATIK\r\n1    HORA\r\n1    KOLO\r\n\r\n");

  QTest::mouseClick(w.exitButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

TEST(MagicProgrammerWindow, CtrlMOpensItRunQueuesDancesAndCtrlMAgainClosesIt) {
  Fixture f;
  // Type captions 1 to 8 are set for the international database so the type labels can be checked.
  for (int t = 1; t <= 8; ++t)
    f.session.settings().typeCaptions[static_cast<std::size_t>(
        Settings::typeSlot(DatabaseId::International, t))] = QString("Type %1").arg(t);
  QStringList counts;
  // Counts from 12 for ALUNELUL down to 7 for ZEMER ATIK, ending with an empty line.
  for (int i = 0; i < kClub.size(); ++i) counts << QString("%1    %2").arg(12 - i).arg(kClub[i].toUpper());
  textfile::writeLines(f.dir.file("frequency_count.txt"), counts << QString());
  // All six dances get the same type, energy and complexity, so each can enter the pool.
  for (const QString& name : kClub) {
    DanceRecord& r = f.session.database()[f.session.database().findDance(name)];
    r.danceType = 1;
    r.energy = 3;
    r.complexity = 1;
  }
  std::uint32_t seed = 7;
  f.session.history().magicProgrammer().setRandom([&seed] {
    // A fixed-seed linear congruential generator: the top 24 bits of the 32-bit state over 2^24
    // give a value in [0, 1), the same on every run.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24);
  });

  MagicProgrammerWindow& w = f.windows().magicProgrammer();
  QAction* action = f.windows().magicAction();
  f.ctrl(Qt::Key_M);
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(action->isChecked());
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  // Three hours ahead; the slider from the count's top tenth (entry 0: 12).
  EXPECT_EQ(w.hourBox()->value(), 10);
  EXPECT_EQ(w.minuteBox()->currentText(), "45");
  EXPECT_EQ(w.amPmBox()->currentText(), "PM");
  EXPECT_EQ(w.obscuritySlider()->maximum(), 12);
  EXPECT_EQ(w.obscurityValue()->text(), "6");
  EXPECT_EQ(w.typeLabel(3)->text(), "Type 3");
  EXPECT_EQ(w.runButton()->text(), "&Run");
  EXPECT_FALSE(w.stopButton()->isEnabled());

  // Every dance in the pool (18 minutes of music), a quarter of an hour
  // to fill.
  w.obscuritySlider()->setValue(1);
  EXPECT_EQ(w.obscurityValue()->text(), "1");
  w.hourBox()->setValue(8);
  w.minuteBox()->setCurrentText("00");
  QTest::mouseClick(w.runButton(), Qt::LeftButton);
  ASSERT_EQ(f.session.history().magicProgrammer().state(), MagicProgrammer::State::Running)
      << f.dialogs.texts().join("\n").toStdString();
  EXPECT_EQ(w.runButton()->text(), "Running");
  EXPECT_TRUE(w.stopButton()->isEnabled());
  EXPECT_FALSE(w.hourBox()->isEnabled());
  EXPECT_FALSE(w.obscuritySlider()->isEnabled());

  // Ticks: the first dance goes into the empty queue and plays.
  MagicProgrammer& magic = f.session.history().magicProgrammer();
  // Ticks until the first dance is added, at most 50; the queue is empty, so that dance plays at
  // once.
  for (int i = 0; i < 50 && magic.added().isEmpty(); ++i) magic.magicTick();
  ASSERT_FALSE(magic.added().isEmpty());
  EXPECT_EQ(f.session.sequencer().nowPlaying(), magic.added().first());
  EXPECT_NE(w.indicator()->palette().color(QPalette::Window), w.palette().color(QPalette::Window));

  // Stop halts the timer and re-enables the inputs, and Run becomes "&Continue".
  QTest::mouseClick(w.stopButton(), Qt::LeftButton);
  EXPECT_EQ(w.runButton()->text(), "&Continue");
  EXPECT_TRUE(w.runButton()->isEnabled());
  EXPECT_TRUE(w.hourBox()->isEnabled());
  EXPECT_FALSE(magic.timer().isActive());

  // "&Frequency Count" opens the counter.
  QTest::mouseClick(w.frequencyButton(), Qt::LeftButton);
  EXPECT_TRUE(f.windows().frequencyCounter().isVisible());

  // Ctrl+M again: the window goes, unchecked.
  f.ctrl(Qt::Key_M);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(action->isChecked());
  EXPECT_FALSE(magic.isOpen());
}
