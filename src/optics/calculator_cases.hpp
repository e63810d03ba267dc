#pragma once

#include <span>

#include "optics/angle_of_view.hpp"
#include "optics/depth_of_field.hpp"
#include "optics/field_of_view.hpp"
#include "optics/focal_length.hpp"
#include "optics/sensor_format.hpp"
#include "optics/units.hpp"

namespace optics {

// The calculations both programs make, each composed here once, so that the
// pages and the commands give the same figures from the same inputs.
// Distances and object sizes come in millimetres; the results are in feet or
// metres as the units say.

struct FieldOfViewCase {
  FieldOfView field;
  AnglesOfView angles;
};

FieldOfViewCase fieldOfViewCase(const SensorFormat& sensor, float distanceMm, float lensMm, UnitsMode units);

// The side of the object that is to fill the same side of the picture.
enum class FramedSide { Width, Height };

struct FocalLengthCase {
  LensProposal proposal;
  FieldOfViewCase view;  // of the proposed lens
};

// Raises DataError when no lens of the series answers (see proposeLens).
FocalLengthCase focalLengthCase(std::span<const float> seriesMm, const SensorFormat& sensor, FramedSide side,
                                float distanceMm, float objectMm, UnitsMode units);

struct DepthOfFieldCase {
  DepthOfField depth;
  float hyperfocal;  // in feet or metres
};

DepthOfFieldCase depthOfFieldCase(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                                  UnitsMode units);

}  // namespace optics
