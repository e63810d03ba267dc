#include "optics/angle_of_view.hpp"

#include <cmath>
#include <numbers>

#include "optics/narrowing.hpp"

namespace optics {
namespace {

// The angle a lens sees across one size of the sensor, in degrees:
// 2 atan(size / 2f).
float angleOfViewDeg(float sizeMm, float lensMm) {
  const double radians = 2 * std::atan(double{sizeMm} / (2 * double{lensMm}));
  return narrowToFiniteFloat(radians * (180 / std::numbers::pi));
}

}  // namespace

AnglesOfView anglesOfView(float sensorWidthMm, float sensorHeightMm, float sensorDiagonalMm, float lensMm) {
  return {angleOfViewDeg(sensorWidthMm, lensMm), angleOfViewDeg(sensorHeightMm, lensMm),
          angleOfViewDeg(sensorDiagonalMm, lensMm)};
}

}  // namespace optics
