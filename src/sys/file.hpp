#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "sys/file_descriptor.hpp"

namespace sys {

// An open file, device, pipe or terminal, and the one way this program reads
// and writes them: a call broken by a signal is made again, a short read or
// write is what it is, and every failure is a SystemFailure naming the
// operation and the file. Closed by RAII on every path unless borrowed.
class File {
 public:
  // open(2) with these flags, close-on-exec and never a controlling terminal.
  static File open(const std::string& path, int flags, mode_t mode = 0666);
  // A descriptor someone else opened and closes (standard output, say).
  static File borrowed(int fd, std::string name);
  // Takes over a descriptor opened elsewhere.
  File(FileDescriptor fd, std::string name) : fd_(std::move(fd)), name_(std::move(name)) {}

  File(File&&) noexcept = default;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  int fd() const { return fd_.get(); }
  bool isOpen() const { return fd_.isOpen(); }
  const std::string& name() const { return name_; }

  // What is there now, up to the size of the buffer: 0 at the end of the
  // file; nothing when a non-blocking descriptor has nothing yet.
  std::optional<std::size_t> readSome(std::span<char> buffer) const;
  // Fills the buffer, short only at the end of the file. Blocking descriptors.
  std::size_t readFull(std::span<char> buffer) const;

  // As much as the descriptor takes at once, a large write in pieces it can
  // take: 0 when a non-blocking descriptor takes nothing now.
  std::size_t writeSome(std::string_view bytes) const;
  // All of bytes, however many writes that takes. Blocking descriptors.
  void writeAll(std::string_view bytes) const;

  struct stat status() const;
  void sync() const;
  // Closes now, so that a failed close is a failure too.
  void close();
  // Closes now without asking how it went: a pipe's end, a file given up.
  void reset() noexcept;

 private:
  [[noreturn]] void fail(const char* operation) const;

  FileDescriptor fd_;
  std::string name_;
  bool borrowed_ = false;
};

}  // namespace sys
