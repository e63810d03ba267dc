/*
 * Draws the menu from top to bottom, waits for a key listed in menuKeys and returns the choice
 * paired with it. It starts nothing itself: afterMenu in program.cpp turns the choice into a page.
 * The prompt is written last, with the cursor moved back up into a box row left empty for it.
 */
#include <array>
#include <string>

#include "app/maker_texts.hpp"
#include "app/pages.hpp"
#include "console/box_page.hpp"
#include "console/key_choice.hpp"

namespace app {

namespace {

using console::BoxText;
using console::Case;

// Rows 3 to 15 of the menu box.
constexpr std::array<BoxText, 13> menuLines{{
    {},
    {"Teleoptimetrics II is made up of several programs to aid", 15},
    {"in CCTV lens selection :", 15},
    {},
    {"(1) Focal Length Calculator", 28},
    {"(2) Field of View Calculator", 28},
    {"(3) Depth of Field Calculator", 28},
    {"(4) Convert between 1/2 and 2/3 Formats", 28},
    {"(5) Set Units to work in", 28},
    {"(6) Dos Shell", 28},
    {"(C) Chart - Summary of Calculations", 28},
    {"(Q) Quit this Program", 28},
    {},
}};

// A new key needs an entry here and, for a new MenuChoice, a case in afterMenu. The x key works
// although the screen does not mention it.
constexpr std::array<console::KeyChoice<MenuChoice>, 12> menuKeys{{
    {'1', MenuChoice::FocalLength},
    {'2', MenuChoice::FieldOfView},
    {'3', MenuChoice::DepthOfField},
    {'4', MenuChoice::FormatConversion},
    {'5', MenuChoice::Units},
    {'6', MenuChoice::Shell},
    {'c', MenuChoice::Chart},
    {'x', MenuChoice::Magnification},
    {'h', MenuChoice::Help},
    {'i', MenuChoice::Information},
    {'q', MenuChoice::Quit},
    {'p', MenuChoice::EndAtOnce, Case::Exact},  // lower case only, and not listed
}};

}  // namespace

MenuChoice showMainMenu(console::Console& console) {
  console.clearScreen();
  console.setColour(console::LightBlue);
  console.writeLine();
  console.writeLine(console::boxBorder());
  console.setColour(console::LightCyan);
  for (const BoxText& line : menuLines) console.writeLine(console::boxLine(line));
  // This row has three colours, so it is written in pieces and its width must be kept by hand: 30
  // + 12 + 35 characters put the closing bar in column 77. Changing the length of one piece shifts
  // that bar.
  console.writeText("   |                       (I)");
  console.setColour(console::blinking(console::LightBlue));
  console.writeText(" INFORMATION");
  console.setColour(console::LightBlue);
  console.writeLine(" about our Camvigilantor PLUS     |");
  console.writeLine(console::boxLine("CCTV Surveillance and Control System", 34));
  console.setColour(console::LightCyan);
  // These are rows 18 and 19; the second one takes the prompt.
  console.writeLine(console::boxLine());
  console.writeLine(console::boxLine());
  console.setColour(console::LightBlue);
  console.writeLine(console::boxBorder());
  console.writeLine(std::string(31, ' ') + std::string(makerName));
  console.setColour(console::LightGreen);
  console.writeLine(std::string(18, ' ') + std::string(makerContactLine));
  console.setColour(console::LightRed);
  console.writeLine(std::string(29, ' ') + std::string(makerTollFreeLine));
  // The prompt's 34 characters fill columns 28 to 61 of row 19, lined up with the menu entries
  // above.
  console.moveCursor(19, 28);
  console.setColour(console::Cyan);
  console.writeLine("Enter your Selection (H for Help):");
  return console::waitForChoice(console, menuKeys);
}

}  // namespace app
