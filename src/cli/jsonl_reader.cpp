/*
 * Turns a stream of JSON Lines text into records, one for each line that is not blank. next()
 * finds a line end in the buffer, counts the line and hands its text to parse(), which runs
 * nlohmann's SAX parser with a FlatObjectHandler that fills the record as the parser calls it.
 * Values are kept as text in the reader's scratch string and the record holds views into it, so a
 * record's values are good only until the next line is parsed. Trouble with a line goes into the
 * record's problem, and the reading can go on.
 */
#include "cli/jsonl_reader.hpp"

#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "cli/value_reading.hpp"

namespace cli {

namespace {

// The names set once for a whole run.
bool isRunOption(std::string_view key) { return key == "units" || key == "standard"; }

// Flat objects only: each value of the top object goes to its option.
class FlatObjectHandler {
 public:
  using json = nlohmann::json;

  FlatObjectHandler(JsonlReader& reader, JsonRecord& record) : reader_(reader), record_(record) {}

  bool null() {
    if (atTop()) *value_ = {};
    return true;
  }
  bool boolean(bool) { return unusable("true and false are not values here"); }
  bool number_integer(json::number_integer_t value) { return number(value); }
  bool number_unsigned(json::number_unsigned_t value) { return number(value); }
  // Takes the number as it was written, not the parsed double: 2.80 stays "2.80", with no digits
  // changed by a round trip.
  bool number_float(json::number_float_t, const json::string_t& text) { return keep(text); }
  bool string(json::string_t& text) { return keep(text); }
  bool binary(json::binary_t&) { return unusable("not a number or a text"); }
  bool start_object(std::size_t) {
    if (depth_ == 0) object_ = true;
    if (depth_ == 1) unusable("nested values are not taken");
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 1) unusable("nested values are not taken");
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(json::string_t& name) {
    if (depth_ != 1) return true;
    key_ = optionKey(name);
    option_ = findOption(key_);
    // A name no option has leaves value_ null, so its text or number is passed over. A name given
    // twice writes the same slot twice: {"lens":8,"lens":null} ends with lens empty.
    value_ = option_ ? &record_.values[slot(*option_)] : nullptr;
    if (isRunOption(key_)) {
      record_.problemColumn = key_;
      record_.problem = "set for the whole run: give --" + key_ + " on the command line";
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
    std::string_view message = failure.what();
    // "[json.exception.parse_error.101] parse error at ...": the bracket says nothing to a reader.
    if (const std::size_t end = message.find("] "); message.starts_with("[") && end != std::string_view::npos)
      message.remove_prefix(end + 2);
    // The message quotes what it last read, which may be any bytes.
    std::string text;
    for (const char c : message) text += c >= ' ' && c <= '~' ? c : '?';
    // The parser counts lines within the one line it was given.
    if (const std::size_t at = text.find("at line 1, column "); at != std::string::npos)
      text.erase(at + 3, 8);
    record_.problemColumn.clear();
    record_.problem = "not valid JSON: " + text;
    return false;
  }

  bool isObject() const { return object_; }

 private:
  bool atTop() const { return depth_ == 1 && value_ != nullptr; }

  bool unusable(const char* why) {
    // A problem noted earlier in the line stays. The parse goes on even so, since only a syntax
    // error returns false.
    if (depth_ <= 1 && record_.problem.empty()) {
      record_.problemColumn = key_;
      record_.problem = why;
    }
    value_ = nullptr;
    return true;
  }

  template <typename Integer>
  bool number(Integer value) {
    // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run out of
    // room here.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return keep(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
  }

  bool keep(std::string_view text) {
    if (depth_ == 0) return true;
    if (!atTop()) return true;
    std::string& scratch = reader_.scratch;
    // Views into scratch stay valid only while it keeps its first buffer.
    if (scratch.size() + text.size() > scratch.capacity()) return unusable("too long");
    const std::size_t at = scratch.size();
    scratch += text;
    *value_ = std::string_view(scratch.data() + at, text.size());
    return true;
  }

  JsonlReader& reader_;
  JsonRecord& record_;
  int depth_ = 0;
  bool object_ = false;
  std::string key_;
  std::optional<Option> option_;
  std::string_view* value_ = nullptr;
};

}  // namespace

// Brings a name to the spelling of the option table: " --Field_Height " loses its blanks and
// leading dashes and becomes "field-height".
std::string optionKey(std::string_view name) {
  std::string key(trimmed(name));
  if (key.starts_with("--")) key.erase(0, 2);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return key;
}

// Reserved once, before any view is made; keep() refuses text that would outgrow it, since a new
// buffer would leave the record's views dangling.
JsonlReader::JsonlReader(ByteSource& source) : buffer_(source) { scratch.reserve(maxLineBytes + 64); }

void JsonlReader::parse(std::string_view line, JsonRecord& record) {
  scratch.clear();
  FlatObjectHandler handler(*this, record);
  const bool parsed = nlohmann::json::sax_parse(line.begin(), line.end(), &handler);
  if (parsed && !handler.isObject() && record.problem.empty()) record.problem = "not a JSON object";
}

bool JsonlReader::next(JsonRecord& record) {
  for (;;) {
    const void* lineEnd = std::memchr(buffer_.begin(), '\n', buffer_.size());
    // No line end yet: read more while there is room. When refill() brings nothing more, what is
    // left is the last line, one without a line end.
    if (lineEnd == nullptr && buffer_.size() < maxLineBytes && buffer_.refill()) continue;

    record.values = {};
    record.problemColumn.clear();
    record.problem.clear();
    if (lineEnd == nullptr && buffer_.size() >= maxLineBytes) {
      // Too long to be a case: skip to the next line end.
      record.line = ++line_;
      record.problem = "longer than 65536 bytes";
      for (;;) {
        const void* end = std::memchr(buffer_.begin(), '\n', buffer_.size());
        if (end != nullptr) {
          buffer_.consume(static_cast<std::size_t>(static_cast<const char*>(end) - buffer_.begin()) + 1);
          break;
        }
        buffer_.consume(buffer_.size());
        if (!buffer_.refill()) break;
      }
      return true;
    }
    if (lineEnd == nullptr && buffer_.size() == 0) return false;

    const std::size_t length =
        lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer_.begin())
                           : buffer_.size();
    std::string_view line(buffer_.begin(), length);
    // The text of line is still read after this, so consume() must leave the bytes where they are.
    buffer_.consume(lineEnd != nullptr ? length + 1 : length);
    ++line_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    // A blank line gives no record but has been counted, so record.line matches the lines of the
    // file.
    if (trimmed(line).empty()) continue;
    record.line = line_;
    parse(line, record);
    return true;
  }
}

}  // namespace cli
