#include "cli/csv_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/byte_io.hpp"

namespace {

// Each record as "line: cell|cell|..." or "line! problem".
std::vector<std::string> records(const std::string& input) {
  cli::StringSource source(input);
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
    for (std::size_t i = 0; i < record.cells.size(); ++i)
      text += (i ? "|" : "") + std::string(record.cells[i]);
    result.push_back(text);
  }
  return result;
}

using Records = std::vector<std::string>;

TEST(CsvReader, SplitsCellsAndCountsLines) {
  EXPECT_EQ(records("a,b\n1,2\n"), (Records{"1: a|b", "2: 1|2"}));
  // The last line needs no line end; blank lines are skipped but counted.
  EXPECT_EQ(records("a,b\n\n  \n1,2"), (Records{"1: a|b", "4: 1|2"}));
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

TEST(CsvReader, ReportsBrokenRecordsAndGoesOn) {
  EXPECT_EQ(records("ok\n\"never closed,\n"), (Records{"1: ok", "2! a quoted cell is not closed"}));
  std::string manyCells(300, ',');
  EXPECT_EQ(records(manyCells + "\nok\n"), (Records{"1! more than 256 cells", "2: ok"}));
  // A record too long to be a case is skipped to its line end, whatever the
  // buffer boundaries.
  const std::string longLine(200000, 'x');
  EXPECT_EQ(records("a\n" + longLine + "\nb\n"), (Records{"1: a", "2! longer than 65536 bytes", "3: b"}));
}

TEST(CsvReader, RecordsAcrossTheEdgesOfItsBuffer) {
  // Enough rows to refill the buffer several times; every one comes whole.
  std::string input;
  Records expected;
  for (int i = 1; i <= 200000; ++i) {
    input += "\"" + std::to_string(i) + "\r\n\",row" + (i % 2 ? "\r\n" : "\n");
    expected.push_back(std::to_string(2 * i - 1) + ": " + std::to_string(i) + "\r\n|row");
  }
  EXPECT_EQ(records(input), expected);
}

}  // namespace
