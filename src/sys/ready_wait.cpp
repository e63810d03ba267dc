/*
 * Polls a private copy of the descriptors in a loop, working out the time left anew each round so
 * that broken polls never stretch the deadline.
 */
#include "sys/ready_wait.hpp"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "sys/system_failure.hpp"

namespace sys {
namespace {

// Milliseconds left before the deadline, rounded up, for poll().
int millisecondsUntil(Deadline deadline) {
  // Rounded down, a last 0.4 ms would become a timeout of 0 and the loop would spin until the
  // deadline.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // poll() takes an int; a day fits many times over.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1'000'000'000));
}

}  // namespace

Readiness waitReady(pollfd target, Deadline deadline, std::span<const pollfd> interruptions) {
  std::vector<pollfd> fds(interruptions.begin(), interruptions.end());
  // Kept last, since the scan for interruptions stops just before it.
  fds.push_back(target);
  for (;;) {
    for (pollfd& fd : fds) fd.revents = 0;
    const int ready = ::poll(fds.data(), fds.size(), millisecondsUntil(deadline));
    if (ready < 0 && errno != EINTR && errno != EAGAIN)
      throw SystemFailure(errno, "wait for", "a descriptor");
    if (ready > 0) {
      for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
        if (fds[i].revents != 0) return Readiness::Interrupted;
      }
      if (fds.back().revents != 0) return Readiness::Ready;
    }
    // Checked after the poll, so a deadline already past still gets one look with timeout 0.
    if (std::chrono::steady_clock::now() >= deadline) return Readiness::TimedOut;
  }
}

}  // namespace sys
