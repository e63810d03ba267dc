#pragma once

#include <span>

namespace optics {

// Shorter than this no lens frames anything sensible.
inline constexpr float shortestFocalLengthMm = 1;

// The focal length that frames an object: the sensor-to-object ratio first,
// then scaled by the distance.
float exactFocalLengthMm(float distanceMm, float sensorMm, float objectMm);

struct LensProposal {
  float exactFocalLengthMm;
  float lensMm;  // the standard lens proposed for it
};

// The exact focal length and the standard lens nearest to it. A focal length
// below 1 mm, or one no lens of the series exceeds, raises DataError.
LensProposal proposeLens(std::span<const float> seriesMm, float distanceMm, float sensorMm, float objectMm);

}  // namespace optics
