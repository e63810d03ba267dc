#pragma once

#include <signal.h>

namespace sys {

// The one record of a signal that asks the run to end, shared by every wait
// in the program: a handler notes the signal, each wait polls the wake
// descriptor beside its own and then ends the run with the noted signal.

// Called from a signal handler: records the signal that asks the run to end
// and wakes every waiter. Async-signal-safe.
void noteEndSignal(int signal) noexcept;

// Called from a handler installed with SA_SIGINFO: notes the signal as
// noteEndSignal does when another process sent it, and leaves alone the one
// the kernel sends for this process's own doing. SIGXFSZ for a write past the
// file size limit comes that way (as a kill from this process itself), and
// the write fails with EFBIG instead. Async-signal-safe.
void noteEndSignalFromOutside(const siginfo_t& info) noexcept;

// The signal that asked the run to end, or 0 while none did.
int pendingEndSignal() noexcept;

// A descriptor that becomes readable once an end signal has been noted, for
// poll() beside other descriptors; it stays readable (never drained by
// waiters). Opened on first use or by openEndSignalWake(); -1 if it could not
// be opened.
int endSignalFd() noexcept;

// Creates the pipe (close-on-exec, non-blocking); idempotent. Leaves
// endSignalFd() at -1 when the system refuses a pipe.
void openEndSignalWake();

// For tests and a new terminal: clears the note and drains the pipe.
void resetEndSignal() noexcept;

}  // namespace sys
