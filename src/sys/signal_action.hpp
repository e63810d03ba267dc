#pragma once

#include <signal.h>

#include <array>

namespace sys {

// One signal's action changed for a scope and put back as it was at its end.
class ScopedSignalAction {
 public:
  ScopedSignalAction(int signal, void (*handler)(int));
  ScopedSignalAction(const ScopedSignalAction&) = delete;
  ScopedSignalAction& operator=(const ScopedSignalAction&) = delete;
  ~ScopedSignalAction();

 private:
  int signal_;
  struct sigaction saved_ {};
};

// Signals this program may ignore or catch for itself; a child gets their
// default actions back, as an ignored signal would otherwise stay ignored
// across exec.
inline constexpr std::array childDefaultSignals = {SIGINT,  SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU,
                                                   SIGPIPE, SIGCHLD, SIGHUP,  SIGTERM, SIGXFSZ};

// Sets what the program relies on, whatever its parent left it: SIGCHLD at
// its default so that a child's end can be waited for, SIGXFSZ ignored so
// that a write beyond the file-size limit is a failed write (EFBIG) rather
// than the end of the program, and no signal blocked. First thing in main.
void setProgramSignalDispositions();

}  // namespace sys
