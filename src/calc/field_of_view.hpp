#pragma once

#include "calc/desk.hpp"
#include "calc/image_format.hpp"
#include "calc/units.hpp"

namespace calc {

// The area a lens sees at a distance, in feet or metres.
struct FieldOfView {
  float width;
  float height;
};

FieldOfView fieldOfView(const ImageFormat& format, float distanceMm, float lensMm, UnitsMode units);

// The field of the context's format, distance and lens, kept as the
// context's fieldWidth and fieldHeight for the result page.
void storeFieldOfView(Desk& desk);

}  // namespace calc
