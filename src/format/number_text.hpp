#pragma once

#include <string>
#include <string_view>

namespace format {

// The unformatted written form of a number: a sign position, up to 16
// significant digits of the float's exact value (".5", "12.80000019073486",
// "1E+020"), and one trailing blank. The 16 digits are the exact value
// rounded half to even, like "%.15e" (999.96 is written 999.9600219726562).
// Throws std::invalid_argument for infinity and NaN.
std::string plainNumberText(float x);

// A numeric field such as "###.#" filled with x, rounded half away from zero,
// or the overflow form ("%" and the plain number text) when x does not fit.
// Throws std::invalid_argument for infinity and NaN, and for a field that is
// not "#" characters with at most one "." among them, or is longer than 255.
std::string fillNumericField(std::string_view field, float x);

// The same filled field appended to out, so that a template piece is built
// without temporaries. On an exception out is left as it was.
void appendNumericField(std::string& out, std::string_view field, float x);

}  // namespace format
