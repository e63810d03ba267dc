#include "calc/stored.hpp"

#include <cmath>

#include "console/failure.hpp"

namespace calc {

float stored(double value) {
  // Half a unit beyond the largest float rounds to infinity.
  constexpr double floatLimit = 0x1.ffffffp+127;
  if (!(std::fabs(value) < floatLimit)) throw console::ArithmeticFailure("result is not a finite float");
  return static_cast<float>(value);
}

}  // namespace calc
