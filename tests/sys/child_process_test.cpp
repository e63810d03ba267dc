#include "sys/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/processes.hpp"
#include "sys/signal_action.hpp"
#include "sys_fixture.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using sys::ChildProcess;
using testing_support::runningInGroup;

namespace {

std::vector<std::string> shell(const std::string& command) { return {"sh", "-c", command}; }

// No child of the test program is left unreaped.
bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

const sys::ChildOptions inItsOwnGroup{.ownGroup = true};

struct ChildProcessDirectoryTest : sys_testing::DirectoryTest {};

TEST(ChildProcessTest, WaitsForTheEndUntilTheDeadline) {
  const struct {
    const char* command;
    ChildProcess::Wait wait;
    bool succeeded;
  } cases[] = {
      {"exit 0", ChildProcess::Wait::Ended, true},
      {"exit 3", ChildProcess::Wait::Ended, false},
      {"kill -KILL $$", ChildProcess::Wait::Ended, false},
      {"sleep 1000", ChildProcess::Wait::TimedOut, false},
  };
  for (const auto& c : cases) {
    ChildProcess child("/bin/sh", shell(c.command), inItsOwnGroup);
    const auto start = Clock::now();
    EXPECT_EQ(child.waitUntil(start + 300ms, {}), c.wait) << c.command;
    EXPECT_LT(Clock::now() - start, 2s) << c.command;
    EXPECT_EQ(child.succeeded(), c.succeeded) << c.command;
    child.end();
    EXPECT_TRUE(noChildLeft()) << c.command;
  }
}

// However the wait ends, the command's group goes with it: the shell, what it
// started, what it left running in the background, what refuses SIGTERM.
TEST(ChildProcessTest, EndingEndsTheWholeGroupPromptly) {
  const struct {
    const char* command;
    bool endsItself;
  } cases[] = {
      {"sleep 1000; :", false}, {"yes > /dev/null; :", false}, {"trap '' TERM; sleep 1000; :", false},
      {"kill -STOP $$", false}, {"sleep 1000 & exit 0", true}, {"(trap '' TERM; sleep 1000) & exit 0", true},
  };
  for (const auto& c : cases) {
    pid_t group = 0;
    {
      ChildProcess child("/bin/sh", shell(c.command), inItsOwnGroup);
      group = child.pid();
      std::this_thread::sleep_for(100ms);  // for it to start what it starts
      const auto start = Clock::now();
      const ChildProcess::Wait wait = child.waitUntil(start + 300ms, {});
      EXPECT_EQ(wait == ChildProcess::Wait::Ended, c.endsItself) << c.command;
      child.end();
      EXPECT_LT(Clock::now() - start, 1s) << c.command;
    }
    EXPECT_TRUE(testing_support::noneLeft([group] { return runningInGroup(group); })) << c.command;
    EXPECT_TRUE(noChildLeft()) << c.command;
  }
}

// What leaves the group for a session or group of its own is inherited while
// the child lives and ended with it; other children of ours are left alone,
// and the program stops inheriting orphans afterwards.
TEST_F(ChildProcessDirectoryTest, WhatEscapesTheGroupIsEndedWithIt) {
  const char* const commands[] = {
      "setsid sleep 1000 & exit 0",
      "setsid sh -c 'trap \"\" TERM; sleep 1000 & setsid sleep 1000 & sleep 1000' & exit 0",
      "(setsid sleep 1000 &); sleep 1000",
  };
  ChildProcess other("/bin/sh", shell("exec sleep 1000"), inItsOwnGroup);
  for (const char* command : commands) {
    {
      ChildProcess child("/bin/sh", shell(command), sys::ChildOptions{.ownGroup = true, .endEscapees = true});
      std::this_thread::sleep_for(200ms);  // for it to start what it starts
      (void)child.waitUntil(Clock::now() + 100ms, {});
      child.end();
    }
    EXPECT_TRUE(testing_support::noneLeft([this, &other] {
      std::vector<pid_t> left = testing_support::runningIn(directory());
      std::erase(left, other.pid());
      return left;
    })) << command;
    int subreaper = -1;
    ::prctl(PR_GET_CHILD_SUBREAPER, &subreaper);
    EXPECT_EQ(subreaper, 0) << command;
  }
  EXPECT_EQ(::kill(other.pid(), 0), 0);  // not ours to end
}

TEST(ChildProcessTest, AnInterruptionEndsTheWaitAtOnce) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
  const sys::FileDescriptor readEnd(ends[0]);
  sys::FileDescriptor writeEnd(ends[1]);
  ChildProcess child("/bin/sh", shell("sleep 1000"), inItsOwnGroup);
  std::thread later([&] {
    std::this_thread::sleep_for(100ms);
    writeEnd.close();  // a hang-up is reported too
  });
  const std::array interruptions{pollfd{readEnd.get(), POLLIN, 0}};
  const auto start = Clock::now();
  EXPECT_EQ(child.waitUntil(start + 100s, interruptions), ChildProcess::Wait::Interrupted);
  EXPECT_LT(Clock::now() - start, 1s);
  later.join();
}

TEST(ChildProcessTest, AProgramThatCannotBeStartedThrowsAndLeavesNoChild) {
  for (const char* program : {"/no/such/program", "no-such-program-on-the-path", "/"}) {
    EXPECT_THROW(ChildProcess(program, {"x"}, sys::ChildOptions{}), std::system_error) << program;
    EXPECT_TRUE(noChildLeft()) << program;
  }
}

TEST(ChildProcessTest, StartsWithDefaultActionsAndNothingBlocked) {
  // Signals the program ignores or blocks for itself must not pass on.
  const int outcome = sys_testing::inChild([] {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    ChildProcess child("/bin/sh",
                       // awk reads its own status: the shell blocks signals of its own while it waits.
                       shell("exec awk '/^Sig(Ign|Blk):/ && $2 !~ /^0+$/ { bad = 1 } END { exit bad }' "
                             "/proc/self/status"),
                       sys::ChildOptions{});
    child.waitForEnd();
    return child.succeeded() ? 0 : 1;
  });
  EXPECT_EQ(outcome, 0);
}

TEST(ChildProcessTest, TheStartUpDispositionsUndoAnIgnoredChildSignal) {
  // Where a parent left SIGCHLD ignored, the system reaps the child itself
  // and how it ended is lost.
  for (const bool setAtStart : {false, true}) {
    const int outcome = sys_testing::inChild([setAtStart] {
      ::signal(SIGCHLD, SIG_IGN);
      if (setAtStart) sys::setProgramSignalDispositions();
      ChildProcess child("/bin/sh", shell("exit 0"), inItsOwnGroup);
      return child.waitUntil(Clock::now() + 5s, {}) == ChildProcess::Wait::Ended && child.succeeded() ? 0 : 1;
    });
    EXPECT_EQ(outcome, setAtStart ? 0 : 1) << setAtStart;
  }
}

}  // namespace
