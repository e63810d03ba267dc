#include "optics/field_of_view.hpp"

#include "optics/narrowing.hpp"

namespace optics {

FieldOfView fieldOfView(float sensorWidthMm, float sensorHeightMm, float distanceMm, float lensMm,
                        UnitsMode units) {
  const float widthMm = narrowToFiniteFloat(double{distanceMm} * sensorWidthMm / lensMm);
  const float heightMm = narrowToFiniteFloat(double{distanceMm} * sensorHeightMm / lensMm);
  return {widthMm, heightMm, millimetresToLength(widthMm, units), millimetresToLength(heightMm, units)};
}

}  // namespace optics
