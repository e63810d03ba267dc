#include <array>
#include <string>

#include "app/box.hpp"
#include "app/maker.hpp"
#include "app/pages.hpp"

namespace app {

namespace {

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

struct MenuKey {
  char key;
  bool eitherCase;
  MenuChoice choice;
};

constexpr std::array<MenuKey, 12> menuKeys{{
    {'1', false, MenuChoice::FocalLength},
    {'2', false, MenuChoice::FieldOfView},
    {'3', false, MenuChoice::DepthOfField},
    {'4', false, MenuChoice::FormatConversion},
    {'5', false, MenuChoice::Units},
    {'6', false, MenuChoice::Shell},
    {'c', true, MenuChoice::Chart},
    {'x', true, MenuChoice::Magnification},
    {'h', true, MenuChoice::Help},
    {'i', true, MenuChoice::Information},
    {'q', true, MenuChoice::Quit},
    {'p', false, MenuChoice::EndAtOnce},  // lower case only, and not listed
}};

}  // namespace

MenuChoice showMainMenu(console::Console& console) {
  console.clearScreen();
  console.setColour(9);
  console.writeLine();
  console.writeLine(boxBorder());
  console.setColour(11);
  for (const BoxText& line : menuLines) console.writeLine(boxLine(line));
  console.writeText("   |                       (I)");
  console.setColour(25);
  console.writeText(" INFORMATION");
  console.setColour(9);
  console.writeLine(" about our Camvigilantor PLUS     |");
  console.writeLine(boxLine("CCTV Surveillance and Control System", 34));
  console.setColour(11);
  console.writeLine(boxLine());
  console.writeLine(boxLine());
  console.setColour(9);
  console.writeLine(boxBorder());
  console.writeLine(std::string(31, ' ') + std::string(makerName));
  console.setColour(10);
  console.writeLine(std::string(18, ' ') + std::string(makerContactLine));
  console.setColour(12);
  console.writeLine(std::string(29, ' ') + std::string(makerTollFreeLine));
  console.moveCursor(19, 28);
  console.setColour(3);
  console.writeLine("Enter your Selection (H for Help):");

  for (;;) {
    const console::KeyCode key = console.waitKey();
    for (const MenuKey& entry : menuKeys) {
      if (entry.eitherCase ? key.isLetter(entry.key) : key.is(entry.key)) return entry.choice;
    }
  }
}

}  // namespace app
