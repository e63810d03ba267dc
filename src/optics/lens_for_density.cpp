/*
 * Answers which lens gives a wanted pixel density: an exact focal length, an entry of a series, or
 * a varifocal setting. The first two test candidates with pixelsPerMetreAt, so they agree on what
 * reaches the figure.
 */
#include "optics/lens_for_density.hpp"

#include <algorithm>

#include "optics/edge_search.hpp"
#include "optics/narrowing.hpp"
#include "optics/pixel_density.hpp"
#include "optics/units.hpp"

namespace optics {

float focalLengthForDensityMm(float horizontalPixels, float sensorWidthMm, float distanceMm,
                              float pixelsPerMetre) {
  const auto reaches = [&](float lensMm) {
    return pixelsPerMetreAt(horizontalPixels, sensorWidthMm, lensMm, distanceMm) >= pixelsPerMetre;
  };
  // The density formula solved for the lens; it only starts the search, since rounding can leave
  // it slightly short or long.
  const float closedForm = narrowToFiniteFloat(double{pixelsPerMetre} * distanceMm * sensorWidthMm /
                                               (millimetresPerMetre * horizontalPixels));
  // The density grows with the focal length: the last one that reaches it,
  // going shorter.
  return lastFloatHolding(closedForm, 0.0f, reaches, "no focal length gives this density");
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
  // A need below the zoom range is raised to its short end: 3 mm on a 4 to 10 mm lens gives 4 mm.
  return {true, std::max(neededMm, shortestMm), longestPixelsPerMetre};
}

}  // namespace optics
