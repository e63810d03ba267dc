/*
 * Draws a header, lends the screen below it to the command interpreter and clears everything once
 * that returns.
 */
#include <string>

#include "app/command_interpreter.hpp"
#include "app/maker_texts.hpp"
#include "app/pages.hpp"

namespace app {

namespace {

// The interpreter runs below these.
constexpr int headerRows = 4;

}  // namespace

void runShellScreen(console::Console& console, CommandInterpreter& interpreter) {
  console.clearScreen();
  console.setColour(console::blinking(console::LightMagenta));
  console.writeLine();
  console.writeLine("    Type 'exit' to return to Teleoptimetrics");
  console.setColour(console::LightBlue);
  console.writeLine("    " + std::string(makerName) + std::string(makerContactLine));
  console.setColour(console::LightRed);
  console.writeLine("    " + std::string(makerSlogan));
  // The blank line and the three texts above make up the 4 of headerRows; change them together.
  interpreter.run(console, headerRows);
  console.clearScreen();
}

}  // namespace app
