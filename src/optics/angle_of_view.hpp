/*
 * Declares the angles a lens sees across a sensor's width, height and diagonal.
 */
#pragma once

namespace optics {

struct AnglesOfView {
  float horizontalDeg;
  float verticalDeg;
  float diagonalDeg;
};

AnglesOfView anglesOfView(float sensorWidthMm, float sensorHeightMm, float sensorDiagonalMm, float lensMm);

}  // namespace optics
