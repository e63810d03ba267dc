/*
 * Converts between feet or metres and millimetres, in double until one final rounding to float.
 * Going by inches and multiplying by 304.8 at once may round differently, so the two conversions
 * to millimetres are not interchangeable.
 */
#include "optics/units.hpp"

#include "optics/narrowing.hpp"

namespace optics {

float lengthToMillimetres(float length, UnitsMode mode) {
  if (mode == UnitsMode::Imperial) return narrowToFiniteFloat(inchesPerFoot * length * millimetresPerInch);
  return narrowToFiniteFloat(millimetresPerMetre * length);
}

float millimetresToLength(float millimetres, UnitsMode mode) {
  return narrowToFiniteFloat(millimetres /
                             (mode == UnitsMode::Imperial ? millimetresPerFoot : millimetresPerMetre));
}

float lengthBackToMillimetres(float length, UnitsMode mode) {
  return narrowToFiniteFloat((mode == UnitsMode::Imperial ? millimetresPerFoot : millimetresPerMetre) *
                             length);
}

}  // namespace optics
