#pragma once

namespace optics {

// The angle a lens sees across one size of the sensor, in degrees:
// 2 atan(size / 2f).
float angleOfViewDeg(float sizeMm, float lensMm);

struct AnglesOfView {
  float horizontalDeg;
  float verticalDeg;
  float diagonalDeg;
};

AnglesOfView anglesOfView(float sensorWidthMm, float sensorHeightMm, float sensorDiagonalMm, float lensMm);

}  // namespace optics
