#include "optics/narrowing.hpp"

#include <charconv>
#include <cmath>

#include "optics/failure.hpp"

namespace optics {

float narrowToFiniteFloat(double value) {
  // Half a unit beyond the largest float rounds to infinity.
  constexpr double floatLimit = 0x1.ffffffp+127;
  if (!(std::fabs(value) < floatLimit))
    throw ArithmeticFailure("beyond the 32-bit range, or a division by zero");
  return static_cast<float>(value);
}

double typedDecimal(float x) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, x);
  double value = 0;
  std::from_chars(text, written.ptr, value);
  return value;
}

}  // namespace optics
