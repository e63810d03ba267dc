#pragma once

#include "app/command_interpreter.hpp"
#include "console/console.hpp"
#include "optics/units.hpp"

namespace app {

// Where the welcome screen and the main menu hand over.
enum class MenuChoice {
  FocalLength,
  FieldOfView,
  DepthOfField,
  FormatConversion,
  Units,
  Shell,
  Chart,
  Magnification,
  Help,
  Information,
  Quit,
  EndAtOnce,  // p on the menu, Q on the welcome screen
};

// Space acknowledges (true); Q ends the run (false).
bool showWelcomeScreen(console::Console& console);
MenuChoice showMainMenu(console::Console& console);
optics::UnitsMode askUnits(console::Console& console);
void showErrorPage(console::Console& console);

void showHelp(console::Console& console);
void showInformation(console::Console& console);
void showQuitScreen(console::Console& console);
void runShellScreen(console::Console& console, CommandInterpreter& interpreter);

}  // namespace app
