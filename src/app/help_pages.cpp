#include <array>
#include <string>
#include <string_view>

#include "app/pages.hpp"
#include "console/box_page.hpp"
#include "console/key_choice.hpp"

namespace app {

namespace {

using console::BoxFrame;
using console::BoxText;

// Rows 4 to 19 of the first help page.
constexpr std::array<BoxText, 16> instructions{{
    {},
    {"Welcome to Teleoptimetrics Help", 24},
    {},
    {"This Program is very easy to use.", 24},
    {"Whenever you see a list of choices in (B)rackets, simply choose the", 7},
    {"selection you want by typing the letter in the bracket", 14},
    {},
    {"If you don't see any choices, then the program is waiting for you", 7},
    {"to enter a number so that the field of view, depth of field, or lens", 7},
    {"Size Can be Calculated for You.", 28},
    {},
    {"Don't forget to select units to work in !", 18},
    {"The (C)hart selection allows you to display or print a list of the", 8},
    {"calculations that you have made so far in this session.", 12},
    {},
    {},
}};

// Rows 6 to 18 of the definitions page.
constexpr std::array<BoxText, 13> definitions{{
    {},
    {"Focal Length Calculations - Enter the (D)istance to the Subject, & the", 7},
    {"(W)idth or (H)eight of the subject at that Distance, and the program", 9},
    {"will provide you with the focal length of the lens that most closely", 9},
    {"suits the application.", 9},
    {},
    {"Field of View Calculations - Enter the (D)istance to the Subject, and", 7},
    {"the size (in Milimetres) of the Lens you intend to use, and the", 9},
    {"program will tell you the field of view you will see at that Distance", 9},
    {},
    {"Depth of Field Calculations - Calculate the Depth of Field when using a", 7},
    {"specific Lens, at a specific Distance, @ any f Stop", 9},
    {},
}};

// The definitions box stands one column to the right of the standard box.
constexpr BoxFrame definitionsFrame{5, 78};

static_assert(console::fitsBetween(instructions));
static_assert(console::fitsBetween(definitions, definitionsFrame));

// Help page 1: true when the operator asks for the definitions, false for Q.
bool showInstructions(console::Console& console) {
  console::drawBoxedPage(console, instructions, {}, {"Hit Q to Quit or Spacebar to continue", 23, 27});
  return console::waitForChoice(console, console::continueOrQuit);
}

// Help page 2: frame and title in light cyan, body in light blue, the
// reverse of the other boxes. Only Space leaves it.
void showDefinitions(console::Console& console) {
  console.clearScreen();
  console.writeLine();
  console.writeLine();
  console.setColour(console::LightCyan);
  console.writeLine(console::boxBorder(definitionsFrame));
  console.writeLine(console::boxLine("Definitions", 34, definitionsFrame));
  console.writeLine(console::boxLine(std::string(72, '-'), 6, definitionsFrame));
  console.setColour(console::LightBlue);
  for (const BoxText& line : definitions) console.writeLine(console::boxLine(line, definitionsFrame));
  console.setColour(console::LightCyan);
  console.writeLine(console::boxBorder(definitionsFrame));
  console.moveCursor(23, 27);
  console.setColour(console::Cyan);
  console.writeText("Hit Spacebar to Continue");
  console::waitForSpace(console);
}

}  // namespace

void showHelp(console::Console& console) {
  if (showInstructions(console)) showDefinitions(console);
}

}  // namespace app
