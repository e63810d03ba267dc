#pragma once

#include <string>
#include <vector>

#include "console/key_code.hpp"

namespace console {

// The parts of the ncurses backend that need no terminal, for the backend
// itself and its tests; the program sees only NcursesTerminal.

// How curses shows one of the program's colour numbers.
struct CellStyle {
  int colour = 7;  // ANSI colour: 0-15 on a 16-colour terminal, else 0-7
  bool bold = false;
  bool blink = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// terminalColours is what the terminal offers: 16 or more, or 8 (the bright
// half is then drawn bold). Numbers 16-31 are 0-15 blinking.
CellStyle cellStyle(int colour, int terminalColours);

// The key code for a curses key number, or for a byte below 128. An empty
// code means no key: a resize or mouse event, or a byte beyond ASCII (those
// come whole as characters from the key decoder instead).
KeyCode translateKey(int cursesKey);

// What stands on the terminal instead of the page while it is too small,
// wrapped to its width.
std::vector<std::string> smallTerminalMessage(int width, int height);

}  // namespace console
