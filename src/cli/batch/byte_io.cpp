#include "cli/batch/byte_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "sys/system_failure.hpp"

namespace cli {

namespace {

// Failures of the files as this program's own, at the edge.
template <typename Call>
auto guarded(Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const sys::SystemFailure& failure) {
    throw IoFailure(failure.what());
  }
}

}  // namespace

FdSource FdSource::open(const std::string& path) {
  return FdSource(guarded([&] { return sys::File::open(path, O_RDONLY); }));
}

std::size_t FdSource::read(std::span<char> into) {
  return guarded([&] {
    for (;;) {
      if (const std::optional<std::size_t> count = file_.readSome(into)) return *count;
      // A descriptor left non-blocking: wait for it as a blocking one would.
      pollfd ready{file_.fd(), POLLIN, 0};
      (void)::poll(&ready, 1, -1);
    }
  });
}

bool FdSource::wouldWait() {
  if (kind_ == Kind::Unknown) {
    struct stat status {};
    kind_ = ::fstat(file_.fd(), &status) == 0 && S_ISREG(status.st_mode) ? Kind::RegularFile : Kind::Other;
  }
  if (kind_ == Kind::RegularFile) return false;
  pollfd ready{file_.fd(), POLLIN, 0};
  // An end or an error is no wait: the read returns at once.
  return ::poll(&ready, 1, 0) == 0;
}

bool FdSource::isTerminal() const { return ::isatty(file_.fd()) == 1; }

void FdSink::write(std::string_view bytes) {
  guarded([&] { file_.writeAll(bytes); });
}

void FdSink::widenPipe() {
  struct stat status {};
  constexpr int pipeBytes = 1 << 20;
  // Refused beyond /proc/sys/fs/pipe-max-size for a user: the pipe stays as it was.
  if (::fstat(file_.fd(), &status) == 0 && S_ISFIFO(status.st_mode))
    (void)::fcntl(file_.fd(), F_SETPIPE_SZ, pipeBytes);
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
  constexpr mode_t everyoneMayRead = 0666;  // less the umask
  guarded([&] {
    sys::File file = sys::File::open(path, O_WRONLY | O_CREAT | O_TRUNC, everyoneMayRead);
    file.writeAll(bytes);
    file.close();
  });
}

// Left uninitialised: only what is put is written.
Output::Output(ByteSink& sink) : sink_(sink), bytes_(new char[capacity]) {}

void Output::number(float x) {
  char* const at = room(numberRoom);
  size_ = static_cast<std::size_t>(std::to_chars(at, at + numberRoom, x).ptr - bytes_.get());
}

void Output::number(double x) {
  // Made at the first double, as many outputs write none.
  if (!doubles_) doubles_ = std::make_unique<ShortestTextMemo>();
  char* const at = room(numberRoom);
  size_ += doubles_->write(x, at);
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
