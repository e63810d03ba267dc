/*
 * Checks that a noted signal stays pending, with its descriptor readable, until a reset. The tests
 * share this state through free functions, so each resets it before looking and again at the end.
 * One test goes through a real handler, the other calls the noting function directly.
 */
#include "sys/end_signal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

namespace sys {
namespace {

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // A timeout of 0 makes poll answer at once, so false means not readable now.
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

void noteFromHandler(int signal) { noteEndSignal(signal); }

TEST(EndSignal, AHandledSignalIsNotedAndWakesEveryWaiterUntilReset) {
  resetEndSignal();
  const int fd = endSignalFd();
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(pendingEndSignal(), 0);
  EXPECT_FALSE(readable(fd));

  struct sigaction action {};
  struct sigaction previous {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = noteFromHandler;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  ASSERT_EQ(raise(SIGUSR1), 0);
  sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_EQ(pendingEndSignal(), SIGUSR1);
  // Waiters do not drain it: the second and third look see it too.
  for (int look = 0; look < 3; ++look) EXPECT_TRUE(readable(fd)) << look;

  resetEndSignal();
  EXPECT_EQ(pendingEndSignal(), 0);
  EXPECT_FALSE(readable(fd));
}

TEST(EndSignal, TheFirstSignalIsTheOneKeptAndTheDescriptorIsOpenedOnce) {
  resetEndSignal();
  const int fd = endSignalFd();
  openEndSignalWake();
  EXPECT_EQ(endSignalFd(), fd);
  // Plain calls, nothing is raised, so SIGTERM's default action cannot end the test program.
  noteEndSignal(SIGTERM);
  noteEndSignal(SIGHUP);
  EXPECT_EQ(pendingEndSignal(), SIGTERM);
  EXPECT_TRUE(readable(fd));
  resetEndSignal();
}

}  // namespace
}  // namespace sys
