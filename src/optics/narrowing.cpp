#include "optics/narrowing.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "optics/failure.hpp"

namespace optics {

float narrowToFiniteFloat(double value) {
  // Half a unit beyond the largest float rounds to infinity.
  constexpr double floatLimit = 0x1.ffffffp+127;
  if (!(std::fabs(value) < floatLimit))
    throw ArithmeticFailure("beyond the 32-bit range, or a division by zero");
  return static_cast<float>(value);
}

double typedDecimalByPrintf(float x) {
  std::array<char, 32> text{};
  for (int digits = 1; digits <= 9; ++digits) {
    // 32 bytes hold any float in this form, so the text is never cut.
    (void)std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(x));
    if (std::strtof(text.data(), nullptr) == x) break;
  }
  // to_chars writes the fixed form where it is as short: a whole number is
  // then exact, not rounded to the fewest digits.
  if (x == std::trunc(x)) {
    std::array<char, 64> fixed{};
    (void)std::snprintf(fixed.data(), fixed.size(), "%.0f", static_cast<double>(x));  // 40 bytes at most
    if (std::strlen(fixed.data()) <= std::strlen(text.data())) return x;
  }
  return std::strtod(text.data(), nullptr);
}

double typedDecimal(float x) {
#if defined(__cpp_lib_to_chars)
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, x);
  double value = 0;
  std::from_chars(text, written.ptr, value);
  return value;
#else
  return typedDecimalByPrintf(x);
#endif
}

}  // namespace optics
