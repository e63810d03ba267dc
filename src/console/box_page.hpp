#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace console {

// One interior line of a box: its text and the column the text starts in.
// An empty text gives an empty box line.
struct BoxText {
  std::string_view text;
  int column = 0;
};

// The columns of a box's two bars; the borders' dashes run between them.
// The standard box has its bars in columns 4 and 77. The calculators'
// introductions write their borders on up to the right bar's column, with a
// blank there.
struct BoxFrame {
  int leftBar = 4;
  int rightBar = 77;
  bool borderBlankUnderRightBar = false;
};

// A box line: the bars, the text at its column and blanks up to the right
// bar.
std::string boxLine(std::string_view text = {}, int textColumn = 0, BoxFrame frame = {});
inline std::string boxLine(const BoxText& line, BoxFrame frame = {}) {
  return boxLine(line.text, line.column, frame);
}

// A border: blanks up to the column after the left bar, then dashes up to
// the column before the right bar (and a blank in the right bar's column
// where the frame says so).
std::string boxBorder(BoxFrame frame = {});

// True when every text stands between the bars, so a page's table can be
// checked when it is compiled.
template <std::size_t rows>
constexpr bool fitsBetween(const std::array<BoxText, rows>& lines, BoxFrame frame = {}) {
  return std::ranges::all_of(lines, [frame](const BoxText& line) {
    return line.text.empty() || (line.column > frame.leftBar &&
                                 line.column + static_cast<int>(line.text.size()) <= frame.rightBar);
  });
}

// Several runs of box lines as one table, top to bottom, so that lines that
// pages share stand once.
template <std::size_t... rows>
constexpr std::array<BoxText, (rows + ...)> stackedLines(const std::array<BoxText, rows>&... runs) {
  std::array<BoxText, (rows + ...)> lines{};
  auto* next = lines.begin();
  ((next = std::ranges::copy(runs, next).out), ...);
  return lines;
}

// The key hint under a boxed page, written in colour 3 at its own place
// (often on an empty line of the box; the bars stay). Some pages end its
// line, which leaves the cursor below it.
struct KeyHint {
  std::string_view text;
  int row = 0;
  int column = 0;
  bool endsLine = false;
};

// A page that is one box: a cleared screen, two empty lines, the box in the
// standard colours, then its key hint.
void drawBoxedPage(Console& console, std::span<const BoxText> lines, BoxFrame frame, const KeyHint& hint);

}  // namespace console
