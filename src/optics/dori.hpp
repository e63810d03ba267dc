#pragma once

#include "optics/units.hpp"

namespace optics {

// The farthest distance, in feet or metres, at which a camera still gives a
// density: the largest float distance whose density, worked out as for any
// typed distance, is at least the figure. One step farther it is not.
float farthestDistanceFor(float horizontalPixels, float sensorWidthMm, float lensMm, float pixelsPerMetre,
                          UnitsMode units);

}  // namespace optics
