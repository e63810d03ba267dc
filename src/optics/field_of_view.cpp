#include "optics/field_of_view.hpp"

#include "optics/narrowing.hpp"

namespace optics {
namespace {

// One side of the field in millimetres: the distance times the sensor side,
// over the lens.
float fieldSizeMm(float distanceMm, float sensorMm, float lensMm) {
  return narrowToFiniteFloat(double{distanceMm} * sensorMm / lensMm);
}

}  // namespace

FieldOfView fieldOfView(float sensorWidthMm, float sensorHeightMm, float distanceMm, float lensMm,
                        UnitsMode units) {
  const float widthMm = fieldSizeMm(distanceMm, sensorWidthMm, lensMm);
  const float heightMm = fieldSizeMm(distanceMm, sensorHeightMm, lensMm);
  return {widthMm, heightMm, millimetresToLength(widthMm, units), millimetresToLength(heightMm, units)};
}

}  // namespace optics
