#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace app {

// One interior line of a box: its text and the column the text starts in.
struct BoxText {
  std::string_view text;
  int column = 0;
};

// The columns of a box's two bars; the borders' dashes run between them.
struct BoxFrame {
  int leftBar = 4;
  int rightBar = 77;
};

// A box line: the bars, the text at its column and blanks up to the right
// bar. An empty text gives an empty box line.
std::string boxLine(std::string_view text = {}, int textColumn = 0, BoxFrame frame = {});
inline std::string boxLine(const BoxText& line, BoxFrame frame = {}) {
  return boxLine(line.text, line.column, frame);
}

// A border: blanks up to the column after the left bar, then dashes up to
// the column before the right bar.
std::string boxBorder(BoxFrame frame = {});

// True when every text stands between the bars, so a page's table can be
// checked when it is compiled.
template <std::size_t rows>
constexpr bool fitsBetween(const std::array<BoxText, rows>& lines, BoxFrame frame = {}) {
  for (const BoxText& line : lines) {
    if (!line.text.empty() &&
        (line.column <= frame.leftBar || line.column + static_cast<int>(line.text.size()) > frame.rightBar)) {
      return false;
    }
  }
  return true;
}

// A box from the cursor down: the border in the border colour, the lines in
// the interior colour, the border again in the border colour.
void drawBox(console::Console& console, std::span<const BoxText> lines, BoxFrame frame = {},
             int borderColour = 9, int interiorColour = 11);

}  // namespace app
