#include "optics/narrowing.hpp"

#include <cmath>

#include "optics/failure.hpp"

namespace optics {

float narrowToFiniteFloat(double value) {
  // Half a unit beyond the largest float rounds to infinity.
  constexpr double floatLimit = 0x1.ffffffp+127;
  if (!(std::fabs(value) < floatLimit)) throw ArithmeticFailure("not a finite float");
  return static_cast<float>(value);
}

}  // namespace optics
