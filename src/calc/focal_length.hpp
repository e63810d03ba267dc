#pragma once

namespace calc {

// The focal length that frames an object: the sensor-to-object ratio first,
// then scaled by the distance.
float exactFocalLengthMm(float distanceMm, float sensorMm, float objectMm);

}  // namespace calc
