#include "cli/batch/jsonl_reader.hpp"

#include <string.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"

namespace cli {

namespace {

// The names set once for a whole run.
bool isRunOption(std::string_view key) { return key == "units" || key == "standard"; }

std::string printable(std::string_view name);

// Flat objects only: each value of the top object goes to its option.
class FlatObjectHandler {
 public:
  using json = nlohmann::json;

  FlatObjectHandler(std::string& scratch, std::vector<std::string>& names, JsonRecord& record)
      : scratch_(scratch), names_(names), record_(record) {}

  bool null() {
    if (atTop()) *value_ = {};
    return true;
  }
  bool boolean(bool value) {
    if (other_) return keep(value ? "true" : "false");
    return unusable("true and false are not values here");
  }
  bool number_integer(json::number_integer_t value) { return number(value); }
  bool number_unsigned(json::number_unsigned_t value) { return number(value); }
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
    other_ = !option_ && !isRunOption(key_);
    if (option_) {
      value_ = &record_.values[slot(*option_)];
    } else if (!other_) {
      value_ = nullptr;
    } else {
      // Copied, as the parser's name does not outlive the call.
      record_.others.emplace_back(copy(name), std::string_view{});
      value_ = &record_.others.back().second;
    }
    // As with two columns of one name, which of the two is meant is unknown.
    if (option_ ? std::exchange(given_[slot(*option_)], true) : seenBefore(name)) {
      value_ = nullptr;
      if (other_) record_.others.pop_back();
      if (record_.problem.empty()) {
        record_.problemColumn = option_ ? key_ : printable(name);
        record_.problem = "given twice";
      }
      return true;
    }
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
    // What was read before the fault is not what the line says.
    record_.values = {};
    record_.others.clear();
    record_.problemColumn.clear();
    record_.problem = "not valid JSON: " + text;
    return false;
  }

  bool isObject() const { return object_; }

 private:
  bool atTop() const { return depth_ == 1 && value_ != nullptr; }

  // Names that are no option, kept in the reader so that their room is reused.
  bool seenBefore(const std::string& name) {
    std::vector<std::string>& names = names_;
    for (std::size_t i = 0; i < namesSeen_; ++i) {
      if (names[i] == name) return true;
    }
    if (namesSeen_ == names.size()) names.emplace_back();
    names[namesSeen_++] = name;
    return false;
  }

  bool unusable(const char* why) {
    if (depth_ <= 1 && record_.problem.empty()) {
      record_.problemColumn = key_;
      record_.problem = why;
    }
    value_ = nullptr;
    return true;
  }

  template <typename Integer>
  bool number(Integer value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return keep(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
  }

  bool keep(std::string_view text) {
    if (depth_ == 0) return true;
    if (!atTop()) return true;
    *value_ = copy(text);
    if (value_->size() != text.size()) return unusable("too long");
    return true;
  }

  // Names and values decode to no more bytes than the line holds, so they
  // fit; views into scratch stay valid only while it keeps its first buffer.
  std::string_view copy(std::string_view text) {
    std::string& scratch = scratch_;
    if (scratch.size() + text.size() > scratch.capacity()) return {};
    const std::size_t at = scratch.size();
    scratch += text;
    return {scratch.data() + at, text.size()};
  }

  std::string& scratch_;
  std::vector<std::string>& names_;
  JsonRecord& record_;
  int depth_ = 0;
  bool object_ = false;
  std::string key_;
  std::optional<Option> option_;
  bool other_ = false;
  std::string_view* value_ = nullptr;
  std::array<bool, optionCount> given_{};
  std::size_t namesSeen_ = 0;
};

// A name as one line of an error message.
std::string printable(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  }
  return text;
}

}  // namespace

bool JsonlScanner::scan(const char*& from, const char* end) {
  const void* const lineEnd = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
  if (lineEnd == nullptr) {
    from = end;
    return false;
  }
  from = static_cast<const char*>(lineEnd) + 1;
  lineEnds_ = 1;
  return true;
}

std::size_t JsonlScanner::wholeRecords(const char* begin, const char* end, long& lines) const {
  const void* const last = ::memrchr(begin, '\n', static_cast<std::size_t>(end - begin));
  if (last == nullptr) return 0;
  end = static_cast<const char*>(last) + 1;
  lines = static_cast<long>(countLineFeeds(begin, end));
  return static_cast<std::size_t>(end - begin);
}

JsonlReader::JsonlReader(ByteSource& source, std::size_t bufferBytes) : buffer_(source, bufferBytes) {
  scratch_.reserve(maxLineBytes + 64);
}

void JsonlReader::parse(std::string_view line, JsonRecord& record) {
  scratch_.clear();
  FlatObjectHandler handler(scratch_, names_, record);
  const bool parsed = nlohmann::json::sax_parse(line.begin(), line.end(), &handler);
  if (parsed && !handler.isObject() && record.problem.empty()) record.problem = "not a JSON object";
}

bool JsonlReader::next(JsonRecord& record) {
  constexpr std::size_t window = JsonlScanner::window;
  for (;;) {
    if (at_.skipping) skipRecordRest(buffer_, scanner_, at_);
    std::size_t searched = 0;
    const char* lineEnd = nullptr;
    for (;;) {
      const std::size_t upTo = std::min(buffer_.size(), window);
      lineEnd = static_cast<const char*>(std::memchr(buffer_.begin() + searched, '\n', upTo - searched));
      searched = upTo;
      // The buffer holds far more than a line, so it is never full here.
      if (lineEnd != nullptr || searched == window || !buffer_.refill()) break;
    }
    if (lineEnd == nullptr && buffer_.size() == 0) return false;

    // Without its line end: LF, CR LF, or the end of the input.
    const std::size_t length = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - buffer_.begin())
                                                  : std::min(buffer_.size(), window);
    std::string_view line(buffer_.begin(), length);
    if (line.ends_with('\r')) line.remove_suffix(1);

    record.values = {};
    record.others.clear();
    record.problemColumn.clear();
    record.problem.clear();
    record.line = at_.line;
    if (line.size() > maxLineBytes) {
      // Reported now, at the limit; the rest is read past on the next call.
      buffer_.consume(length);
      scanner_.startRecord();
      at_.skipping = true;
      record.problem = "longer than 65536 bytes";
      return true;
    }
    buffer_.consume(lineEnd != nullptr ? length + 1 : length);
    ++at_.line;
    if (record.line == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (trimmed(line).empty()) continue;
    parse(line, record);
    return true;
  }
}

void JsonlReader::restart(const RecordChunk& chunk) {
  buffer_.reset();
  at_ = {chunk.firstLine, false, false};
}

}  // namespace cli
