#include "chart/printer_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "console/failure.hpp"
#include "sys/file_descriptor.hpp"

extern char** environ;

namespace chart {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t printerColumns = 80;
constexpr std::string_view printerLineEnd = "\r\n";

constexpr const char* defaultPrinter = "/dev/lp0";
constexpr double defaultTimeoutSeconds = 10;
constexpr double longestTimeoutSeconds = 24 * 60 * 60;
// How often a device that refuses while saying it is ready, or a command we
// wait for, is looked at again.
constexpr auto retryPause = std::chrono::milliseconds(10);

[[noreturn]] void fail(const std::string& what, int error) {
  throw console::PrinterFailure(what + ": " + std::strerror(error));
}

double timeoutSeconds() {
  const char* text = std::getenv("TELEOPT_PRINTER_TIMEOUT");
  if (text == nullptr) return defaultTimeoutSeconds;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  // Anything but a sensible number of seconds keeps the default.
  if (end == text || *end != '\0' || !(seconds > 0) || seconds > longestTimeoutSeconds) {
    return defaultTimeoutSeconds;
  }
  return seconds;
}

Clock::time_point deadlineAfter(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void sleepAtMostUntil(Clock::time_point deadline) {
  std::this_thread::sleep_for(std::min<Clock::duration>(retryPause, deadline - Clock::now()));
}

// A printer command that has gone away would end the whole program with
// SIGPIPE; while we write it is ignored, so the write fails with EPIPE.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;
  ~BrokenPipeIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }

 private:
  struct sigaction saved_ {};
};

// Writes all of bytes to a non-blocking descriptor before the deadline.
// 0 when done, ETIMEDOUT when the deadline passed, else the write's error.
int writeBefore(int fd, std::string_view bytes, Clock::time_point deadline) {
  const BrokenPipeIgnored brokenPipeIgnored;
  bool refused = false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      refused = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (Clock::now() >= deadline) return ETIMEDOUT;
    // Some devices report that they are ready and still take nothing: do not
    // spin on them.
    if (refused) sleepAtMostUntil(deadline);
    refused = true;
    pollfd waiting{fd, POLLOUT, 0};
    if (::poll(&waiting, 1, millisecondsUntil(deadline)) < 0 && errno != EINTR) return errno;
  }
  return 0;
}

// A device or a file; a file takes every copy after the ones before it.
class DevicePrinter final : public PrinterPort {
 public:
  DevicePrinter(sys::FileDescriptor device, std::string name, double timeoutSeconds)
      : device_(std::move(device)), name_(std::move(name)), timeoutSeconds_(timeoutSeconds) {}

  void send(std::string_view bytes) override {
    const int error = writeBefore(device_.get(), bytes, deadlineAfter(timeoutSeconds_));
    if (error != 0) fail("cannot print on " + name_, error);
  }

  void finish() override {
    if (!device_.close()) fail("cannot print on " + name_, errno);
  }

 private:
  sys::FileDescriptor device_;
  std::string name_;
  double timeoutSeconds_;
};

std::unique_ptr<PrinterPort> openDevice(const std::string& name, bool mayCreate, double timeoutSeconds) {
  // Never truncated: a device must not be, and a file keeps earlier copies.
  // Non-blocking, so a device that does not answer is timed out.
  const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (mayCreate ? O_CREAT : 0);
  sys::FileDescriptor device(::open(name.c_str(), flags, 0666));
  if (!device.isOpen()) fail("cannot open the printer " + name, errno);
  return std::make_unique<DevicePrinter>(std::move(device), name, timeoutSeconds);
}

// The settings a spawned command starts with, released on every path.
struct SpawnSettings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;

  explicit SpawnSettings(int input) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    // Its messages ("request id is ...") would scribble over the screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
};

// The lines piped to a command such as lp. The command comes from the
// environment, never from what the operator types, so /bin/sh runs it as
// written there, arguments and quoting included.
class CommandPrinter final : public PrinterPort {
 public:
  CommandPrinter(const std::string& command, double timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) fail("cannot start the printer command", errno);
    const sys::FileDescriptor output(ends[0]);
    input_ = sys::FileDescriptor(ends[1]);
    // Only our end is non-blocking, so a command that stops reading is timed out.
    if (::fcntl(input_.get(), F_SETFL, ::fcntl(input_.get(), F_GETFL) | O_NONBLOCK) != 0) {
      fail("cannot start the printer command", errno);
    }
    const SpawnSettings settings(output.get());
    std::string shell = "sh", option = "-c", text = command;
    char* arguments[] = {shell.data(), option.data(), text.data(), nullptr};
    const int error =
        ::posix_spawn(&child_, "/bin/sh", &settings.actions, &settings.attributes, arguments, environ);
    if (error != 0) {
      child_ = -1;
      fail("cannot start the printer command", error);
    }
  }

  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  ~CommandPrinter() override {
    input_.close();
    if (child_ > 0 && !awaitEnd(deadlineAfter(timeoutSeconds_))) stop();
  }

  void send(std::string_view bytes) override {
    const int error = writeBefore(input_.get(), bytes, deadlineAfter(timeoutSeconds_));
    if (error == 0) return;
    // Mostly EPIPE: the command ended before it had read everything.
    input_.close();
    if (error == ETIMEDOUT || !awaitEnd(deadlineAfter(timeoutSeconds_))) stop();
    fail("cannot print through the printer command", error);
  }

  void finish() override {
    // The end of its input tells the command that the copy is complete.
    input_.close();
    const std::optional<bool> succeeded = awaitEnd(deadlineAfter(timeoutSeconds_));
    if (!succeeded) {
      stop();
      throw console::PrinterFailure("the printer command did not end in time");
    }
    if (!*succeeded) throw console::PrinterFailure("the printer command failed");
  }

 private:
  // Once the command has ended and been reaped: whether it exited with
  // status 0. Nothing when it is still running at the deadline.
  std::optional<bool> awaitEnd(Clock::time_point deadline) {
    for (;;) {
      int status = 0;
      const pid_t ended = ::waitpid(child_, &status, WNOHANG);
      if (ended == child_) {
        child_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      if (ended < 0 && errno != EINTR) {
        // Reaped by someone else: how it ended is lost.
        child_ = -1;
        return false;
      }
      if (ended == 0 && Clock::now() >= deadline) return std::nullopt;
      if (ended == 0) sleepAtMostUntil(deadline);
    }
  }

  // Ends a command that does not answer, and reaps it so no zombie is left.
  void stop() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
  }

  sys::FileDescriptor input_;
  pid_t child_ = -1;
  double timeoutSeconds_;
};

}  // namespace

void printLine(PrinterPort& printer, const std::vector<std::string>& pieces) {
  std::string bytes;
  std::size_t column = 0;  // characters sent on the current printer line
  for (const std::string& piece : pieces) {
    if (column > 0 && column + piece.size() > printerColumns && piece.size() <= printerColumns) {
      bytes += printerLineEnd;
      column = 0;
    }
    for (char c : piece) {
      bytes += c;
      if (++column == printerColumns) {
        bytes += printerLineEnd;
        column = 0;
      }
    }
  }
  bytes += printerLineEnd;
  printer.send(bytes);
}

std::unique_ptr<PrinterPort> openConfiguredPrinter() {
  const double timeout = timeoutSeconds();
  const char* named = std::getenv("TELEOPT_PRINTER");
  // The default port is never created: without a printer the copy fails.
  if (named == nullptr || *named == '\0') return openDevice(defaultPrinter, false, timeout);
  if (named[0] == '|') return std::make_unique<CommandPrinter>(named + 1, timeout);
  return openDevice(named, true, timeout);
}

}  // namespace chart
