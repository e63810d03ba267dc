#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_io.hpp"
#include "cli/chunk_buffer.hpp"

namespace cli {

// One record of a CSV stream.
struct CsvRecord {
  long line = 0;  // the line it starts on, from 1
  std::span<const std::string_view> cells;
  std::string_view text;     // the record as it stands, without its line end
  std::string_view problem;  // why it cannot be read as cells; empty when it can
};

// Reads CSV record by record: cells split at commas, a cell in double quotes
// may hold commas, line ends and doubled quotes; lines end in LF, CR LF or
// CR; blank lines and a byte order mark at the start are skipped. A record
// longer than maxRecordBytes is reported and skipped up to the next line end,
// so memory stays bounded whatever the input.
class CsvReader {
 public:
  static constexpr std::size_t maxRecordBytes = std::size_t{1} << 16;
  static constexpr std::size_t maxCells = 256;

  explicit CsvReader(ByteSource& source);

  // The next record, false at the end. Its cells stay valid until the next
  // call.
  bool next(CsvRecord& record);

 private:
  enum class Scan { Complete, NeedMore, TooLong, End };
  Scan scan(std::size_t& consumed, long& lineEnds, std::string_view& text, std::string_view& problem);
  // Skips past the next line end; the number of line ends passed (0 or 1).
  long skipLine();

  ChunkBuffer buffer_;
  std::string scratch_;
  std::vector<std::string_view> cells_;
  long line_ = 1;
  bool started_ = false;
};

}  // namespace cli
