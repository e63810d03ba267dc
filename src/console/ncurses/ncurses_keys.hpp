#pragma once

#include <vector>

#include "console/key_decoder.hpp"

namespace console {

// The sequences the terminal that curses has set up sends for the keys the
// program knows: keypad keys in application mode (always the characters on
// them), the terminal's own description, then the forms common terminals use
// where the description says nothing else. Each comes with its key code, as
// translateKey gives it.
std::vector<KnownSequence> knownKeySequences();

}  // namespace console
