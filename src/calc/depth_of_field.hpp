#pragma once

#include "calc/units.hpp"

namespace calc {

// The range in focus around a focus distance, the limits in feet or metres.
// A negative far limit means the range reaches infinity.
struct DepthOfField {
  float hyperfocalMm;
  float nearLimit;
  float farLimit;
};

DepthOfField depthOfField(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                          UnitsMode units);

}  // namespace calc
