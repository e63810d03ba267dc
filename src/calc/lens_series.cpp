/*
 * Picks the standard lens closest to a calculated focal length by walking one ascending series
 * until the two neighbours around that length are known.
 */
#include "calc/lens_series.hpp"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "calc/stored.hpp"
#include "console/failure.hpp"

namespace calc {

namespace {

std::span<const float> seriesOf(char formatKey) {
  for (const StandardLensSeries& series : standardLensSeries) {
    // The second comparison accepts the capital: for 'b' it works out as 'B'.
    if (formatKey == series.formatKey || formatKey == series.formatKey - 'a' + 'A') return series.lensesMm;
  }
  throw std::out_of_range("no lens series for this format key");
}

}  // namespace

float findStandardLens(char formatKey, float focalLengthMm) {
  std::optional<float> lower;
  std::optional<float> upper;
  for (const float lensMm : seriesOf(formatKey)) {
    // An entry equal to the focal length is a lower neighbour.
    if (stored(double{focalLengthMm} - lensMm) < 0) {
      upper = lensMm;
      break;
    }
    lower = lensMm;
  }
  if (!upper) throw console::DataError();
  // Below the shortest lens there is no lower neighbour, so the first lens is the answer.
  if (!lower) return *upper;

  const float toLower = stored(std::fabs(double{*lower} - focalLengthMm));
  const float toUpper = stored(std::fabs(double{*upper} - focalLengthMm));
  // For 'b' and 10 mm the distances are 1.5 to 8.5 and 2 to 12, giving 8.5; 7.25 mm lies 0.75 from
  // both 6.5 and 8, giving 8.
  return toUpper > toLower ? *lower : *upper;
}

}  // namespace calc
