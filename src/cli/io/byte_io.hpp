#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cases/shortest_number.hpp"
#include "cli/case/case_names.hpp"
#include "sys/file.hpp"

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
  // Whether a read now would block for want of input; false when that
  // cannot happen or cannot be told.
  virtual bool wouldWait() { return false; }
  // Whether someone types it at a terminal.
  virtual bool isTerminal() const { return false; }
  // The reader has handed on all it has and reads on for a while without
  // giving anything (past a record too long to take): like a wait.
  virtual void idle() {}
};

// Where the output and the error lines go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // All of it, or IoFailure.
  virtual void write(std::string_view bytes) = 0;
};

// A descriptor as a batch: read through sys::File, its failures as IoFailure.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : file_(sys::File::borrowed(fd, "the batch")) {}
  // The file of a path, owned; raises IoFailure naming the path.
  static FdSource open(const std::string& path);

  std::size_t read(std::span<char> into) override;
  // Never for a regular file; otherwise whether nothing is ready now.
  bool wouldWait() override;
  bool isTerminal() const override;

 private:
  explicit FdSource(sys::File file) : file_(std::move(file)) {}

  sys::File file_;
  enum class Kind : unsigned char { Unknown, RegularFile, Other } kind_ = Kind::Unknown;
};

// Calls beforeWait before each read of the source that would block, and
// when the reader is idle: the moment to pass on what was made of the input
// so far, so that a slow pipe still streams while a file is read in large
// buffers undisturbed.
class WaitNoticingSource : public ByteSource {
 public:
  WaitNoticingSource(ByteSource& source, std::function<void()> beforeWait)
      : source_(source), beforeWait_(std::move(beforeWait)) {}

  std::size_t read(std::span<char> into) override {
    if (source_.wouldWait()) beforeWait_();
    return source_.read(into);
  }
  bool wouldWait() override { return source_.wouldWait(); }
  void idle() override { beforeWait_(); }

 private:
  ByteSource& source_;
  std::function<void()> beforeWait_;
};

class FdSink : public ByteSink {
 public:
  FdSink(int fd, std::string name) : file_(sys::File::borrowed(fd, std::move(name))) {}
  void write(std::string_view bytes) override;
  // A pipe's buffer made large, so that a batch's large writes go through
  // in few wake-ups of the reader; nothing for any other file.
  void widenPipe();

 private:
  sys::File file_;
};

class DiscardSink : public ByteSink {
 public:
  void write(std::string_view) override {}
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view text = {}) : text_(text) {}
  std::size_t read(std::span<char> into) override;
  void assign(std::string_view text) { text_ = text; }

 private:
  std::string_view text_;
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

// The output of a run: rows are put straight into one large buffer and
// handed on in large writes, so that a batch costs few copies and system
// calls.
class Output {
 public:
  explicit Output(ByteSink& sink);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(char c) {
    if (size_ == capacity) flush();
    bytes_[size_++] = c;
  }
  void put(std::string_view text) {
    if (text.empty()) return;  // an empty view may have no data at all
    if (text.size() > capacity - size_) return putLong(text);
    std::memcpy(bytes_.get() + size_, text.data(), text.size());
    size_ += text.size();
  }
  // The shortest text that reads back to the same float ("0.1", "12.8",
  // "1e+20"). The value is finite: every stored value is.
  void number(float x);
  // The same for a double: its own shortest round-trip text.
  void number(double x);
  // Whole numbers such as line numbers.
  void number(long n);

  // After each row: passes the buffer on once it is well filled.
  void rowDone() {
    if (size_ >= flushAt) flush();
  }
  void flush();
  bool empty() const { return size_ == 0; }
  // Where the bytes go, for those written past the buffer once it is flushed.
  ByteSink& sink() { return sink_; }

 private:
  static constexpr std::size_t capacity = std::size_t{1} << 17;
  static constexpr std::size_t flushAt = capacity / 2;
  // Room for any number's text.
  static constexpr std::size_t numberRoom = 32;

  void putLong(std::string_view text);
  char* room(std::size_t count) {
    if (count > capacity - size_) flush();
    return bytes_.get() + size_;
  }

  ByteSink& sink_;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::unique_ptr<ShortestTextMemo> doubles_;
};

}  // namespace cli
