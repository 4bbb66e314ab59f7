#pragma once

#include <algorithm>
#include <cstdlib>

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

// Turns a wheel's angle deltas (120 to a notch; touchpads and
// high-resolution wheels send smaller steps) into whole notches, keeping
// the remainder for the next event. A change of direction drops it.
class WheelNotches {
 public:
  static constexpr int kNotch = 120;

  // Calls step(+1) for each whole notch towards the user (scrolling down,
  // a negative delta) and step(-1) for each one away from the user.
  template <typename Step>
  void add(int angleDelta, Step&& step) {
    if ((angleDelta > 0 && m_rest < 0) || (angleDelta < 0 && m_rest > 0)) m_rest = 0;
    m_rest += angleDelta;
    const int notches = m_rest / kNotch;
    m_rest -= notches * kNotch;
    for (int n = 0; n < std::abs(notches); ++n) step(notches > 0 ? -1 : 1);
  }

 private:
  int m_rest = 0;
};

}  // namespace kestra
