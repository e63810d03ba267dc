/*
 * Walks an ascending series to find the neighbours on either side of a focal length, then picks
 * the nearer. The overload taking a format key only supplies the series.
 */
#include "optics/lens_matching.hpp"

#include <cmath>
#include <optional>

#include "optics/failure.hpp"
#include "optics/image_format.hpp"
#include "optics/narrowing.hpp"

namespace optics {

float findStandardLens(std::span<const float> seriesMm, float focalLengthMm) {
  std::optional<float> lower;
  std::optional<float> upper;
  for (const float lensMm : seriesMm) {
    // An entry equal to the focal length is a lower neighbour.
    if (narrowToFiniteFloat(double{focalLengthMm} - lensMm) < 0) {
      upper = lensMm;
      break;
    }
    lower = lensMm;
  }
  // An upper neighbour is required even when an equal entry was found.
  if (!upper) throw DataError("no standard lens is longer than the focal length");
  // The focal length is below the whole series, so its first lens is the answer.
  if (!lower) return *upper;

  const float toLower = narrowToFiniteFloat(std::fabs(double{*lower} - focalLengthMm));
  const float toUpper = narrowToFiniteFloat(std::fabs(double{*upper} - focalLengthMm));
  // The strict comparison sends ties upwards: 7.25 mm between 6.5 and 8 gives 8.
  return toUpper > toLower ? *lower : *upper;
}

float findStandardLens(char formatKey, float focalLengthMm) {
  return findStandardLens(imageFormat(formatKey).standardLensesMm, focalLengthMm);
}

}  // namespace optics
