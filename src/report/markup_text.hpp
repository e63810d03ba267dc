#pragma once

#include <string>
#include <string_view>

namespace report {

// Fixed notation with at most `decimals` decimals, in the C locale whatever
// the stream or the process says, trailing zeros dropped, never "-0": for
// coordinates and plain figures. Callers pass finite values.
std::string fixedNumber(double x, int decimals);

enum class Rounding { Nearest, Up, Down };

// A figure shown to a reader: exactly `decimals` decimals, rounded as asked.
// Up and Down are optics' safe rounding, its tolerance with it, so that
// 4.000000000000001 is not shown as 4.01 and a picture prints the figure the
// text does.
std::string figureText(double x, int decimals, Rounding rounding);

// Text for element content and attribute values of SVG and HTML alike. The
// control characters XML 1.0 does not allow (all but tab and line ends) go;
// a byte that is not part of a valid UTF-8 character becomes U+FFFD, as in
// every writer.
std::string escapedMarkup(std::string_view text);

// Pieces of text one after the other, without the temporaries of a + b + c.
template <typename... Pieces>
void append(std::string& text, const Pieces&... pieces) {
  (text += ... += pieces);
}

}  // namespace report
