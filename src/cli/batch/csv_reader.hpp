#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/batch/byte_io.hpp"
#include "cli/batch/chunk_buffer.hpp"

namespace cli {

// One record of a CSV stream.
struct CsvRecord {
  long line = 0;  // the line it starts on, from 1
  std::span<const std::string_view> cells;
  std::string_view text;     // the record as it stands, without its line end
  std::string_view problem;  // why it cannot be read as cells; empty when it can
};

// Where the records of CSV end, and the one place that decides it: a cell
// that starts with a double quote may hold separators, line ends and
// doubled quotes; lines end in LF, CR LF or CR. Cells tells what it passes
// (see CsvReader); NoCells is for finding ends alone.
class CsvScanner {
 public:
  static constexpr std::size_t maxRecordBytes = std::size_t{1} << 16;
  // A record is looked at no further than one byte past its longest.
  static constexpr std::size_t window = maxRecordBytes + 1;

  enum class State : std::uint8_t { CellStart, Plain, Quoted, QuoteInQuoted, AfterQuote };

  struct NoCells {
    void plainStart(const char*) {}
    void plainEnd(const char*) {}
    void quotedStart() {}
    void quoted(const char*, const char*) {}
    void quotedEnd() {}
    void recordEnd(const char*) {}
  };

  void startRecord() {
    state_ = State::CellStart;
    lineEnds_ = 0;
    endedInCr_ = false;
  }
  // Runs the scan over [from, end); true when the record ends there, from
  // just past its line end.
  template <typename Cells>
  bool scan(const char*& from, const char* end, Cells& cells);
  bool scan(const char*& from, const char* end) {
    NoCells none;
    return scan(from, end, none);
  }
  std::size_t wholeRecords(const char* begin, const char* end, long& lines) const;

  State state() const { return state_; }
  long lineEnds() const { return lineEnds_; }
  bool endedInCr() const { return endedInCr_; }
  void setSeparator(char separator) { separator_ = separator; }
  char separator() const { return separator_; }

 private:
  State state_ = State::CellStart;
  long lineEnds_ = 0;        // passed so far in this record
  bool crInQuotes_ = false;  // the last quoted byte was CR: an LF after it is the same line end
  bool endedInCr_ = false;   // the record ended in CR: an LF right after it is part of that
  char separator_ = ',';
};

template <typename Cells>
bool CsvScanner::scan(const char*& from, const char* const end, Cells& cells) {
  // The position and state live in locals until the way out: kept in
  // members, every byte written to a cell would make the compiler reload
  // them.
  const char* p = from;
  State state = state_;
  const char separator = separator_;
  const auto isBreak = [separator](char c) { return c == separator || c == '\n' || c == '\r'; };
  const auto stop = [&](bool ended) {
    from = p;
    state_ = state;
    return ended;
  };
  const auto lineEnd = [&] {
    // Whether an LF follows a CR may still be unread: the next record decides.
    endedInCr_ = *p == '\r';
    ++p;
    ++lineEnds_;
    return stop(true);
  };
  while (p < end) {
    switch (state) {
      case State::CellStart:
        if (*p == '"') {
          ++p;
          state = State::Quoted;
          crInQuotes_ = false;
          cells.quotedStart();
          break;
        }
        cells.plainStart(p);
        state = State::Plain;
        [[fallthrough]];
      case State::Plain:
        // A quote inside a cell that did not start with one is text.
        while (p < end && !isBreak(*p)) ++p;
        if (p == end) return stop(false);
        cells.plainEnd(p);
        if (*p == separator) {
          ++p;
          state = State::CellStart;
          break;
        }
        cells.recordEnd(p);
        return lineEnd();
      case State::Quoted: {
        // Separators and line ends are text; the line ends still count.
        const char* const text = p;
        while (p < end && *p != '"') {
          const char c = *p++;
          lineEnds_ += static_cast<long>(c == '\r' || (c == '\n' && !crInQuotes_));
          crInQuotes_ = c == '\r';
        }
        cells.quoted(text, p);
        if (p == end) return stop(false);
        ++p;
        state = State::QuoteInQuoted;
        break;
      }
      case State::QuoteInQuoted:
        if (*p == '"') {  // "" is one quote
          cells.quoted(p, p + 1);
          ++p;
          state = State::Quoted;
          crInQuotes_ = false;
          break;
        }
        state = State::AfterQuote;
        [[fallthrough]];
      case State::AfterQuote: {
        // Text after the closing quote is kept as it stands.
        const char* const text = p;
        while (p < end && !isBreak(*p)) ++p;
        cells.quoted(text, p);
        if (p == end) return stop(false);
        cells.quotedEnd();
        if (*p == separator) {
          ++p;
          state = State::CellStart;
          break;
        }
        cells.recordEnd(p);
        return lineEnd();
      }
    }
  }
  return stop(false);
}

// Reads CSV record by record: cells split at commas (or at semicolons, when
// the header is split so), as CsvScanner finds them; blank lines and a byte
// order mark at the start are skipped. A record longer than maxRecordBytes
// is reported as soon as that many bytes are read, then skipped to its real
// end (a line end outside quotes), so memory stays bounded whatever the
// input.
class CsvReader {
 public:
  static constexpr std::size_t maxRecordBytes = CsvScanner::maxRecordBytes;
  static constexpr std::size_t maxCells = 256;

  explicit CsvReader(ByteSource& source, std::size_t bufferBytes = std::size_t{1} << 20);

  // The next record, false at the end. Its cells stay valid until the next
  // call.
  bool next(CsvRecord& record);
  // What splits the cells: a comma, or a semicolon where the header has
  // semicolons and no comma (as spreadsheets write CSV where the decimal
  // mark is a comma). Known once the header is read.
  char separator() const { return scanner_.separator(); }

  // Whole records, unread, for another reader; after the header.
  bool takeChunk(RecordChunk& chunk, std::size_t target) {
    return takeRecords(buffer_, scanner_, at_, chunk, target);
  }
  // Reads a chunk taken by another reader, from a source that now holds
  // it, split as that reader's header told.
  void useSeparator(char separator) { scanner_.setSeparator(separator); }
  void restart(const RecordChunk& chunk);

 private:
  class Keeper;
  // The input ended inside the record, at this offset.
  void finishAtEnd(std::size_t at);
  void addCell(std::string_view cell) {
    if (cellCount_ == maxCells) {
      tooManyCells_ = true;
      return;
    }
    cells_[cellCount_++] = cell;
  }
  // The buffer moved its bytes by this much: so do the cells in it.
  void moveCells(std::ptrdiff_t by);
  void startRecord();
  // Before the header: a byte order mark read past, the separator chosen.
  void start();
  // Reads the record at the front of the buffer: how many bytes it takes,
  // and whether it is too long.
  std::size_t readRecord(bool& tooLong);

  ChunkBuffer buffer_;
  CsvScanner scanner_;
  RecordPosition at_;
  std::string scratch_;
  std::array<std::string_view, maxCells> cells_;
  std::size_t cellCount_ = 0;
  bool started_ = false;

  std::size_t cellBegin_ = 0;  // the cell being read: offset in the record or in scratch_
  std::size_t textEnd_ = 0;    // the record's length without its line end
  bool tooManyCells_ = false;
  bool unclosed_ = false;
};

}  // namespace cli
