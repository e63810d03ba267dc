/*
 * Shows one fixed message, holds it for a pause and returns without asking the operator for
 * anything; runProgram then goes on to the main menu.
 */
#include <array>
#include <string_view>

#include "app/pages.hpp"

namespace app {

namespace {

constexpr std::array<std::string_view, 5> errorText{
    "        Something is wrong with the data entered !",
    "        In all probability you have entered distance or field of ",
    "        view data that suggests a lens with a greater/smaller focal ",
    "        length than is usually used for CCTV purposes. ",
    "        Please redefine your parameters, or Contact our Office for assistance!",
};

}  // namespace

void showErrorPage(console::Console& console) {
  console.clearScreen();
  console.setColour(console::LightGrey);
  console.writeLine();
  console.writeLine();
  // The blank line after each text line spreads the five lines over rows 3, 5, 7, 9 and 11.
  for (std::string_view line : errorText) {
    console.writeLine(line);
    console.writeLine();
  }
  console.pause(5.0);
}

}  // namespace app
