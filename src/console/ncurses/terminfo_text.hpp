#pragma once

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace console {

// Text for the terminal that curses has set up, written outside curses: for
// the shell's scroll region, the crash restore and the page kept at the end.
// Each is empty where the terminal lacks the capability.

// A string capability by its terminfo name, padding worked out.
std::string capabilityText(const char* name);
bool hasCapability(const char* name);
// Whether a terminfo entry for the terminal type is installed, usable or not.
bool terminfoEntryInstalled(const char* type);

// Bracketed paste on and off: the terminal's own strings (BE, BD), or
// xterm's where its description has none but the type is xterm's kind.
// Empty for a terminal that does not know the mode.
std::string pasteModeText(bool on);

std::string scrollRegionText(int top, int bottom);
std::string cursorText(int row, int column);

// The page as the program left it, for the normal screen after the end: its
// rows at the top, the cursor where the page had it.
std::string keptPageText(const Screen& page, int terminalColours);

// Writes to standard output until done or the terminal takes nothing more.
void writeAll(std::string_view bytes);

}  // namespace console
