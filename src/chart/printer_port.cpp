#include "chart/printer_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "console/failure.hpp"
#include "console/run_end.hpp"
#include "sys/child_process.hpp"
#include "sys/file_descriptor.hpp"
#include "sys/ready_wait.hpp"
#include "sys/signal_action.hpp"

namespace chart {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t printerColumns = 80;
constexpr std::string_view printerLineEnd = "\r\n";

constexpr const char* defaultPrinter = "/dev/lp0";
constexpr double defaultTimeoutSeconds = 10;
constexpr double longestTimeoutSeconds = 24 * 60 * 60;
// How often a device that refuses while saying it is ready is tried again.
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

sys::Deadline deadlineAfter(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Waits as sys::waitReady does; the end of the run ends the wait with
// ProgramEnd.
void waitReady(pollfd target, sys::Deadline deadline) {
  if (sys::waitReady(target, deadline, console::runEndDescriptors()) == sys::Readiness::Interrupted)
    throw console::endOfRun();
}

// Writes all of bytes to a non-blocking descriptor before the deadline.
// 0 when done, ETIMEDOUT when the deadline passed, else the write's error;
// ProgramEnd when the run ends meanwhile.
int writeBefore(int fd, std::string_view bytes, sys::Deadline deadline) {
  // A printer command that has gone away would end the whole program with
  // SIGPIPE; while we write it is ignored, so the write fails with EPIPE.
  const sys::ScopedSignalAction brokenPipeIgnored(SIGPIPE, SIG_IGN);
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
    try {
      if (refused) waitReady(pollfd{-1, 0, 0}, std::min(deadline, Clock::now() + retryPause));
      refused = true;
      waitReady(pollfd{fd, POLLOUT, 0}, deadline);
    } catch (const std::system_error& failure) {
      return failure.code().value();
    }
  }
  return 0;
}

// A device or a file; a file takes every copy after the ones before it.
// A file the copy created and could not complete is removed again.
class DevicePrinter final : public PrinterPort {
 public:
  DevicePrinter(sys::FileDescriptor device, std::string name, double timeoutSeconds, bool created)
      : device_(std::move(device)),
        name_(std::move(name)),
        timeoutSeconds_(timeoutSeconds),
        created_(created) {}

  void send(std::string_view bytes) override {
    const int error = writeBefore(device_.get(), bytes, deadlineAfter(timeoutSeconds_));
    if (error != 0) failAndRemove(error);
  }

  void finish() override {
    if (!device_.close()) failAndRemove(errno);
  }

 private:
  [[noreturn]] void failAndRemove(int error) {
    device_.close();
    if (created_) ::unlink(name_.c_str());
    fail("cannot print on " + name_, error);
  }

 private:
  sys::FileDescriptor device_;
  std::string name_;
  double timeoutSeconds_;
  bool created_;
};

std::unique_ptr<PrinterPort> openDevice(const std::string& name, bool mayCreate, double timeoutSeconds) {
  // Never truncated: a device must not be, and a file keeps earlier copies.
  // Non-blocking, so a device that does not answer is timed out.
  const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  sys::FileDescriptor device(::open(name.c_str(), flags));
  bool created = false;
  if (!device.isOpen() && errno == ENOENT && mayCreate) {
    // Exclusive, so that only a file this copy made is ever removed.
    device = sys::FileDescriptor(::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666));
    created = device.isOpen();
    // A link to a file yet to be made: created there as before, never removed.
    if (!device.isOpen() && errno == EEXIST)
      device = sys::FileDescriptor(::open(name.c_str(), flags | O_CREAT, 0666));
  }
  if (!device.isOpen()) fail("cannot open the printer " + name, errno);
  return std::make_unique<DevicePrinter>(std::move(device), name, timeoutSeconds, created);
}

// The lines piped to a command such as lp. The command comes from the
// environment, never from what the operator types, so /bin/sh runs it as
// written there, arguments and quoting included. It runs in a process group
// of its own, and what it moves to a session of its own is inherited and
// ended with it, so that however the copy ends nothing it started lives on.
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
    // Its messages ("request id is ...") would scribble over the screen.
    const sys::ChildOptions options{
        .input = output.get(), .discardOutput = true, .ownGroup = true, .endEscapees = true};
    try {
      command_.emplace("/bin/sh", std::vector<std::string>{"sh", "-c", command}, options);
    } catch (const std::system_error& failure) {
      fail("cannot start the printer command", failure.code().value());
    }
  }

  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;
  // A copy given up half-way ends the command and all it started.
  ~CommandPrinter() override = default;

  void send(std::string_view bytes) override {
    int error = 0;
    try {
      error = writeBefore(input_.get(), bytes, deadlineAfter(timeoutSeconds_));
    } catch (const console::ProgramEnd&) {
      command_->end();
      throw;
    }
    if (error == 0) return;
    // Mostly EPIPE: the command ended before it had read everything.
    input_.close();
    if (error == ETIMEDOUT || !endedInTime()) command_->end();
    fail("cannot print through the printer command", error);
  }

  void finish() override {
    // The end of its input tells the command that the copy is complete.
    input_.close();
    if (!endedInTime()) {
      command_->end();
      throw console::PrinterFailure("the printer command did not end in time");
    }
    if (!command_->succeeded()) throw console::PrinterFailure("the printer command failed");
  }

 private:
  // Whether the command ended before the time-out. The end of the run ends
  // it at once.
  bool endedInTime() {
    sys::ChildProcess::Wait wait = sys::ChildProcess::Wait::TimedOut;
    try {
      wait = command_->waitUntil(deadlineAfter(timeoutSeconds_), console::runEndDescriptors());
    } catch (const std::system_error& failure) {
      command_->end();
      fail("cannot wait for the printer command", failure.code().value());
    }
    if (wait == sys::ChildProcess::Wait::Interrupted) {
      command_->end();
      throw console::endOfRun();
    }
    return wait == sys::ChildProcess::Wait::Ended;
  }

  // Declared first, so that its input is closed before it is ended.
  std::optional<sys::ChildProcess> command_;
  sys::FileDescriptor input_;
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
  if (named[0] == '|') {
    const std::string_view command(named + 1);
    // An empty command would "print" into a shell that reads nothing.
    if (command.find_first_not_of(" \t") == std::string_view::npos) {
      throw console::PrinterFailure("no printer command");
    }
    return std::make_unique<CommandPrinter>(std::string(command), timeout);
  }
  return openDevice(named, true, timeout);
}

}  // namespace chart
