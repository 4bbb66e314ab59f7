/*
 * Checks that the main window's layout stays put. For each case a fresh window of 1366 × 740 holds
 * 30 dances, plus an optional one with a long name; the window is brought to a starting state, and
 * the watched widgets' rectangles are recorded in main-window coordinates. One action then
 * follows, and every rectangle must match the recording. Event processing through settle runs
 * between the steps so that pending layout work is done before any measurement.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "playback/ui/NowPlayingPanel.h"
#include "playback/ui/ProgressBar.h"
#include "programming/ui/HolderPanel.h"
#include "programming/ui/PlayedEarlierPanel.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/ProgrammingPanels.h"
#include "programming/ui/QueueRowsWidget.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "selector/ui/TabularViewWidget.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Long enough to test whether a name that needs a lot of room pushes other widgets aside.
const QString kLongName = QStringLiteral("Chetvorno Horo from the Shop Region (slow and fast)");

// 30 dances of three types, and one with a long name when asked; the main
// window shown at a laptop's size.
struct Fixture : ShellRig {
  explicit Fixture(bool withLongName) {
    QStringList lines;
    for (int i = 0; i < 30; ++i) {
      // arg with width 2 and fill '0' gives "Dance 00" to "Dance 29", so the names sort in number
      // order.
      DanceRecord d = dance(QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0')), QString(), dir.path());
      // Types cycle 1, 2, 3: i = 0 gives type 1, i = 1 type 2, i = 2 type 3.
      d.danceType = static_cast<std::uint8_t>(1 + i % 3);
      dir.write(d.fileName, "music");  // there, so that the dances play
      lines << lineOf(d);
    }
    if (withLongName) {  // type 1, first in the list
      lines << lineOf(dance(kLongName, QString(), dir.path()));
      dir.write(kLongName + QStringLiteral(".mp3"), "music");
    }
    openWith(lines);
    showMain();
    main().resize(1366, 740);
    settle();
  }
  static void settle() {
    // Runs several passes, so events posted while earlier ones were handled are also dealt with
    // before measuring.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  template <typename T>
  T* find(const char* name) {
    // Looks widgets up by objectName; a missing name gives a null pointer.
    return main().findChild<T*>(QString::fromLatin1(name));
  }
  NowPlayingPanel* nowPlaying() { return find<NowPlayingPanel>("NowPlayingPanel"); }
  // Maps to main-window coordinates, so a widget whose parent moved counts as moved even if its
  // local position did not change.
  QRect where(QWidget* w) { return QRect(w->mapTo(&main(), QPoint(0, 0)), w->size()); }
};

}  // namespace

TEST(MainWindowLayout, NothingMovesUnderTheUsersHand) {
  struct Case {
    const char* what;
    bool longName;
    // A case's before step runs ahead of the first measurement, so act is the only change between
    // the two.
    std::function<void(Fixture&)> before;  // brings the window to the state compared against
    std::function<void(Fixture&)> act;
    std::function<QList<QWidget*>(Fixture&)> watched;
  };
  const Case cases[] = {
      {"Stopped shows and goes", false,
       [](Fixture& f) {
         f.session.queue().append("Dance 01", 1);
         f.session.queue().append("Dance 02", 1);
         f.session.sequencer().playPressed();
       },
       [](Fixture& f) { f.session.sequencer().stopPressed(true); },
       [](Fixture& f) {
         NowPlayingPanel* p = f.nowPlaying();
         return QList<QWidget*>{p->playButton(), p->stopButton(), p->progressBar(), p->pauseBox()};
       }},
      {"fewer than 23 dances found", true,
       [](Fixture&) {},
       [](Fixture& f) {
         // Filtering by type leaves fewer rows than the 23 shown, as the case name says, and the
         // empty rows must hold their places.
         QTest::mouseClick(f.shell.selectorPanel().filters()->typeButton(2), Qt::LeftButton);
       },
       [](Fixture& f) {
         QList<QWidget*> rows;
         // All 23 name labels and the last row's action box are watched.
         for (int r = 0; r < 23; ++r) rows << f.shell.selectorPanel().rows()->nameLabel(r);
         rows << f.shell.selectorPanel().rows()->actionBox(22);
         return rows;
       }},
      {"a Program row clicked shows the trash can", false,
       [](Fixture& f) {
         for (int i = 0; i < 5; ++i) f.session.queue().append(QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0')), 1);
       },
       [](Fixture& f) {
         QueueRowsWidget* rows = f.shell.programming().program()->rows();
         // Clicks the centre of the third row in both Program and Holder, which brings up the
         // trash can.
         QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(2).center());
         QueueRowsWidget* holder = f.shell.programming().holder()->rows();
         QTest::mouseClick(holder, Qt::LeftButton, {}, holder->rowRect(2).center());
       },
       [](Fixture& f) {
         return QList<QWidget*>{f.shell.programming().program()->rows(), f.shell.programming().holder()->rows()};
       }},
      {"the tabular view opened and closed", false,
       [](Fixture&) {},
       [](Fixture& f) {
         QTest::mouseClick(f.shell.selectorPanel().filters()->tabularButton(), Qt::LeftButton);
         // Lets the tabular view finish showing before it is closed again.
         Fixture::settle();
         QTest::mouseClick(f.shell.selectorPanel().tabularView()->normalViewButton(), Qt::LeftButton);
       },
       [](Fixture& f) {
         return QList<QWidget*>{f.shell.programming().program(), f.shell.programming().holder(),
                                &f.shell.selectorPanel()};
       }},
      {"a long name starts playing", true,
       [](Fixture&) {},
       [](Fixture& f) {
         f.session.queue().append(kLongName, 1);
         f.session.sequencer().playPressed();
       },
       [](Fixture& f) {
         return QList<QWidget*>{f.shell.programming().program()->rows(), f.shell.programming().holder()->rows(),
                                f.nowPlaying()->playButton(), f.shell.selectorPanel().rows()->nameLabel(0)};
       }},
      {"a notice comes up", false,
       [](Fixture&) {},
       [](Fixture& f) { f.session.notices().showNotice(QStringLiteral("FYI only: Reverb is on")); },
       [](Fixture& f) {
         // The sliders are found by object name; boxes 0 and 9 mark the first and tenth places of
         // the Played Earlier panel.
         return QList<QWidget*>{f.find<QSlider>("tempoSlider"), f.find<QSlider>("volumeSlider"),
                                f.shell.programming().playedEarlier()->box(0),
                                f.shell.programming().playedEarlier()->box(9)};
       }},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so no state carries over from the case before.
    Fixture f(c.longName);
    c.before(f);
    Fixture::settle();
    QList<QRect> before;
    for (QWidget* w : c.watched(f)) before << f.where(w);
    c.act(f);
    Fixture::settle();
    // watched is called again after the action and compared by index, so it must return the same
    // widgets in the same order both times.
    const QList<QWidget*> watched = c.watched(f);
    for (int i = 0; i < watched.size(); ++i)
      EXPECT_EQ(f.where(watched[i]), before[i]) << c.what << ", widget " << i;
  }
}
