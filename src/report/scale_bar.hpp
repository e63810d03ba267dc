#pragma once

namespace report {

// The length a picture's scale bar shows: the longest 1, 2 or 5 times a
// power of ten that is not longer than `longest` (above zero, finite).
double scaleBarLength(double longest);

}  // namespace report
