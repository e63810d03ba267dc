/*
 * Scales the pixels per millimetre of field width to a metre or a foot: 1920 pixels over 4000 mm
 * give 480 per metre. A zero width ends in ArithmeticFailure from the narrowing.
 */
#include "optics/pixel_density.hpp"

#include "optics/field_of_view.hpp"
#include "optics/narrowing.hpp"
#include "optics/units.hpp"

namespace optics {

float pixelsPerMetre(float horizontalPixels, float fieldWidthMm) {
  return narrowToFiniteFloat(horizontalPixels * millimetresPerMetre / fieldWidthMm);
}

float pixelsPerFoot(float horizontalPixels, float fieldWidthMm) {
  return narrowToFiniteFloat(horizontalPixels * millimetresPerFoot / fieldWidthMm);
}

float pixelsPerMetreAt(float horizontalPixels, float sensorWidthMm, float lensMm, float distanceMm) {
  return pixelsPerMetre(horizontalPixels, fieldSizeMm(distanceMm, sensorWidthMm, lensMm));
}

}  // namespace optics
