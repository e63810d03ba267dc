#pragma once

#include <poll.h>

#include <array>

namespace sys {

// Not a failure: the run is over (end of input, a terminating signal). It is
// deliberately outside std::exception so that no recovery catch takes it.
struct ProgramEnd {
  enum class Reason { EndOfInput, Signal };
  Reason reason;
  int signal = 0;
};

// What ends a wait the program makes outside the terminal (a printer, the
// command interpreter) before it is done: a signal that ends the run, or the
// terminal hanging up. For poll() beside the descriptor waited on.
std::array<pollfd, 2> runEndDescriptors();

// The end of the run that one of those descriptors reported.
ProgramEnd endOfRun();

}  // namespace sys
