#pragma once

#include <span>

namespace optics {

// The shortest float focal length that gives at least a density at a
// distance in millimetres; any shorter one gives less.
float focalLengthForDensityMm(float horizontalPixels, float sensorWidthMm, float distanceMm,
                              float pixelsPerMetre);

// The first lens of an ascending series that gives at least the density, or
// nullptr when none does.
const float* shortestLensReaching(std::span<const float> seriesMm, float horizontalPixels,
                                  float sensorWidthMm, float distanceMm, float pixelsPerMetre);

// Whether a varifocal lens reaches a focal length, the setting that does
// (its shortest when that is long enough already), and what its longest
// setting gives.
struct VarifocalReach {
  bool reaches;
  float settingMm;  // 0 when it does not reach
  float longestPixelsPerMetre;
};

VarifocalReach varifocalReach(float shortestMm, float longestMm, float neededMm, float horizontalPixels,
                              float sensorWidthMm, float distanceMm);

}  // namespace optics
