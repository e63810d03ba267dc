#pragma once

#include <utility>

namespace sys {

// An open file descriptor, closed when it goes out of scope on every path.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }

  // Closes now, for callers that must know whether the close succeeded.
  bool close();
  // Lets go of the descriptor without closing it.
  int release() { return std::exchange(fd_, -1); }

 private:
  void reset();

  int fd_ = -1;
};

}  // namespace sys
