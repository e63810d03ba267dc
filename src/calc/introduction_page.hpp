#pragma once

#include <array>
#include <span>
#include <string_view>

#include "console/box_page.hpp"
#include "console/console.hpp"

namespace calc {

// The introductions stand in the standard box; their borders run on with a
// blank in the right bar's column.
inline constexpr console::BoxFrame introductionFrame{.borderBlankUnderRightBar = true};

// The formats that the focal length, field of view and depth of field
// calculators name in their introductions.
inline constexpr std::array<console::BoxText, 4> everyFormatSupported{{
    {"This program supports 1.0 inch (12.7mm * 9.525mm) or", 12},
    {"2/3 inch (8.8mm * 6.6mm) or", 34},
    {"1/2 inch (6.4mm * 4.8mm) or", 34},
    {"1/3 inch (4.8mm * 3.6mm) formats.", 34},
}};

inline constexpr std::string_view introductionHint = "Enter (Q) to quit or Spacebar to continue";

struct Introduction {
  std::span<const console::BoxText> boxLines;
  int hintRow;  // one of the box's empty lines
  double pollPauseSeconds;
};

// Draws a calculator's introduction with its hint, then waits, pausing
// before each poll: true for Space, false for Q in either case.
bool showIntroduction(console::Console& console, const Introduction& introduction);

}  // namespace calc
