#pragma once

#include <poll.h>

#include <chrono>
#include <span>

namespace sys {

using Deadline = std::chrono::steady_clock::time_point;

enum class Readiness { Ready, TimedOut, Interrupted };

// Blocks until target reports one of its events (or an error or hang-up),
// the deadline passes, or one of the interruptions reports anything: the
// descriptors that say the run is over. Interruptions come first, so a
// ready target never hides them. A signal that breaks the poll is waited
// through.
Readiness waitReady(pollfd target, Deadline deadline, std::span<const pollfd> interruptions);

}  // namespace sys
