#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/batch/byte_io.hpp"
#include "cli/batch/chunk_buffer.hpp"
#include "cli/case/option.hpp"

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

// Reads JSON Lines: one flat object a line whose names are options
// ("distance" or "field_height" style), values numbers or texts; null is
// no value. Other names (a camera's name, say) are kept in others, a name
// given twice is refused, and blank lines skipped. A line longer than maxLineBytes
// (without its line end) is reported as soon as that many bytes are read,
// wherever it falls, then skipped to its end.
class JsonlReader {
 public:
  static constexpr std::size_t maxLineBytes = std::size_t{1} << 16;

  explicit JsonlReader(ByteSource& source, std::size_t bufferBytes = std::size_t{1} << 20);

  // The next record, false at the end. Its values stay valid until the next
  // call.
  bool next(JsonRecord& record);

  // Whole lines, unread, until chunk holds about target bytes or the source
  // would keep us waiting; false at the end. A line over the limit comes
  // alone, cut just past the limit, and is then read past here.
  bool takeChunk(RecordChunk& chunk, std::size_t target);
  // Reads a chunk taken by another reader, from a source that now holds it.
  void restart(const RecordChunk& chunk);

  // The values are copied here, and the names of a line seen so far; public
  // for the parser's handler.
  std::string scratch;
  std::vector<std::string> names;

 private:
  void parse(std::string_view line, JsonRecord& record);
  // Reads past the rest of a line reported as too long.
  void skipRest();

  ChunkBuffer buffer_;
  long line_ = 0;
  bool skipping_ = false;
};

// A column or field name as an option's name: "Field_Height" and
// "--field-height" name field-height.
std::string optionKey(std::string_view name);

}  // namespace cli
