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

// Reads CSV record by record: cells split at commas, a cell that starts with
// a double quote may hold commas, line ends and doubled quotes; lines end in
// LF, CR LF or CR; blank lines and a byte order mark at the start are
// skipped. A record longer than maxRecordBytes is reported as soon as that
// many bytes are read, then skipped to its real end (a line end outside
// quotes), so memory stays bounded whatever the input.
class CsvReader {
 public:
  static constexpr std::size_t maxRecordBytes = std::size_t{1} << 16;
  static constexpr std::size_t maxCells = 256;

  explicit CsvReader(ByteSource& source, std::size_t bufferBytes = std::size_t{1} << 20);

  // The next record, false at the end. Its cells stay valid until the next
  // call.
  bool next(CsvRecord& record);

  // Whole records, unread, until chunk holds about target bytes or the
  // source would keep us waiting; false at the end. A record over the limit
  // comes alone, cut just past the limit, and is then read past here: its
  // reader reports it as this one would. After the header.
  bool takeChunk(RecordChunk& chunk, std::size_t target);
  // Reads a chunk taken by another reader, from a source that now holds it.
  void restart(const RecordChunk& chunk);

 private:
  // Where the scan of a record stands; the one place that decides where a
  // record ends.
  enum class State : std::uint8_t { CellStart, Plain, Quoted, QuoteInQuoted, AfterQuote };
  // Runs the scan over [from, end); true when the record ends there, from
  // just past its line end. Without keep, only the record's end is looked
  // for.
  template <bool keep>
  bool scan(const char*& from, const char* end);
  void lineEnd(const char*& p);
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
  // Reads on to the end of a record reported as too long (or of the input).
  void skipRest();
  // Bytes at hand; false at the end of the input.
  bool haveBytes();

  ChunkBuffer buffer_;
  std::string scratch_;
  std::array<std::string_view, maxCells> cells_;
  std::size_t cellCount_ = 0;
  long line_ = 1;
  bool started_ = false;

  State state_ = State::CellStart;
  std::size_t cellBegin_ = 0;  // the cell being read: offset in the record or in scratch_
  std::size_t textEnd_ = 0;    // the record's length without its line end
  long lineEnds_ = 0;          // passed so far in this record
  bool crInQuotes_ = false;    // the last quoted byte was CR: an LF after it is the same line end
  bool swallowLf_ = false;     // the last record ended in CR: an LF right after it is part of that
  bool tooManyCells_ = false;
  bool unclosed_ = false;
  bool skipping_ = false;
};

}  // namespace cli
