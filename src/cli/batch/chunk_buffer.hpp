#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "cli/io/byte_io.hpp"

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
  // Bytes at hand; false at the end of the stream.
  bool haveBytes() {
    while (size() == 0) {
      if (!refill()) return false;
    }
    return true;
  }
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

// The LFs in [begin, end), eight bytes at a time: the count that tells a
// chunk's line numbers, at about the speed the bytes are copied.
std::size_t countLineFeeds(const char* begin, const char* end);

// Where a reader stands between two records of its stream.
struct RecordPosition {
  long line = 1;          // the next record's first line
  bool afterCr = false;   // the last record ended in CR: an LF right after it is part of that
  bool skipping = false;  // the record reported last was too long: the rest of it is read past first
};

// A scanner tells where the records of one format end, and nothing else:
//   window: a record's end is looked for no further than this past its
//     start; a record that has none there is too long;
//   startRecord(): a record starts;
//   scan(p, end): on to the record's end (true, p just past its line end)
//     or to end (false, the state kept for the bytes after);
//   lineEnds(), endedInCr(): of the record scanned;
//   wholeRecords(begin, end, lines): how many bytes of whole records a
//     record that starts at begin is followed by up to end, where a quick
//     look can tell (0 where it cannot), and the line ends in them.

// Reads on to the end of a record reported as too long (or of the stream).
template <typename Scanner>
void skipRecordRest(ChunkBuffer& buffer, Scanner& scanner, RecordPosition& at) {
  buffer.source().idle();
  for (;;) {
    const char* p = buffer.begin();
    const bool ended = scanner.scan(p, buffer.end());
    buffer.consume(static_cast<std::size_t>(p - buffer.begin()));
    if (ended) {
      at.afterCr = scanner.endedInCr();
      break;
    }
    if (!buffer.refill()) break;
  }
  at.skipping = false;
  at.line += scanner.lineEnds();
}

// Whole records, unread, until chunk holds about target bytes or the source
// would keep us waiting; false at the end. A record over the limit comes
// alone, cut just past the limit, and is then read past here: its reader
// reports it as this one would.
template <typename Scanner>
class RecordTaker {
 public:
  RecordTaker(ChunkBuffer& buffer, Scanner& scanner, RecordPosition& at, RecordChunk& chunk)
      : buffer_(buffer), scanner_(scanner), at_(at), chunk_(chunk) {}

  bool take(std::size_t target) {
    chunk_.bytes.clear();
    if (at_.skipping) skipRecordRest(buffer_, scanner_, at_);
    chunk_.firstLine = at_.line;
    chunk_.afterCr = at_.afterCr;
    while (taken() < target) {
      const Next next = nextRecords(target);
      if (next == Next::Stop) break;
      if (next == Next::Handed) return true;
    }
    move();
    return !chunk_.bytes.empty();
  }

 private:
  // After a step: on to more records, stop with what the chunk holds, or the
  // chunk is complete as it stands.
  enum class Next : unsigned char { On, Stop, Handed };

  std::size_t taken() const { return chunk_.bytes.size() + done_; }
  // The whole records at the front of the buffer into the chunk.
  void move() {
    chunk_.bytes.append(buffer_.begin(), done_);
    buffer_.consume(done_);
    done_ = 0;
  }

  Next nextRecords(std::size_t target) {
    if (done_ == buffer_.size()) {
      move();
      if (!chunk_.bytes.empty() && buffer_.source().wouldWait()) return Next::Stop;
      if (!buffer_.haveBytes()) return Next::Stop;
    }
    if (at_.afterCr) {
      at_.afterCr = false;
      if (buffer_.begin()[done_] == '\n') {
        ++done_;
        return Next::On;
      }
    }
    // Most records are told apart at a glance, without a scan byte by byte.
    long lines = 0;
    const std::size_t room = std::min({buffer_.size() - done_, Scanner::window, target - taken()});
    const char* const from = buffer_.begin() + done_;
    if (const std::size_t whole = scanner_.wholeRecords(from, from + room, lines)) {
      done_ += whole;
      at_.line += lines;
      return Next::On;
    }
    return oneRecord();
  }

  Next oneRecord() {
    constexpr std::size_t window = Scanner::window;
    scanner_.startRecord();
    std::size_t scanned = done_;
    for (;;) {
      const char* p = buffer_.begin() + scanned;
      const bool ended = scanner_.scan(p, buffer_.begin() + std::min(buffer_.size(), done_ + window));
      scanned = static_cast<std::size_t>(p - buffer_.begin());
      if (ended) break;
      if (scanned - done_ >= window) return tooLong(scanned);
      // The record goes on past what is at hand; it is scanned again if it
      // is left for the next chunk.
      scanned -= done_;
      move();
      if (!chunk_.bytes.empty() && buffer_.source().wouldWait()) return Next::Handed;
      if (!buffer_.refill()) {
        // The last record, without a line end.
        done_ = scanned;
        move();
        return Next::Handed;
      }
    }
    done_ = scanned;
    at_.line += scanner_.lineEnds();
    at_.afterCr = scanner_.endedInCr();
    return Next::On;
  }

  Next tooLong(std::size_t scanned) {
    if (taken() > 0) return Next::Stop;  // it comes alone, next
    done_ = scanned;
    move();
    at_.skipping = true;
    return Next::Handed;
  }

  ChunkBuffer& buffer_;
  Scanner& scanner_;
  RecordPosition& at_;
  RecordChunk& chunk_;
  std::size_t done_ = 0;  // whole records at the front of the buffer, not yet in the chunk
};

template <typename Scanner>
bool takeRecords(ChunkBuffer& buffer, Scanner& scanner, RecordPosition& at, RecordChunk& chunk,
                 std::size_t target) {
  return RecordTaker<Scanner>(buffer, scanner, at, chunk).take(target);
}

}  // namespace cli
