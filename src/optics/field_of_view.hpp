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

FieldOfView fieldOfView(float sensorWidthMm, float sensorHeightMm, float distanceMm, float lensMm,
                        UnitsMode units);

}  // namespace optics
