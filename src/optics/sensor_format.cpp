/*
 * Builds a SensorFormat from a table row, a 1/N inch name or a plain width and height. Known sides
 * give the diagonal; a known diagonal is split into sides by ofDiagonal, which withAspect uses
 * again to reshape a finished format.
 */
#include "optics/sensor_format.hpp"

#include <cmath>

#include "optics/narrowing.hpp"

namespace optics {

namespace {

float diagonalOf(float widthMm, float heightMm) {
  return narrowToFiniteFloat(std::hypot(double{widthMm}, double{heightMm}));
}

// The aspect's own diagonal scales the sides: 4:3 has 5, so a 10 mm diagonal gives 8 by 6.
SensorFormat ofDiagonal(float diagonalMm, float aspectWidth, float aspectHeight) {
  const double ratio = std::hypot(double{aspectWidth}, double{aspectHeight});
  return {narrowToFiniteFloat(diagonalMm * (aspectWidth / ratio)),
          narrowToFiniteFloat(diagonalMm * (aspectHeight / ratio)), diagonalMm, nullptr, false};
}

}  // namespace

float opticalFormatDiagonalMm(float denominator) {
  // The fraction 1/N is below 1/2 inch exactly when N is above 2.
  const double mmPerInch = denominator > 2 ? smallFormatMmPerInch : largeFormatMmPerInch;
  return narrowToFiniteFloat(mmPerInch / denominator);
}

SensorFormat classicSensor(const ImageFormat& format) {
  // The result points at the caller's row, which must outlive it.
  return {format.sensorWidthMm, format.sensorHeightMm,
          diagonalOf(format.sensorWidthMm, format.sensorHeightMm), &format, false};
}

SensorFormat opticalFormatSensor(float denominator) {
  return ofDiagonal(opticalFormatDiagonalMm(denominator), defaultAspectWidth, defaultAspectHeight);
}

SensorFormat sensorOfSize(float widthMm, float heightMm) {
  return {widthMm, heightMm, diagonalOf(widthMm, heightMm), nullptr, false};
}

SensorFormat withAspect(const SensorFormat& format, float aspectWidth, float aspectHeight) {
  SensorFormat changed = ofDiagonal(format.diagonalMm, aspectWidth, aspectHeight);
  // ofDiagonal leaves the row empty, so it is carried over here.
  changed.classic = format.classic;
  changed.aspectChanged = true;
  return changed;
}

}  // namespace optics
