#include "sys/end_signal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace sys {

namespace {

// Read by signal handlers, so plain lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free);
volatile std::sig_atomic_t noted = 0;
std::atomic<int> wakeRead{-1};
std::atomic<int> wakeWrite{-1};

void markReadable(int fd) noexcept {
  const char byte = 0;
  // A full pipe is readable already: a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

}  // namespace

void noteEndSignal(int signal) noexcept {
  const int savedErrno = errno;
  // The first signal is the one the run ends with.
  if (noted == 0) noted = signal;
  const int fd = wakeWrite.load();
  if (fd >= 0) markReadable(fd);
  errno = savedErrno;
}

void noteEndSignalFromOutside(const siginfo_t& info) noexcept {
  // A positive code is the kernel's; zero and below are kill, sigqueue and
  // tgkill, with the sender's process id.
  const bool sentByAnotherProcess = info.si_code <= 0 && info.si_pid != ::getpid();
  if (sentByAnotherProcess) noteEndSignal(info.si_signo);
}

int pendingEndSignal() noexcept { return noted; }

int endSignalFd() noexcept {
  if (wakeRead.load() < 0) openEndSignalWake();
  return wakeRead.load();
}

void openEndSignalWake() {
  if (wakeRead.load() >= 0) return;
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead.store(fds[0]);
  wakeWrite.store(fds[1]);
  // A signal noted before the pipe existed still wakes the first waiter.
  if (noted != 0) markReadable(fds[1]);
}

void resetEndSignal() noexcept {
  noted = 0;
  const int fd = wakeRead.load();
  if (fd < 0) return;
  std::array<char, 256> bytes{};
  while (::read(fd, bytes.data(), bytes.size()) > 0) {
  }
  // A signal that came while draining keeps its wake.
  if (noted != 0) markReadable(wakeWrite.load());
}

}  // namespace sys
