#include "optics/lens_for_density.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "optics/failure.hpp"
#include "optics/narrowing.hpp"
#include "optics/pixel_density.hpp"
#include "optics/units.hpp"

namespace optics {

namespace {

// The closed form is off by a few units in the last place after the roundings
// of the chain; a handful of steps settles it.
constexpr int maxSteps = 64;

}  // namespace

float focalLengthForDensityMm(float horizontalPixels, float sensorWidthMm, float distanceMm,
                              float pixelsPerMetre) {
  const auto reaches = [&](float lensMm) {
    return pixelsPerMetreAt(horizontalPixels, sensorWidthMm, lensMm, distanceMm) >= pixelsPerMetre;
  };
  float lensMm = narrowToFiniteFloat(double{pixelsPerMetre} * distanceMm * sensorWidthMm /
                                     (millimetresPerMetre * horizontalPixels));

  // The density grows with the focal length, so step to the first one that
  // reaches it.
  for (int step = 0; !reaches(lensMm); ++step) {
    if (step == maxSteps) throw ArithmeticFailure("no focal length gives this density");
    lensMm = std::nextafter(lensMm, std::numeric_limits<float>::infinity());
  }
  for (int step = 0; step < maxSteps; ++step) {
    const float shorter = std::nextafter(lensMm, 0.0f);
    if (shorter <= 0 || !reaches(shorter)) break;
    lensMm = shorter;
  }
  return lensMm;
}

const float* shortestLensReaching(std::span<const float> seriesMm, float horizontalPixels,
                                  float sensorWidthMm, float distanceMm, float pixelsPerMetre) {
  for (const float& lensMm : seriesMm) {
    if (pixelsPerMetreAt(horizontalPixels, sensorWidthMm, lensMm, distanceMm) >= pixelsPerMetre)
      return &lensMm;
  }
  return nullptr;
}

VarifocalReach varifocalReach(float shortestMm, float longestMm, float neededMm, float horizontalPixels,
                              float sensorWidthMm, float distanceMm) {
  const float longestPixelsPerMetre =
      pixelsPerMetreAt(horizontalPixels, sensorWidthMm, longestMm, distanceMm);
  if (neededMm > longestMm) return {false, 0, longestPixelsPerMetre};
  return {true, std::max(neededMm, shortestMm), longestPixelsPerMetre};
}

}  // namespace optics
