/*
 * Finds the exact focal length, then matches it to a series.
 */
#include "optics/focal_length.hpp"

#include "optics/failure.hpp"
#include "optics/lens_matching.hpp"
#include "optics/narrowing.hpp"

namespace optics {

float exactFocalLengthMm(float distanceMm, float sensorMm, float objectMm) {
  return narrowToFiniteFloat(distanceMm * (double{sensorMm} / objectMm));
}

LensProposal proposeLens(std::span<const float> seriesMm, float distanceMm, float sensorMm, float objectMm) {
  const float exactMm = exactFocalLengthMm(distanceMm, sensorMm, objectMm);
  // Checked before the search, which would otherwise propose the shortest lens: 5000 mm, a 4.8 mm
  // side and a 30000 mm object give 0.8 mm.
  if (exactMm < shortestFocalLengthMm) throw DataError("focal length below 1 mm");
  return {exactMm, findStandardLens(seriesMm, exactMm)};
}

}  // namespace optics
