#include "optics/dori.hpp"

#include <cmath>
#include <limits>

#include "optics/failure.hpp"
#include "optics/narrowing.hpp"
#include "optics/pixel_density.hpp"

namespace optics {

namespace {

// The closed form is off by a few units in the last place after the roundings
// of the chain; a handful of steps settles it.
constexpr int maxSteps = 64;

}  // namespace

float farthestDistanceFor(float horizontalPixels, float sensorWidthMm, float lensMm, float pixelsPerMetre,
                          UnitsMode units) {
  const auto holds = [&](float distance) {
    return pixelsPerMetreAt(horizontalPixels, sensorWidthMm, lensMm, lengthToMillimetres(distance, units)) >=
           pixelsPerMetre;
  };
  const double farthestMm =
      millimetresPerMetre * horizontalPixels * lensMm / (double{sensorWidthMm} * pixelsPerMetre);
  const double perUnit = units == UnitsMode::Imperial ? millimetresPerFoot : millimetresPerMetre;
  float distance = narrowToFiniteFloat(farthestMm / perUnit);

  // The density falls as the distance grows, so step to the last distance
  // that holds.
  for (int step = 0; !holds(distance); ++step) {
    if (step == maxSteps || distance <= 0) throw ArithmeticFailure("no distance holds this density");
    distance = std::nextafter(distance, 0.0f);
  }
  for (int step = 0; step < maxSteps; ++step) {
    const float farther = std::nextafter(distance, std::numeric_limits<float>::infinity());
    if (!std::isfinite(farther) || !holds(farther)) break;
    distance = farther;
  }
  return distance;
}

}  // namespace optics
