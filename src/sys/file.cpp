/*
 * Wraps the raw descriptor calls so that reads and writes retry after EINTR and real errors throw.
 * The full-transfer methods loop over the single-transfer ones, which report a would-block as a
 * return value. A borrowed flag decides, wherever a descriptor is let go, whether it is closed or
 * merely released.
 */
#include "sys/file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "sys/system_failure.hpp"

namespace sys {

namespace {

// Linux moves at most this much in one call; a larger one is cut short anyway.
constexpr std::size_t largestTransfer = 0x7ffff000;

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

File File::open(const std::string& path, int flags, mode_t mode) {
  // The C call would stop the name at a NUL and open something else.
  if (path.find('\0') != std::string::npos) throw SystemFailure(EINVAL, "open", "a name with a NUL in it");
  FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode));
  if (!fd.isOpen()) throw SystemFailure(errno, "open", path);
  return File(std::move(fd), path);
}

File File::borrowed(int fd, std::string name) {
  File file(FileDescriptor(fd), std::move(name));
  // The defaulted move copies this flag, but the emptied source then releases only -1.
  file.borrowed_ = true;
  return file;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Must run while borrowed_ still describes the old descriptor, since moving into fd_ would
    // close it.
    reset();  // a borrowed descriptor is let go, not closed
    fd_ = std::move(other.fd_);
    name_ = std::move(other.name_);
    borrowed_ = std::exchange(other.borrowed_, false);
  }
  return *this;
}

// Runs before fd_ is destroyed, which then finds -1 and closes nothing.
File::~File() {
  if (borrowed_) (void)fd_.release();
}

// Reads errno, so call it directly after the failed system call.
void File::fail(const char* operation) const { throw SystemFailure(errno, operation, name_); }

std::optional<std::size_t> File::readSome(std::span<char> buffer) const {
  for (;;) {
    const ssize_t got = ::read(fd_.get(), buffer.data(), std::min(buffer.size(), largestTransfer));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (wouldBlock(errno)) return std::nullopt;
    if (errno != EINTR) fail("read");
  }
}

std::size_t File::readFull(std::span<char> buffer) const {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const std::optional<std::size_t> got = readSome(buffer.subspan(filled));
    // Bytes already placed in the buffer go unreported here.
    if (!got) throw SystemFailure(EAGAIN, "read", name_);  // not for non-blocking descriptors
    if (*got == 0) break;
    filled += *got;
  }
  return filled;
}

std::size_t File::writeSome(std::string_view bytes) const {
  for (;;) {
    const ssize_t written = ::write(fd_.get(), bytes.data(), std::min(bytes.size(), largestTransfer));
    if (written >= 0) return static_cast<std::size_t>(written);
    if (wouldBlock(errno)) return 0;
    if (errno != EINTR) fail("write");
  }
}

void File::writeAll(std::string_view bytes) const {
  while (!bytes.empty()) {
    const std::size_t written = writeSome(bytes);
    // Without this throw a would-block would spin the loop forever; earlier pieces stay written.
    if (written == 0) throw SystemFailure(EAGAIN, "write", name_);  // not for non-blocking descriptors
    // If 4 of 10 bytes were taken, the next round offers the last 6.
    bytes.remove_prefix(written);
  }
}

struct stat File::status() const {
  struct stat status {};
  if (::fstat(fd_.get(), &status) != 0) fail("read");
  return status;
}

void File::sync() const {
  if (::fsync(fd_.get()) != 0) fail("flush");
}

void File::close() {
  if (borrowed_) {
    (void)fd_.release();
    return;
  }
  // fd_ is already -1 when this throws, so the destructor does not close again.
  if (!fd_.close()) fail("close");
}

void File::reset() noexcept {
  if (borrowed_) {
    (void)fd_.release();
  } else {
    (void)fd_.close();
  }
}

}  // namespace sys
