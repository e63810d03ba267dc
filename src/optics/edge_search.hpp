#pragma once

#include <cmath>
#include <limits>

#include "optics/failure.hpp"

namespace optics {

// The last float at which a test that changes once still holds, searched
// from a closed form. The closed form is off by a few units in the last place
// after the roundings of the formulas it stands for, so a handful of steps
// settles it: back, away from `beyond`, until the test holds, then on towards
// `beyond` while the next float still holds. Raises ArithmeticFailure with
// `failure` when no float near the closed form holds.
template <typename Test>
float lastFloatHolding(float closedForm, float beyond, Test holds, const char* failure) {
  constexpr int maxSteps = 64;
  constexpr float infinity = std::numeric_limits<float>::infinity();
  const float back = beyond > closedForm ? -infinity : infinity;
  float x = closedForm;
  for (int step = 0; !holds(x); ++step) {
    if (step == maxSteps || x <= 0) throw ArithmeticFailure(failure);
    x = std::nextafter(x, back);
  }
  for (int step = 0; step < maxSteps; ++step) {
    const float next = std::nextafter(x, beyond);
    if (!std::isfinite(next) || next <= 0 || !holds(next)) break;
    x = next;
  }
  return x;
}

}  // namespace optics
