#pragma once

#include "optics/units.hpp"

namespace optics {

// The range in focus around a focus distance, the limits in feet or metres.
// A negative far limit means the range reaches infinity.
struct DepthOfField {
  float hyperfocalMm;
  float nearLimit;
  float farLimit;

  bool reachesInfinity() const { return farLimit < 0; }
};

// A focus distance equal to the hyperfocal distance, or an F-stop of 0,
// divides by zero and raises ArithmeticFailure.
DepthOfField depthOfField(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                          UnitsMode units);

}  // namespace optics
