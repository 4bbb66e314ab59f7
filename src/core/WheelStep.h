#pragma once

#include <algorithm>

namespace kestra {

// One mouse-wheel notch on a list's scroll position (upDown +1 down, -1
// up): `step` entries at a time, but a single one when the move would end
// within `nearEnd` of the maximum going down or below `nearStart` going up,
// so the ends of a list are reached gently. The result stays in range.
inline int wheelStep(int value, int upDown, int step, int minimum, int maximum, int nearEnd = 6,
                     int nearStart = 7) {
  const int target = value + upDown * step;
  if ((upDown > 0 && target > maximum - nearEnd) || (upDown < 0 && target < nearStart)) step = 1;
  return std::clamp(value + upDown * step, minimum, std::max(minimum, maximum));
}

}  // namespace kestra
