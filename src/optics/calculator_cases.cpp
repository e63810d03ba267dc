/*
 * Chains the separate optics formulas into complete results, handing the output of one step to the
 * next.
 */
#include "optics/calculator_cases.hpp"

namespace optics {

FieldOfViewCase fieldOfViewCase(const SensorFormat& sensor, float distanceMm, float lensMm, UnitsMode units) {
  return {fieldOfView(sensor.widthMm, sensor.heightMm, distanceMm, lensMm, units),
          anglesOfView(sensor.widthMm, sensor.heightMm, sensor.diagonalMm, lensMm)};
}

FocalLengthCase focalLengthCase(std::span<const float> seriesMm, const SensorFormat& sensor, FramedSide side,
                                float distanceMm, float objectMm, UnitsMode units) {
  const float sensorMm = side == FramedSide::Width ? sensor.widthMm : sensor.heightMm;
  // Width and height must be matched to the object's own side, or the lens would frame the wrong
  // dimension.
  const LensProposal proposal = proposeLens(seriesMm, distanceMm, sensorMm, objectMm);
  // The view is worked out for the standard lens, not the exact focal length, so its field can
  // differ from the object size.
  return {proposal, fieldOfViewCase(sensor, distanceMm, proposal.lensMm, units)};
}

DepthOfFieldCase depthOfFieldCase(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                                  UnitsMode units) {
  const DepthOfField depth = depthOfField(lensMm, fStop, circleOfConfusionMm, distanceMm, units);
  // The depth result keeps its hyperfocal distance in millimetres, so it is converted here.
  return {depth, millimetresToLength(depth.hyperfocalMm, units)};
}

}  // namespace optics
