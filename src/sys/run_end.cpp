/*
 * Supplies the descriptors that end a wait; afterwards a noted signal outranks a hang-up.
 */
#include "sys/run_end.hpp"

#include <unistd.h>

#include "sys/end_signal.hpp"

namespace sys {

std::array<pollfd, 2> runEndDescriptors() {
  const int terminal = ::isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : -1;
  // poll() skips negative descriptors and reports hang-ups even with no events requested.
  return {pollfd{endSignalFd(), POLLIN, 0}, pollfd{terminal, 0, 0}};
}

ProgramEnd endOfRun() {
  if (const int signal = pendingEndSignal(); signal != 0)
    return ProgramEnd{ProgramEnd::Reason::Signal, signal};
  return ProgramEnd{ProgramEnd::Reason::EndOfInput};
}

}  // namespace sys
