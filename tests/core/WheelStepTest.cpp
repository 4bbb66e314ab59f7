#include <gtest/gtest.h>

#include "core/WheelStep.h"

using kestra::wheelStep;

TEST(WheelStep, FullStepsInTheMiddleSingleStepsNearTheEnds) {
  struct Case {
    int value, upDown, step, minimum, maximum, want;
  };
  const Case cases[] = {
      {-1, 1, 10, -1, 100, 9},    // Selector rows from the top
      {84, 1, 10, -1, 100, 94},   // ends at 94, 6 short of the end
      {85, 1, 10, -1, 100, 86},   // would end at 95, within 6: one step
      {100, 1, 10, -1, 100, 100}, // stays at the end
      {20, -1, 10, -1, 100, 10},
      {16, -1, 10, -1, 100, 15},  // would end at 6, below 7: one step
      {-1, -1, 10, -1, 100, -1},
      {0, 1, 5, 0, 230, 5},       // Holder rows
      {226, 1, 5, 0, 230, 227},
      {3, 1, 5, 0, 4, 4},         // a short list never passes its end
  };
  for (const Case& c : cases)
    EXPECT_EQ(wheelStep(c.value, c.upDown, c.step, c.minimum, c.maximum), c.want)
        << c.value << " " << c.upDown << " of " << c.maximum;
}
