#include "printer/printer_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "printer/printer_failure.hpp"
#include "sys/child_process.hpp"
#include "sys/file.hpp"
#include "sys/file_descriptor.hpp"
#include "sys/ready_wait.hpp"
#include "sys/run_end.hpp"
#include "sys/signal_action.hpp"
#include "sys/system_failure.hpp"

namespace printer {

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
  throw PrinterFailure(what + ": " + std::strerror(error));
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
  if (sys::waitReady(target, deadline, sys::runEndDescriptors()) == sys::Readiness::Interrupted)
    throw sys::endOfRun();
}

// Writes all of bytes to a non-blocking file before the deadline.
// SystemFailure (ETIMEDOUT once the deadline has passed); ProgramEnd when the
// run ends meanwhile.
void writeBefore(const sys::File& file, std::string_view bytes, sys::Deadline deadline) {
  // A printer command that has gone away would end the whole program with
  // SIGPIPE; while we write it is ignored, so the write fails with EPIPE.
  const sys::ScopedSignalAction brokenPipeIgnored(SIGPIPE, SIG_IGN);
  bool refused = false;
  while (!bytes.empty()) {
    const std::size_t written = file.writeSome(bytes);
    if (written > 0) {
      bytes.remove_prefix(written);
      refused = false;
      continue;
    }
    if (Clock::now() >= deadline) throw sys::SystemFailure(ETIMEDOUT, "write", file.name());
    // Some devices report that they are ready and still take nothing: do not
    // spin on them.
    if (refused) waitReady(pollfd{-1, 0, 0}, std::min(deadline, Clock::now() + retryPause));
    refused = true;
    waitReady(pollfd{file.fd(), POLLOUT, 0}, deadline);
  }
}

// A device or a file; a file takes every copy after the ones before it.
// A file the copy created and could not complete is removed again.
class DevicePrinter final : public PrinterPort {
 public:
  DevicePrinter(sys::File device, double timeoutSeconds, bool created)
      : device_(std::move(device)), timeoutSeconds_(timeoutSeconds), created_(created) {}

  void send(std::string_view bytes) override {
    try {
      writeBefore(device_, bytes, deadlineAfter(timeoutSeconds_));
    } catch (const sys::SystemFailure& failure) {
      failAndRemove(failure.error());
    }
  }

  void finish() override {
    try {
      device_.close();
    } catch (const sys::SystemFailure& failure) {
      failAndRemove(failure.error());
    }
  }

 private:
  [[noreturn]] void failAndRemove(int error) {
    const std::string name = device_.name();
    device_.reset();
    if (created_) ::unlink(name.c_str());
    fail("cannot print on " + name, error);
  }

  sys::File device_;
  double timeoutSeconds_;
  bool created_;
};

std::unique_ptr<PrinterPort> openDevice(const std::string& name, bool mayCreate, double timeoutSeconds) {
  // Never truncated: a device must not be, and a file keeps earlier copies.
  // Non-blocking, so a device that does not answer is timed out.
  constexpr int flags = O_WRONLY | O_APPEND | O_NONBLOCK;
  const auto opened = [&](int more) -> std::optional<sys::File> {
    try {
      return sys::File::open(name, flags | more);
    } catch (const sys::SystemFailure& failure) {
      errno = failure.error();
      return std::nullopt;
    }
  };
  std::optional<sys::File> device = opened(0);
  bool created = false;
  if (!device && errno == ENOENT && mayCreate) {
    // Exclusive, so that only a file this copy made is ever removed.
    device = opened(O_CREAT | O_EXCL);
    created = device.has_value();
    // A link to a file yet to be made: created there as before, never removed.
    if (!device && errno == EEXIST) device = opened(O_CREAT);
  }
  if (!device) fail("cannot open the printer " + name, errno);
  return std::make_unique<DevicePrinter>(*std::move(device), timeoutSeconds, created);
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
    input_ = sys::File(sys::FileDescriptor(ends[1]), "the printer command");
    // Only our end is non-blocking, so a command that stops reading is timed out.
    if (::fcntl(input_.fd(), F_SETFL, ::fcntl(input_.fd(), F_GETFL) | O_NONBLOCK) != 0) {
      fail("cannot start the printer command", errno);
    }
    // Its messages ("request id is ...") would scribble over the screen.
    const sys::ChildOptions options{
        .input = output.get(), .discardOutput = true, .ownGroup = true, .endEscapees = true};
    try {
      command_.emplace("/bin/sh", std::vector<std::string>{"sh", "-c", command}, options);
    } catch (const sys::SystemFailure& failure) {
      fail("cannot start the printer command", failure.error());
    }
  }

  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;
  // A copy given up half-way ends the command and all it started.
  ~CommandPrinter() override = default;

  void send(std::string_view bytes) override {
    int error = 0;
    try {
      writeBefore(input_, bytes, deadlineAfter(timeoutSeconds_));
      return;
    } catch (const sys::ProgramEnd&) {
      command_->end();
      throw;
    } catch (const sys::SystemFailure& failure) {
      error = failure.error();
    }
    // Mostly EPIPE: the command ended before it had read everything.
    input_.reset();
    if (error == ETIMEDOUT || !endedInTime()) command_->end();
    fail("cannot print through the printer command", error);
  }

  void finish() override {
    // The end of its input tells the command that the copy is complete.
    input_.reset();
    if (!endedInTime()) {
      command_->end();
      throw PrinterFailure("the printer command did not end in time");
    }
    if (!command_->succeeded()) throw PrinterFailure("the printer command failed");
  }

 private:
  // Whether the command ended before the time-out. The end of the run ends
  // it at once.
  bool endedInTime() {
    sys::ChildProcess::Wait wait = sys::ChildProcess::Wait::TimedOut;
    try {
      wait = command_->waitUntil(deadlineAfter(timeoutSeconds_), sys::runEndDescriptors());
    } catch (const sys::SystemFailure& failure) {
      command_->end();
      fail("cannot wait for the printer command", failure.error());
    }
    if (wait == sys::ChildProcess::Wait::Interrupted) {
      command_->end();
      throw sys::endOfRun();
    }
    return wait == sys::ChildProcess::Wait::Ended;
  }

  // Declared first, so that its input is closed before it is ended.
  std::optional<sys::ChildProcess> command_;
  sys::File input_{sys::FileDescriptor(), "the printer command"};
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
      throw PrinterFailure("no printer command");
    }
    return std::make_unique<CommandPrinter>(std::string(command), timeout);
  }
  return openDevice(named, true, timeout);
}

}  // namespace printer
