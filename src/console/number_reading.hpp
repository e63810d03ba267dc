#pragma once

#include <string>
#include <string_view>

namespace console {

// Reads a typed line as a number the lenient way: blanks, tabs and line feeds
// skipped, an optional sign, digits with at most one point, an optional E or D
// exponent; the rest of the line is ignored and a line without a number reads
// as 0. Throws ArithmeticFailure when the number is beyond the float range.
float readNumber(std::string_view line);

// A typed text answer: leading blanks dropped, then up to the first comma, or,
// when it starts with a double quote, up to the next double quote.
std::string readText(std::string_view line);

}  // namespace console
