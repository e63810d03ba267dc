#pragma once

#include <sys/types.h>

#include <span>

namespace sys {

// While it lives, this process inherits the orphans of everything it
// started (PR_SET_CHILD_SUBREAPER), so that a descendant that leaves for a
// session or group of its own stays within reach. Put back as it was at its
// end.
class ScopedSubreaper {
 public:
  ScopedSubreaper();
  ScopedSubreaper(const ScopedSubreaper&) = delete;
  ScopedSubreaper& operator=(const ScopedSubreaper&) = delete;
  ~ScopedSubreaper();

 private:
  int saved_ = 0;
};

// Whether anything in the process group still runs (zombies have ended).
bool groupRuns(pid_t group);

// Ends and reaps every child of this process but the ones kept: what it
// inherited as a subreaper. Each gets SIGTERM (its group too, where it leads
// one), SIGKILL after a short grace; what they leave behind is inherited in
// turn and ended the same way.
void endInheritedChildren(std::span<const pid_t> kept);

}  // namespace sys
