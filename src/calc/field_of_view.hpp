#pragma once

#include "calc/image_format.hpp"
#include "calc/units.hpp"

namespace calc {

// The area a lens sees at a distance, in feet or metres.
struct FieldOfView {
  float width;
  float height;
};

FieldOfView fieldOfView(const ImageFormat& format, float distanceMm, float lensMm, UnitsMode units);

}  // namespace calc
