#pragma once

#include <span>

namespace optics {

// The standard lens nearest to an exact focal length in an ascending series;
// a tie goes to the larger lens and an equal entry is that lens. Raises
// DataError when no lens of the series is larger than the focal length.
float findStandardLens(std::span<const float> seriesMm, float focalLengthMm);

// The same in the series of a classic format, a to d in either case.
float findStandardLens(char formatKey, float focalLengthMm);

}  // namespace optics
