#include "cli/batch/csv_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/batch/byte_io.hpp"
#include "support/endless_source.hpp"

namespace {

constexpr std::size_t limit = cli::CsvReader::maxRecordBytes;

// A cell as text to compare: a long one by its start and length.
std::string shown(std::string_view cell) {
  if (cell.size() <= 64) return std::string(cell);
  return std::string(cell.substr(0, 8)) + "...(" + std::to_string(cell.size()) + " bytes)";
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

// Each record as "line: cell|cell|..." or "line! problem".
std::vector<std::string> records(cli::ByteSource& source) {
  cli::CsvReader reader(source);
  cli::CsvRecord record;
  std::vector<std::string> result;
  while (reader.next(record)) {
    std::string text = std::to_string(record.line);
    if (!record.problem.empty()) {
      result.push_back(text + "! " + std::string(record.problem));
      continue;
    }
    text += ": ";
    for (std::size_t i = 0; i < record.cells.size(); ++i) text += (i ? "|" : "") + shown(record.cells[i]);
    result.push_back(text);
  }
  return result;
}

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

TEST(CsvReader, SplitsCellsAndCountsLines) {
  EXPECT_EQ(records("a,b\n1,2\n"), (Records{"1: a|b", "2: 1|2"}));
  // The last line needs no line end; blank lines are skipped but counted.
  EXPECT_EQ(records("a,b\n\n  \n1,2"), (Records{"1: a|b", "4: 1|2"}));
  // The last record's cells stay whole when the end is found past them.
  EXPECT_EQ(records("a\nbcd,efg"), (Records{"1: a", "2: bcd|efg"}));
  EXPECT_EQ(records("a,,c\n,\n"), (Records{"1: a||c", "2: |"}));
  // CR LF and a lone CR end lines too.
  EXPECT_EQ(records("a\r\nb\rc\n"), (Records{"1: a", "2: b", "3: c"}));
  // A byte order mark before the header is not part of it.
  EXPECT_EQ(records("\xEF\xBB\xBF"
                    "format,lens\n"),
            (Records{"1: format|lens"}));
  EXPECT_EQ(records(""), Records{});
}

TEST(CsvReader, QuotedCellsHoldCommasQuotesAndLineEnds) {
  EXPECT_EQ(records("\"door, north\",\"say \"\"cheese\"\"\"\n"), (Records{"1: door, north|say \"cheese\""}));
  // A line end inside quotes belongs to the cell; the next record starts two lines on.
  EXPECT_EQ(records("\"two\nlines\",x\nnext\n"), (Records{"1: two\nlines|x", "3: next"}));
  // A quote inside an unquoted cell is text; text after a closing quote is kept.
  EXPECT_EQ(records("5\" lens,\"a\"b\n"), (Records{"1: 5\" lens|ab"}));
  // One empty cell, quoted or not, is a blank line.
  EXPECT_EQ(records("\"\"\nx\n"), (Records{"2: x"}));
}

TEST(CsvReader, ASemicolonHeaderSplitsAtSemicolons) {
  const struct {
    const char* input;
    Records expected;
  } cases[] = {
      // As spreadsheets write CSV where the decimal mark is a comma.
      {"format;distance\n1/2,7;12,5\n", {"1: format|distance", "2: 1/2,7|12,5"}},
      {"\xEF\xBB\xBF\"a;b\";c\r\n\"x;y\";1,5\r\n", {"1: a;b|c", "2: x;y|1,5"}},
      {"format;distance", {"1: format|distance"}},
      // A comma in the header, or semicolons only inside quotes: commas.
      {"a;b,c\n1;2,3\n", {"1: a;b|c", "2: 1;2|3"}},
      {"\"a;b\"\n1;2\n", {"1: a;b", "2: 1;2"}},
      {"a\n1;2\n", {"1: a", "2: 1;2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(records(c.input), c.expected);
  }
}

TEST(CsvReader, ReportsBrokenRecordsAndGoesOn) {
  EXPECT_EQ(records("ok\n\"never closed,\n"), (Records{"1: ok", "2! a quoted cell is not closed"}));
  std::string manyCells(300, ',');
  EXPECT_EQ(records(manyCells + "\nok\n"), (Records{"1! more than 256 cells", "2: ok"}));
  // A record too long to be a case is skipped to its line end, whatever the
  // buffer boundaries.
  const std::string longLine(200000, 'x');
  EXPECT_EQ(records("a\n" + longLine + "\nb\n"), (Records{"1: a", "2! longer than 65536 bytes", "3: b"}));
}

TEST(CsvReader, SkipsATooLongRecordToItsRealEnd) {
  // Line ends, commas and quotes inside a long quoted cell are all its own:
  // nothing in it is read as a row, and the lines after it keep their numbers.
  const std::string half(35000, 'n');
  const std::string note = half + "\n1/2,5,8,\r\n\"\"" + half + "\r\"\",\n";
  const std::string header = "format,distance,lens,note\n";
  EXPECT_EQ(records(header + "1/3,10,4,\"" + note + "\"\n1/3,20,4,ok\n"),
            (Records{"1: format|distance|lens|note", "2! longer than 65536 bytes", "7: 1/3|20|4|ok"}));
  // The same with the limit falling on a doubled quote, on the closing
  // quote, and inside CR LF.
  for (const std::size_t at : {limit - 1, limit, limit + 1}) {
    std::string cell(at, 'q');
    cell.replace(at - 2, 2, "\"\"");
    EXPECT_EQ(records("a\n\"" + cell + "\"\r\nb\n"), (Records{"1: a", "2! longer than 65536 bytes", "3: b"}))
        << at;
    EXPECT_EQ(records("a\n\"" + cell + "\n" + cell + "\"\r\nb\n"),
              (Records{"1: a", "2! longer than 65536 bytes", "4: b"}))
        << at;
  }
  // A quote inside an unquoted cell opens nothing, however long the record.
  EXPECT_EQ(records("a\n5\" " + std::string(limit, 'x') + "\nb,\"c\"\n"),
            (Records{"1: a", "2! longer than 65536 bytes", "3: b|c"}));
  // A quoted cell that is never closed runs to the end of the input.
  EXPECT_EQ(records("a\n\"" + std::string(limit, 'x') + "\nb\n"),
            (Records{"1: a", "2! longer than 65536 bytes"}));
}

TEST(CsvReader, OneLimitWhereverTheRecordFalls) {
  // Enough short rows before it to put the record across a refill of the
  // buffer, or not.
  for (const std::size_t before : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{1} << 20) - 30000}) {
    const std::string filler = "1,2," + std::string(94, 'c') + "\n";
    std::string rows;
    while (rows.size() + filler.size() <= before) rows += filler;
    const long line = static_cast<long>(rows.size() / filler.size()) + 1;
    const std::string at = std::to_string(line);
    for (const std::string_view lineEnd : {"\n", "\r\n", ""}) {
      const std::string rest = lineEnd.empty() ? "" : std::string(lineEnd) + "z\n";
      const std::string cell(limit - 4, 'b');
      const Records longest = records(rows + "\"a\"," + cell + rest);
      ASSERT_EQ(longest.size(), static_cast<std::size_t>(line) + !rest.empty()) << before;
      EXPECT_EQ(longest[line - 1], at + ": a|bbbbbbbb...(65532 bytes)") << before;
      const Records over = records(rows + "\"a\"," + cell + "b" + rest);
      ASSERT_EQ(over.size(), longest.size()) << before;
      EXPECT_EQ(over[line - 1], at + "! longer than 65536 bytes") << before;
    }
  }
}

TEST(CsvReader, ReportsAnEndlessRecordAtTheLimit) {
  // The header, and a row after a good one: each is reported without
  // waiting for a line end that never comes.
  for (const std::string start : {"", "format,lens\n1/2,8\n"}) {
    testing_support::EndlessSource source(start, 'x');
    cli::CsvReader reader(source);
    cli::CsvRecord record;
    long records = 0;
    while (reader.next(record) && record.problem.empty()) ++records;
    EXPECT_EQ(record.problem, "longer than 65536 bytes");
    EXPECT_EQ(record.line, records + 1);
  }
}

TEST(CsvReader, CountsEveryKindOfLineEndInsideQuotes) {
  EXPECT_EQ(records("a\r\"x\ry\"\rb\r"), (Records{"1: a", "2: x\ry", "4: b"}));
  EXPECT_EQ(records("\"x\r\n\n\ry\"\nb"), (Records{"1: x\r\n\n\ry", "5: b"}));
}

TEST(CsvReader, RecordsAcrossTheEdgesOfItsBuffer) {
  // Enough rows to refill the buffer several times; every one comes whole.
  std::string input;
  Records expected;
  long line = 1;
  for (int i = 1; i <= 200000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 3 == 0) {
      // Plain cells first, so that the edge may fall after one.
      input += n + "," + n + ",\"" + n + "\"\r";
      expected.push_back(std::to_string(line++) + ": " + n + "|" + n + "|" + n);
      continue;
    }
    input += "\"" + n + "\r\n\",row" + (i % 2 ? "\r\n" : "\n");
    expected.push_back(std::to_string(line) + ": " + n + "\r\n|row");
    line += 2;
  }
  EXPECT_EQ(records(input), expected);
}

}  // namespace
