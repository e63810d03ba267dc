/*
 * Computes the hyperfocal distance first, then both focus limits from its narrowed value, so they
 * agree with the figure returned.
 */
#include "optics/depth_of_field.hpp"

#include "optics/narrowing.hpp"

namespace optics {

DepthOfField depthOfField(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                          UnitsMode units) {
  const double lens = lensMm;
  const double distance = distanceMm;
  const float hyperfocalMm = narrowToFiniteFloat(lens * lens / (double{fStop} * circleOfConfusionMm));
  const double hyperfocal = hyperfocalMm;
  const float nearMm = narrowToFiniteFloat((lens + hyperfocal) * distance / (distance + hyperfocal));
  // Focusing beyond the hyperfocal distance turns the divisor negative: with an 8 mm lens and 1600
  // mm hyperfocal, 2000 mm gives -7960.
  const float farMm = narrowToFiniteFloat((hyperfocal - lens) * distance / (hyperfocal - distance));
  return {hyperfocalMm, millimetresToLength(nearMm, units), millimetresToLength(farMm, units)};
}

}  // namespace optics
