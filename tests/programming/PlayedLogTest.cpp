#include <gtest/gtest.h>

#include "programming/PlayedLog.h"
#include "programming/PlayedLogView.h"

using namespace kestra;

TEST(PlayedLog, TheAppendRuleSkipsRepeatsBlanksMessagesAndDeletionMarks) {
  PlayedLog log;
  log.storeDirect("Programmer: Ann");
  for (const char* t : {"Hora", "Hora", "", "SHOW:Break", "Kolo", "Circle     .", "Hora"}) log.append(t);
  EXPECT_EQ(log.entries(), QStringList({"Programmer: Ann", "Hora", "Kolo", "Hora"}));
}

TEST(PlayedLogView, EditingRemovesEmptiedEntriesAndInsertsOnEnter) {
  PlayedLog log;
  for (int i = 0; i < 12; ++i) log.append(QString("Dance %1").arg(i));
  PlayedLogView view(log);
  view.followEnd();
  EXPECT_TRUE(view.scrollBarShown());
  EXPECT_EQ(view.offset(), 2);
  // Box 3 shows slot 5: erasing its text removes it and moves the focus up.
  auto focus = view.keyReleased(3, PlayedLogView::Key::Backspace, "", 0);
  EXPECT_EQ(log.count(), 11);
  EXPECT_EQ(log.entry(5), "Dance 6");
  EXPECT_EQ(focus.box, 2);
  // Enter in box 0 adds an empty slot after it.
  focus = view.keyReleased(0, PlayedLogView::Key::Enter, log.entry(view.offset()), 0);
  EXPECT_EQ(log.count(), 12);
  EXPECT_EQ(log.entry(view.offset() + 1), "");
  EXPECT_EQ(focus.box, 1);
  // Typing stores the text.
  view.keyReleased(1, PlayedLogView::Key::Other, "Mayim", 5);
  EXPECT_EQ(log.entry(view.offset() + 1), "Mayim");
  // Up from box 0 scrolls up.
  const int before = view.offset();
  view.keyReleased(0, PlayedLogView::Key::Up, "x", 0);
  EXPECT_EQ(view.offset(), before - 1);
}
