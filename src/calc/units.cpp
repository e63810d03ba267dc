/*
 * Converts lengths between the user's unit, feet or metres, and millimetres, passing every result
 * through stored so that one that is no finite float raises a failure.
 */
#include "calc/units.hpp"

#include "calc/stored.hpp"

namespace calc {

float lengthToMillimetres(float length, UnitsMode mode) {
  // Feet go through inches here, whereas lengthBackToMillimetres uses a single factor.
  if (mode == UnitsMode::Imperial) return stored(inchesPerFoot * length * millimetresPerInch);
  return stored(millimetresPerMetre * length);
}

float millimetresToLength(float millimetres, UnitsMode mode) {
  return stored(millimetres / (mode == UnitsMode::Imperial ? millimetresPerFoot : millimetresPerMetre));
}

float lengthBackToMillimetres(float length, UnitsMode mode) {
  return stored((mode == UnitsMode::Imperial ? millimetresPerFoot : millimetresPerMetre) * length);
}

}  // namespace calc
