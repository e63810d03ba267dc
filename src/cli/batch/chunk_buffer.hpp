#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "cli/batch/byte_io.hpp"

namespace cli {

// The unread part of a stream, refilled in large reads. Its size is fixed,
// so a batch is read in constant memory however long it is.
class ChunkBuffer {
 public:
  // The bytes are left uninitialised: only what is read is ever looked at.
  explicit ChunkBuffer(ByteSource& source, std::size_t size = std::size_t{1} << 20)
      : source_(source), bytes_(new char[size]), capacity_(size) {}

  const char* begin() const { return bytes_.get() + begin_; }
  const char* end() const { return bytes_.get() + end_; }
  std::size_t size() const { return end_ - begin_; }
  bool atEnd() const { return ended_; }
  void consume(std::size_t count) { begin_ += count; }

  // Moves the unread bytes to the front and reads more after them; false
  // when the stream has ended (or the buffer is full).
  bool refill();
  ByteSource& source() { return source_; }
  // Forgets what is held, for a new stream from the same source.
  void reset() {
    begin_ = end_ = 0;
    ended_ = false;
  }

 private:
  ByteSource& source_;
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

// Whole records of a stream, cut where one ends, for a reader of its own to
// read as the stream itself would be read from there.
struct RecordChunk {
  std::string bytes;
  long firstLine = 1;
  bool afterCr = false;  // the record before ended in CR: an LF first belongs to it
};

}  // namespace cli
