#include "cli/batch/byte_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace cli {

namespace {

std::string systemReason() { return std::strerror(errno); }

}  // namespace

FdSource FdSource::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw IoFailure("cannot open " + path + ": " + systemReason());
  return FdSource(sys::FileDescriptor(fd));
}

std::size_t FdSource::read(std::span<char> into) {
  for (;;) {
    const ssize_t count = ::read(fd_, into.data(), into.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw IoFailure("cannot read the batch: " + systemReason());
  }
}

bool FdSource::wouldWait() {
  if (kind_ == Kind::Unknown) {
    struct stat status {};
    kind_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) ? Kind::RegularFile : Kind::Other;
  }
  if (kind_ == Kind::RegularFile) return false;
  pollfd ready{fd_, POLLIN, 0};
  // An end or an error is no wait: the read returns at once.
  return ::poll(&ready, 1, 0) == 0;
}

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw IoFailure("cannot write: " + systemReason());
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
  constexpr mode_t everyoneMayRead = 0666;  // less the umask
  sys::FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, everyoneMayRead));
  if (!file.isOpen()) throw IoFailure("cannot write " + path + ": " + systemReason());
  try {
    FdSink(file.get()).write(bytes);
  } catch (const IoFailure&) {
    throw IoFailure("cannot write " + path + ": " + systemReason());
  }
  if (!file.close()) throw IoFailure("cannot write " + path + ": " + systemReason());
}

// Left uninitialised: only what is put is written.
Output::Output(ByteSink& sink) : sink_(sink), bytes_(new char[capacity]) {}

void Output::number(float x) {
  char* const at = room(numberRoom);
  size_ = static_cast<std::size_t>(std::to_chars(at, at + numberRoom, x).ptr - bytes_.get());
}

void Output::number(double x) {
  char* const at = room(numberRoom);
  size_ = static_cast<std::size_t>(std::to_chars(at, at + numberRoom, x).ptr - bytes_.get());
}

void Output::number(long n) {
  char* const at = room(numberRoom);
  size_ = static_cast<std::size_t>(std::to_chars(at, at + numberRoom, n).ptr - bytes_.get());
}

void Output::flush() {
  if (size_ == 0) return;
  // Emptied first: a sink that fails leaves nothing to be written twice.
  const std::size_t size = std::exchange(size_, 0);
  sink_.write(std::string_view(bytes_.get(), size));
}

void Output::putLong(std::string_view text) {
  flush();
  if (text.size() > capacity) return sink_.write(text);
  std::memcpy(bytes_.get(), text.data(), text.size());
  size_ = text.size();
}

std::size_t StringSource::read(std::span<char> into) {
  const std::size_t count = std::min(into.size(), text_.size());
  std::copy_n(text_.data(), count, into.data());
  text_.remove_prefix(count);
  return count;
}

}  // namespace cli
