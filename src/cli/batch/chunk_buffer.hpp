#pragma once

#include <algorithm>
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
bool takeRecords(ChunkBuffer& buffer, Scanner& scanner, RecordPosition& at, RecordChunk& chunk,
                 std::size_t target) {
  constexpr std::size_t window = Scanner::window;
  chunk.bytes.clear();
  if (at.skipping) skipRecordRest(buffer, scanner, at);
  chunk.firstLine = at.line;
  chunk.afterCr = at.afterCr;
  std::size_t done = 0;  // whole records at the front of the buffer, not yet in the chunk
  const auto taken = [&] { return chunk.bytes.size() + done; };
  const auto take = [&] {
    chunk.bytes.append(buffer.begin(), done);
    buffer.consume(done);
    done = 0;
  };
  while (taken() < target) {
    if (done == buffer.size()) {
      take();
      if (!chunk.bytes.empty() && buffer.source().wouldWait()) break;
      if (!buffer.haveBytes()) break;
    }
    if (at.afterCr) {
      at.afterCr = false;
      if (buffer.begin()[done] == '\n') {
        ++done;
        continue;
      }
    }
    // Most records are told apart at a glance, without a scan byte by byte.
    long lines = 0;
    const std::size_t room = std::min({buffer.size() - done, window, target - taken()});
    if (const std::size_t whole =
            scanner.wholeRecords(buffer.begin() + done, buffer.begin() + done + room, lines)) {
      done += whole;
      at.line += lines;
      continue;
    }
    scanner.startRecord();
    std::size_t scanned = done;
    bool ended = false;
    for (;;) {
      const char* p = buffer.begin() + scanned;
      ended = scanner.scan(p, buffer.begin() + std::min(buffer.size(), done + window));
      scanned = static_cast<std::size_t>(p - buffer.begin());
      if (ended || scanned - done >= window) break;
      // The record goes on past what is at hand; it is scanned again if it
      // is left for the next chunk.
      scanned -= done;
      take();
      if (!chunk.bytes.empty() && buffer.source().wouldWait()) return true;
      if (!buffer.refill()) {
        // The last record, without a line end.
        done = scanned;
        take();
        return true;
      }
    }
    if (!ended) {
      if (taken() > 0) break;  // it comes alone, next
      done = scanned;
      take();
      at.skipping = true;
      return true;
    }
    done = scanned;
    at.line += scanner.lineEnds();
    at.afterCr = scanner.endedInCr();
  }
  take();
  return !chunk.bytes.empty();
}

}  // namespace cli
