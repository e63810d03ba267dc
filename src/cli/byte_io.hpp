#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sys/file_descriptor.hpp"

namespace cli {

// A file that cannot be opened, read or written.
class IoFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a batch comes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to into.size() bytes; 0 at the end. Raises IoFailure.
  virtual std::size_t read(std::span<char> into) = 0;
};

// Where the output and the error lines go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // All of it, or IoFailure.
  virtual void write(std::string_view bytes) = 0;
};

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  // The file of a path, owned; raises IoFailure naming the path.
  static FdSource open(const std::string& path);

  std::size_t read(std::span<char> into) override;

 private:
  FdSource(sys::FileDescriptor owned) : owned_(std::move(owned)), fd_(owned_.get()) {}

  sys::FileDescriptor owned_;
  int fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  std::size_t read(std::span<char> into) override;

 private:
  std::string_view text_;
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

// The output of a run: rows are appended to buffer() and handed on in large
// writes, so that a batch costs few system calls.
class Output {
 public:
  explicit Output(ByteSink& sink) : sink_(sink) { buffer_.reserve(flushAt + flushAt / 4); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::string& buffer() { return buffer_; }
  void rowDone() {
    if (buffer_.size() >= flushAt) flush();
  }
  void flush() {
    if (buffer_.empty()) return;
    sink_.write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t flushAt = std::size_t{1} << 16;
  ByteSink& sink_;
  std::string buffer_;
};

}  // namespace cli
