#pragma once

namespace calc {

// The monitor diagonal over the diagonal of a field, both in millimetres.
// With no field stored the division fails.
float magnification(float monitorInches, float fieldWidthMm, float fieldHeightMm);

}  // namespace calc
