#include "report/scale_bar.hpp"

#include <cmath>
#include <initializer_list>

namespace report {

double scaleBarLength(double longest) {
  const int exponent = static_cast<int>(std::floor(std::log10(longest)));
  for (const double mantissa : {5.0, 2.0, 1.0}) {
    // Dividing by an exact power of ten keeps 0.2 as the double nearest 0.2.
    const double bar =
        exponent >= 0 ? mantissa * std::pow(10.0, exponent) : mantissa / std::pow(10.0, -exponent);
    if (bar <= longest) return bar;
  }
  return std::pow(10.0, exponent);
}

}  // namespace report
