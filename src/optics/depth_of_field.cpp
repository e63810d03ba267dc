#include "optics/depth_of_field.hpp"

#include "optics/failure.hpp"
#include "optics/narrowing.hpp"

namespace optics {

DepthOfField depthOfField(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                          UnitsMode units) {
  const double lens = lensMm;
  const double distance = distanceMm;
  const float hyperfocalMm = narrowToFiniteFloat(lens * lens / (double{fStop} * circleOfConfusionMm));
  const double hyperfocal = hyperfocalMm;
  const float nearMm = narrowToFiniteFloat((lens + hyperfocal) * distance / (distance + hyperfocal));
  // The far limit divides by their difference; said plainly rather than as an infinity.
  if (hyperfocalMm == distanceMm) throw ArithmeticFailure("the focus distance is the hyperfocal distance");
  const float farMm = narrowToFiniteFloat((hyperfocal - lens) * distance / (hyperfocal - distance));
  return {hyperfocalMm, millimetresToLength(nearMm, units), millimetresToLength(farMm, units)};
}

}  // namespace optics
