#pragma once

#include <poll.h>

#include <array>

#include "console/failure.hpp"

namespace console {

// What ends a wait the program makes outside the terminal (a printer, the
// command interpreter) before it is done: a signal that ends the run, or the
// terminal hanging up. For poll() beside the descriptor waited on.
std::array<pollfd, 2> runEndDescriptors();

// The end of the run that one of those descriptors reported.
ProgramEnd endOfRun();

}  // namespace console
