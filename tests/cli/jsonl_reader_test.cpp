#include "cli/batch/jsonl_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "cli/io/byte_io.hpp"
#include "support/endless_source.hpp"

namespace {

constexpr std::size_t limit = cli::JsonlReader::maxLineBytes;

// Each record as "line: option=value ..." or "line! column: problem".
std::vector<std::string> records(cli::ByteSource& source) {
  cli::JsonlReader reader(source);
  cli::JsonRecord record;
  std::vector<std::string> result;
  while (reader.next(record)) {
    std::string text = std::to_string(record.line);
    if (!record.problem.empty()) {
      text += "! ";
      if (!record.problemColumn.empty()) text += record.problemColumn + ": ";
      result.push_back(text + record.problem);
      continue;
    }
    text += ":";
    for (std::size_t i = 0; i < cli::optionCount; ++i) {
      const std::string_view value = record.values[i];
      if (value.empty()) continue;
      text += " " + std::string(cli::optionName(static_cast<cli::Option>(i))) + "=";
      text += value.size() <= 64 ? std::string(value) : "(" + std::to_string(value.size()) + " bytes)";
    }
    result.push_back(text);
  }
  return result;
}

// A text a few bytes a read, as a pipe may give it.
class TrickleSource : public cli::ByteSource {
 public:
  TrickleSource(std::string_view text, std::size_t most) : text_(text), most_(most) {}
  std::size_t read(std::span<char> into) override {
    return text_.read(into.first(std::min(into.size(), most_)));
  }

 private:
  cli::StringSource text_;
  std::size_t most_;
};

// The same whether the input comes in large reads or in small ones: a few
// bytes, or for a long input a few thousand, so that reads end everywhere.
std::vector<std::string> records(const std::string& input) {
  cli::StringSource whole(input);
  const std::size_t most = input.size() < 100000 ? 7 : 4093;
  TrickleSource trickle(input, most);
  std::vector<std::string> result = records(whole);
  EXPECT_EQ(records(trickle), result) << "in reads of " << most << " bytes";
  return result;
}

using Records = std::vector<std::string>;

TEST(JsonlReader, ReadsOneObjectALine) {
  EXPECT_EQ(records("{\"format\":\"1/2\",\"distance\":10,\"lens\":8}\n"),
            (Records{"1: format=1/2 distance=10 lens=8"}));
  // Names as options are named, in any case; unknown names and null give nothing.
  EXPECT_EQ(records("{\"Field_Height\":1.8e0,\"--lens\":4,\"camera\":\"door\",\"fstop\":null}"),
            (Records{"1: lens=4 field-height=1.8e0"}));
  // CR LF, a byte order mark, blank lines; the last line needs no line end.
  EXPECT_EQ(records("\xEF\xBB\xBF{\"lens\":4}\r\n\n  \r\n{\"lens\":6}"), (Records{"1: lens=4", "4: lens=6"}));
}

TEST(JsonlReader, RefusesWhatGivesNoCase) {
  EXPECT_EQ(
      records("[1]\n{\"lens\":true}\n{\"lens\":{\"a\":1}}\n{\"units\":\"feet\"}\n{\"lens\":\n"),
      (Records{
          "1! not a JSON object", "2! lens: true and false are not values here",
          "3! lens: nested values are not taken",
          "4! units: set for the whole run: give --units on the command line",
          "5! not valid JSON: parse error at column 9: syntax error while parsing value - unexpected end "
          "of input; expected '[', '{', or a literal"}));
}

TEST(JsonlReader, ALineThatIsNotJsonKeepsNothingOfIt) {
  // The parser stops at the fault: whatever it read before must not pass
  // for what the line says.
  for (const char* line : {"{\"format\":\"1/3\",\"camera\":\"gate\",\"distance\":1x0}",
                           "{\"lens\":4,\"camera\":\"gate\"}x", "{\"lens\":4,\"camera\":\"gate\","}) {
    SCOPED_TRACE(line);
    cli::StringSource source(line);
    cli::JsonlReader reader(source);
    cli::JsonRecord record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_TRUE(record.problem.starts_with("not valid JSON")) << record.problem;
    EXPECT_EQ(std::count_if(record.values.begin(), record.values.end(), [](auto v) { return !v.empty(); }),
              0);
    EXPECT_TRUE(record.others.empty());
  }
}

TEST(JsonlReader, RefusesANameGivenTwice) {
  // Which of the two is meant cannot be told, as with two columns of one name.
  EXPECT_EQ(records("{\"distance\":10,\"lens\":4,\"distance\":20}\n"
                    "{\"distance\":10,\"Distance\":20}\n"
                    "{\"camera\":\"a\",\"lens\":4,\"camera\":\"b\"}\n"
                    "{\"camera\":\"a\",\"Camera\":\"b\",\"lens\":4}\n"
                    "{\"c\\n\":1,\"c\\n\":2}\n"
                    "{\"a\":{\"x\":1,\"x\":2},\"lens\":4}\n"),
            (Records{"1! distance: given twice", "2! distance: given twice", "3! camera: given twice",
                     "4: lens=4", "5! c?: given twice", "6! a: nested values are not taken"}));
}

TEST(JsonlReader, OneLimitWhereverTheLineFalls) {
  // Blank lines before it (skipped, but counted) put the long line at the
  // start of the read buffer, across a refill, or right after one.
  for (const std::size_t before : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{1} << 20) - 30000}) {
    const std::string filler = std::string(99, ' ') + "\n";
    std::string lines;
    while (lines.size() + filler.size() <= before) lines += filler;
    const long line = static_cast<long>(lines.size() / filler.size()) + 1;
    const std::string at = std::to_string(line);
    const std::string next = std::to_string(line + 1) + ": lens=6";
    for (const std::string_view lineEnd : {"\n", "\r\n", ""}) {
      const std::string rest = lineEnd.empty() ? "" : std::string(lineEnd) + "{\"lens\":6}\n";
      // {"lens":"bbb...b"} of exactly the longest length.
      const std::string longest = "{\"lens\":\"" + std::string(limit - 11, 'b') + "\"}";
      Records expected{at + ": lens=(65525 bytes)"};
      if (!rest.empty()) expected.push_back(next);
      EXPECT_EQ(records(lines + longest + rest), expected) << before;
      expected.front() = at + "! longer than 65536 bytes";
      EXPECT_EQ(records(lines + " " + longest + rest), expected) << before;
    }
    // Far longer.
    EXPECT_EQ(records(lines + std::string(100000, ' ') + "{}\n{\"lens\":6}"),
              (Records{at + "! longer than 65536 bytes", next}))
        << before;
  }
}

TEST(JsonlReader, ReportsAnEndlessLineAtTheLimit) {
  for (const std::string start : {"", "{\"lens\":4}\n"}) {
    testing_support::EndlessSource source(start, ' ');
    cli::JsonlReader reader(source);
    cli::JsonRecord record;
    long records = 0;
    while (reader.next(record) && record.problem.empty()) ++records;
    EXPECT_EQ(record.problem, "longer than 65536 bytes");
    EXPECT_EQ(record.line, records + 1);
  }
}

}  // namespace
