/*
 * Tests NoticeBoard's visibility, compact busy mode and hide timer. showNotice and smallMsgBoxOn
 * show text; acknowledge and onNoticeTimer hide it and stop the timer. Only the timer path emits
 * timedOut.
 */
#include <gtest/gtest.h>

#include "programming/NoticeBoard.h"

using kestra::NoticeBoard;

TEST(NoticeBoard, BusyNoteHasNoOkAndGoesAwayWhenSwitchedOff) {
  NoticeBoard board;
  board.smallMsgBoxOn("... Thinking ... thinking ...", false);
  EXPECT_TRUE(board.isVisible());
  EXPECT_TRUE(board.isCompact());
  EXPECT_TRUE(board.isBusy());
  board.smallMsgBoxOff();
  EXPECT_FALSE(board.isVisible());
  EXPECT_FALSE(board.isBusy());
}

TEST(NoticeBoard, TheTimerHidesTheNoticeAndAsksForTheSearchBox) {
  NoticeBoard board;
  int timedOut = 0;
  QObject::connect(&board, &NoticeBoard::timedOut, [&] { ++timedOut; });
  board.showNotice("Hora not contained in database.");
  board.startTimer();
  EXPECT_TRUE(board.timer().isActive());
  EXPECT_EQ(board.timer().interval(), 6000);
  // The argument is in seconds and replaces the 6000 ms default interval.
  board.startTimer(2);
  EXPECT_EQ(board.timer().interval(), 2000);
  // Called directly rather than waiting, so the test does not depend on the event loop.
  board.onNoticeTimer();
  EXPECT_FALSE(board.isVisible());
  EXPECT_FALSE(board.timer().isActive());
  EXPECT_EQ(timedOut, 1);
}

TEST(NoticeBoard, OkHidesAndStopsTheTimer) {
  NoticeBoard board;
  board.showNotice("x");
  board.startTimer(12);
  board.acknowledge();
  EXPECT_FALSE(board.isVisible());
  EXPECT_FALSE(board.timer().isActive());
}
