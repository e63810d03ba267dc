#include "sys/inherited_children.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sys/child_process.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Other processes come and go while the children are looked for: one that
// ends half-way through being looked at is simply not ours, and what is
// ours is still ended.
TEST(InheritedChildrenTest, ProcessesThatEndMeanwhileAreNoObstacle) {
  std::deque<sys::ChildProcess> churners;
  const std::vector<std::string> churn{"sh", "-c", "while :; do /bin/true; done"};
  std::vector<pid_t> kept;
  for (int i = 0; i < 8; ++i) {
    churners.emplace_back("/bin/sh", churn, sys::ChildOptions{.ownGroup = true});
    kept.push_back(churners.back().pid());
  }
  // Most looks find nothing of ours; every hundredth there is one to end.
  const Clock::time_point until = Clock::now() + 2s;
  for (int look = 0; Clock::now() < until; ++look) {
    std::optional<sys::ChildProcess> ours;
    if (look % 100 == 0)
      ours.emplace("/bin/sh", std::vector<std::string>{"sh", "-c", "exec sleep 1000"}, sys::ChildOptions{});
    ASSERT_NO_THROW(sys::endInheritedChildren(kept)) << "look " << look;
    if (ours) {
      // A child of ours, not kept: ended and reaped.
      EXPECT_EQ(::waitpid(ours->pid(), nullptr, WNOHANG), -1);
      EXPECT_EQ(errno, ECHILD);
    }
  }
}

}  // namespace
