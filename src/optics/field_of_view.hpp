#pragma once

#include "optics/units.hpp"

namespace optics {

// The area a lens sees at a distance: in millimetres as first stored, then in
// feet or metres.
struct FieldOfView {
  float widthMm;
  float heightMm;
  float width;
  float height;
};

// One side of the field in millimetres: the distance times the sensor side,
// over the lens.
float fieldSizeMm(float distanceMm, float sensorMm, float lensMm);

FieldOfView fieldOfView(float sensorWidthMm, float sensorHeightMm, float distanceMm, float lensMm,
                        UnitsMode units);

}  // namespace optics
