#pragma once

#include <string>
#include <string_view>

namespace app {

// A box line: bars in the two given columns, the text starting at its column
// and blanks up to the right bar. An empty text gives an empty box line.
std::string boxLine(std::string_view text = {}, int textColumn = 0, int leftBar = 4, int rightBar = 77);

// A border: blanks up to the first column, then dashes up to the last one.
std::string boxBorder(int firstColumn = 5, int lastColumn = 76);

}  // namespace app
