#include "sys/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>
#include <vector>

#include "sys/signal_action.hpp"
#include "sys/system_failure.hpp"

namespace sys {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a group that is told to end gets before it is killed.
constexpr auto endGrace = 200ms;
// How often a child is looked at where the system gives no descriptor that
// tells of its exit.
constexpr auto exitPollPause = 10ms;
// How soon a child that stopped itself is continued.
constexpr auto stopLookPause = 500ms;

// The children ChildProcess started and has not yet let go: never taken for
// inherited ones. The program starts and waits for them on one thread.
std::vector<pid_t>& startedChildren() {
  static std::vector<pid_t> started;
  return started;
}

[[noreturn]] void fail(int error, const std::string& program) {
  throw SystemFailure(error, "start", program);
}

bool isChildDefault(int signal) {
  return std::find(childDefaultSignals.begin(), childDefaultSignals.end(), signal) !=
         childDefaultSignals.end();
}

struct ChildSetup {
  const char* program;
  char* const* argv;
  int input;
  bool discardOutput;
  bool ownGroup;
  bool foreground;
  int errorPipe;
};

// In the child, between fork and exec. Every signal is blocked until just
// before the exec, so none of our handlers runs here.
[[noreturn]] void childFailed(const ChildSetup& setup, int error) {
  [[maybe_unused]] const ssize_t written = ::write(setup.errorPipe, &error, sizeof error);
  _exit(127);
}

[[noreturn]] void becomeChild(const ChildSetup& setup) {
  if (setup.ownGroup && ::setpgid(0, 0) != 0) childFailed(setup, errno);
  // A background group may take the terminal while SIGTTOU is blocked.
  if (setup.foreground) (void)::tcsetpgrp(STDIN_FILENO, ::getpid());
  if (setup.input == STDIN_FILENO) {
    (void)::fcntl(STDIN_FILENO, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
  } else if (setup.input >= 0 && ::dup2(setup.input, STDIN_FILENO) < 0) {
    childFailed(setup, errno);
  }
  if (setup.discardOutput) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0)
      childFailed(setup, errno);
    if (null > STDERR_FILENO) ::close(null);
  }
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    const bool caught = (current.sa_flags & SA_SIGINFO) != 0 ||
                        (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
    if (caught || (current.sa_handler == SIG_IGN && isChildDefault(signal))) {
      struct sigaction standard {};
      standard.sa_handler = SIG_DFL;
      sigemptyset(&standard.sa_mask);
      ::sigaction(signal, &standard, nullptr);
    }
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execvp(setup.program, setup.argv);
  childFailed(setup, errno);
}

// The exec's errno from the child, or 0: the pipe closes unread when the exec
// succeeds.
int execError(int errorPipe) {
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(errorPipe, &error, sizeof error);
    if (got < 0 && errno == EINTR) continue;
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
  }
}

// True when our process group is the foreground of the terminal on
// standard input, so that it is ours to lend.
bool holdsTerminalForeground() {
  return ::isatty(STDIN_FILENO) == 1 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options)
    : foreground_(options.foreground && holdsTerminalForeground()) {
  ownGroup_ = options.ownGroup || foreground_;
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv;
  argv.reserve(texts.size() + 1);
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) fail(errno, program);
  const FileDescriptor errorRead(ends[0]);
  FileDescriptor errorWrite(ends[1]);
  const ChildSetup setup{program.c_str(), argv.data(), options.input,   options.discardOutput,
                         ownGroup_,       foreground_, errorWrite.get()};

  if (options.endEscapees) subreaper_ = std::make_unique<ScopedSubreaper>();
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &saved);
  pid_ = ::fork();
  if (pid_ == 0) becomeChild(setup);
  const int forkError = errno;
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
  if (pid_ < 0) fail(forkError, program);
  startedChildren().push_back(pid_);

  errorWrite.close();
  if (const int error = execError(errorRead.get()); error != 0) {
    reap();
    std::erase(startedChildren(), pid_);
    fail(error, program);
  }
  // Without one (an old kernel) the exit is looked for every few milliseconds.
  exitNotice_ = FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
}

ChildProcess::~ChildProcess() {
  end();
  std::erase(startedChildren(), pid_);
}

bool ChildProcess::hasExited() {
  if (exited_) return true;
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno == EINTR) return false;
    // Reaped by someone else: how it ended is lost, and its group id may be
    // someone else's by now.
    exited_ = true;
    reaped_ = true;
    ownGroup_ = false;
    takeBackTerminal();
    return true;
  }
  if (info.si_pid == 0) return false;
  exited_ = true;
  succeeded_ = info.si_code == CLD_EXITED && info.si_status == 0;
  return true;
}

void ChildProcess::reap() {
  if (reaped_) return;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  if (!exited_) succeeded_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  exited_ = true;
  reaped_ = true;
  takeBackTerminal();
}

void ChildProcess::signalAll(int signal) const {
  const pid_t target = ownGroup_ ? -pid_ : pid_;
  ::kill(target, signal);
  // A stopped process only takes SIGTERM once it runs again.
  if (signal != SIGKILL) ::kill(target, SIGCONT);
}

void ChildProcess::endRestOfGroup() {
  // Only while the child is unreaped can its group id pass to no one else:
  // the group is ended before it is reaped, never after.
  if (ownGroup_ && !reaped_) {
    signalAll(SIGTERM);
    const Clock::time_point giveUp = Clock::now() + endGrace;
    while (groupRuns(pid_) && Clock::now() < giveUp) std::this_thread::sleep_for(exitPollPause);
    if (groupRuns(pid_)) ::kill(-pid_, SIGKILL);
  }
  reap();
  endEscapees();
}

void ChildProcess::endEscapees() {
  if (!subreaper_) return;
  std::erase(startedChildren(), pid_);
  endInheritedChildren(startedChildren());
  subreaper_.reset();
}

ChildProcess::Wait ChildProcess::waitUntil(Deadline deadline, std::span<const pollfd> interruptions) {
  for (;;) {
    if (hasExited()) {
      endRestOfGroup();
      return Wait::Ended;
    }
    if (Clock::now() >= deadline) return Wait::TimedOut;
    const Readiness readiness =
        exitNotice_.isOpen()
            ? waitReady(pollfd{exitNotice_.get(), POLLIN, 0}, deadline, interruptions)
            : waitReady(pollfd{-1, 0, 0}, std::min(deadline, Clock::now() + exitPollPause), interruptions);
    if (readiness == Readiness::Interrupted) return Wait::Interrupted;
  }
}

bool ChildProcess::waitForEnd(std::span<const pollfd> interruptions) {
  while (!reaped_) {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WUNTRACED | WNOHANG);
    if (ended < 0 && errno == EINTR) continue;
    if (ended == 0) {
      // The pidfd tells of an exit only: a stop is seen at the next look.
      const Deadline nextLook = Clock::now() + stopLookPause;
      const Readiness readiness =
          exitNotice_.isOpen()
              ? waitReady(pollfd{exitNotice_.get(), POLLIN, 0}, nextLook, interruptions)
              : waitReady(pollfd{-1, 0, 0}, std::min(nextLook, Clock::now() + exitPollPause), interruptions);
      if (readiness == Readiness::Interrupted) return false;
      continue;
    }
    if (ended == pid_ && WIFSTOPPED(status)) {
      ::kill(ownGroup_ ? -pid_ : pid_, SIGCONT);
      continue;
    }
    succeeded_ = ended == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    exited_ = true;
    reaped_ = true;
  }
  takeBackTerminal();
  return true;
}

void ChildProcess::end() {
  if (reaped_) return;
  if (!hasExited()) {
    signalAll(SIGTERM);
    const Clock::time_point giveUp = Clock::now() + endGrace;
    while (!hasExited() && Clock::now() < giveUp) {
      pollfd exit{exitNotice_.get(), POLLIN, 0};
      const auto pause = std::min<Clock::duration>(exitPollPause, giveUp - Clock::now());
      (void)::poll(&exit, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(pause).count()));
    }
    if (!hasExited()) signalAll(SIGKILL);
  }
  endRestOfGroup();
}

void ChildProcess::takeBackTerminal() {
  if (!foreground_) return;
  foreground_ = false;
  // We are a background job until this returns: SIGTTOU must not stop us.
  sigset_t stopOnOutput;
  sigset_t saved;
  sigemptyset(&stopOnOutput);
  sigaddset(&stopOnOutput, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &stopOnOutput, &saved);
  (void)::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace sys
