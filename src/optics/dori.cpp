/*
 * Solves for the distance in double, then lets lastFloatHolding step over neighbouring floats with
 * the density formula itself as the test, so rounding cannot leave the answer on the wrong side of
 * the figure.
 */
#include "optics/dori.hpp"

#include <limits>

#include "optics/edge_search.hpp"
#include "optics/narrowing.hpp"
#include "optics/pixel_density.hpp"

namespace optics {

float farthestDistanceFor(float horizontalPixels, float sensorWidthMm, float lensMm, float pixelsPerMetre,
                          UnitsMode units) {
  const auto holds = [&](float distance) {
    return pixelsPerMetreAt(horizontalPixels, sensorWidthMm, lensMm, lengthToMillimetres(distance, units)) >=
           pixelsPerMetre;
  };
  // 1920 pixels, a 6.4 mm sensor, an 8 mm lens and 125 pixels per metre give 19200 mm.
  const double farthestMm =
      millimetresPerMetre * horizontalPixels * lensMm / (double{sensorWidthMm} * pixelsPerMetre);
  const double perUnit = units == UnitsMode::Imperial ? millimetresPerFoot : millimetresPerMetre;
  // The density falls as the distance grows.
  return lastFloatHolding(narrowToFiniteFloat(farthestMm / perUnit), std::numeric_limits<float>::infinity(),
                          holds, "no distance holds this density");
}

}  // namespace optics
