#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/option.hpp"
#include "cli/batch/chunk_buffer.hpp"
#include "cli/case/case_names.hpp"
#include "cli/io/byte_io.hpp"

namespace cli {

// One line of a JSON Lines stream.
struct JsonRecord {
  long line = 0;        // from 1
  CaseValues values{};  // the options it names; numbers as written
  // Every other name and its value as text, in the order written: they pass
  // through to the output.
  std::vector<std::pair<std::string_view, std::string_view>> others;
  std::string problemColumn;
  std::string problem;  // why it gives no case; empty when it does
};

// Where the lines of JSON Lines end: at an LF, as a JSON text holds none
// of its own.
class JsonlScanner {
 public:
  static constexpr std::size_t maxLineBytes = std::size_t{1} << 16;
  // A line end is looked for no further than one line end past the longest
  // line: its LF, and the CR before it.
  static constexpr std::size_t window = maxLineBytes + 2;

  void startRecord() { lineEnds_ = 0; }
  bool scan(const char*& from, const char* end);
  std::size_t wholeRecords(const char* begin, const char* end, long& lines) const;
  long lineEnds() const { return lineEnds_; }
  bool endedInCr() const { return false; }  // CR LF is one line end, a CR alone none

 private:
  long lineEnds_ = 0;
};

// Reads JSON Lines: one flat object a line whose names are options
// ("distance" or "field_height" style), values numbers or texts; null is
// no value. Other names (a camera's name, say) are kept in others, a name
// given twice is refused, and blank lines skipped. A line longer than maxLineBytes
// (without its line end) is reported as soon as that many bytes are read,
// wherever it falls, then skipped to its end.
class JsonlReader {
 public:
  static constexpr std::size_t maxLineBytes = JsonlScanner::maxLineBytes;

  explicit JsonlReader(ByteSource& source, std::size_t bufferBytes = std::size_t{1} << 20);

  // The next record, false at the end. Its values stay valid until the next
  // call.
  bool next(JsonRecord& record);

  // Whole lines, unread, for another reader.
  bool takeChunk(RecordChunk& chunk, std::size_t target) {
    return takeRecords(buffer_, scanner_, at_, chunk, target);
  }
  // Reads a chunk taken by another reader, from a source that now holds it.
  void restart(const RecordChunk& chunk);

 private:
  void parse(std::string_view line, JsonRecord& record);

  ChunkBuffer buffer_;
  JsonlScanner scanner_;
  RecordPosition at_;
  // The values are copied here, and the names of a line seen so far.
  std::string scratch_;
  std::vector<std::string> names_;
};

}  // namespace cli
