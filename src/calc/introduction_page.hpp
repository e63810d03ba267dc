#pragma once

#include <span>
#include <string_view>

#include "console/console.hpp"

namespace calc {

// The standard box every calculator introduces itself in: bars in columns 4
// and 77, dashes from column 5 to 76.
inline constexpr std::string_view boxBorder =
    "    ------------------------------------------------------------------------ ";
inline constexpr std::string_view emptyBoxLine =
    "   |                                                                        |";
inline constexpr std::string_view introductionHint = "Enter (Q) to quit or Spacebar to continue";

// Box lines are typed out in full; a slip in their width would shift a bar.
constexpr bool areBoxLines(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    if (line.size() != emptyBoxLine.size() || line[3] != '|' || line[76] != '|') return false;
  }
  return true;
}

// Clears the screen and draws the box with its interior lines.
void drawIntroductionBox(console::Console& console, std::span<const std::string_view> boxLines);

enum class IntroductionChoice { Continue, Quit, Nothing };
// Space goes on, Q in either case goes back to the menu.
IntroductionChoice introductionChoice(const console::KeyCode& key);

// Waits, pausing before each poll, for Space (true) or Q (false).
bool introductionContinues(console::Console& console, double pollPauseSeconds);

}  // namespace calc
