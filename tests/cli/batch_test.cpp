// Batches: CSV and JSON Lines in, rows out in order, error rows with one line
// on standard error each, exit status, standard input, a large file against
// the one-case results, and memory that does not grow with the input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calc_run.hpp"
#include "cli/batch/byte_io.hpp"
#include "cli/program.hpp"

using cli_test::CalcRun;
using cli_test::lines;
using cli_test::runCalc;

namespace {

// The CSV output of one case given on the command line, without its header.
// A case the command line is refused for (a value that cannot be read) is
// the error row of a batch of that one row.
std::string oneCaseRow(const std::vector<std::string>& args) {
  std::vector<std::string> withCsv = args;
  withCsv.push_back("--csv");
  const CalcRun run = runCalc(withCsv);
  if (run.status == 2) {
    std::string header;
    std::string row;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
      header += (header.empty() ? "" : ",") + args[i].substr(2);
      row += (row.empty() ? "" : ",") + args[i + 1];
    }
    const std::vector<std::string> output =
        lines(runCalc({args[0], "--batch", "-", "--csv"}, header + "\n" + row + "\n").out);
    return output.size() == 2 ? output[1] : "(no row)";
  }
  const std::vector<std::string> output = lines(run.out);
  return output.size() == 2 ? output[1] : "(no row)";
}

// The results part of a CSV row: what follows its first `inputs` cells
// (none of them quoted).
std::string afterInputs(const std::string& row, std::size_t inputs) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < inputs; ++i) at = row.find(',', at) + 1;
  return row.substr(at);
}

TEST(Batch, GoodAndBadRowsEachGiveARowAndBadOnesALineOnStandardError) {
  const std::string batch =
      "camera,format,distance,lens\n"
      "gate,1/2,10,8\n"
      "\"door, north\",1/2,abc,8\n"
      "far,1/3,0,12\n"
      ",1/2,10,5000\n"
      "yard,1/2,4,16,extra\n"
      "short,1/2\n"
      "back,2/3,20,50\n";
  const CalcRun run = runCalc({"fov", "--batch", "-", "--csv"}, batch);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> rows = lines(run.out);
  ASSERT_EQ(rows.size(), 8u) << run.out;
  EXPECT_EQ(
      rows[0],
      "camera,format,distance,lens,field_width_m,field_height_m,angle_h_deg,angle_v_deg,angle_d_deg,error");
  // Good rows: the input line as it stood, then what the one case gives.
  EXPECT_EQ(rows[1], "gate," + oneCaseRow({"fov", "--format", "1/2", "--distance", "10", "--lens", "8"}));
  EXPECT_EQ(rows[7], "back," + oneCaseRow({"fov", "--format", "2/3", "--distance", "20", "--lens", "50"}));
  EXPECT_EQ(rows[2], "\"door, north\",1/2,abc,8,,,,,,\"distance: not a number: \"\"abc\"\"\"");
  EXPECT_EQ(rows[3], "far,1/3,0,12,,,,,,\"distance: must be above 0: \"\"0\"\"\"");
  EXPECT_EQ(rows[4], ",1/2,10,5000,,,,,,\"lens: a lens must be 1 to 3000 mm: \"\"5000\"\"\"");
  EXPECT_EQ(rows[5], "yard,1/2,4,16,,,,,,\"5 cells, the header has 4\"");
  EXPECT_EQ(rows[6], "short,1/2,,,,,,,,distance: missing value");
  EXPECT_EQ(run.err,
            "teleopt-calc: line 3, column distance: not a number: \"abc\"\n"
            "teleopt-calc: line 4, column distance: must be above 0: \"0\"\n"
            "teleopt-calc: line 5, column lens: a lens must be 1 to 3000 mm: \"5000\"\n"
            "teleopt-calc: line 6: 5 cells, the header has 4\n"
            "teleopt-calc: line 7, column distance: missing value\n");

  // The same rows as JSON: error objects by line number, the camera passed through.
  const std::vector<std::string> objects = lines(runCalc({"fov", "--batch", "-", "--json"}, batch).out);
  ASSERT_EQ(objects.size(), 7u);
  EXPECT_EQ(objects[0].substr(0, 10), "{\"line\":2,");
  EXPECT_EQ(objects[1],
            "{\"line\":3,\"camera\":\"door, north\",\"column\":\"distance\",\"error\":\"not a number: "
            "\\\"abc\\\"\"}");
  EXPECT_EQ(objects[4], "{\"line\":6,\"camera\":\"yard\",\"error\":\"5 cells, the header has 4\"}");
  EXPECT_EQ(objects[6].substr(0, 10), "{\"line\":8,");

  const CalcRun good =
      runCalc({"fov", "--batch", "-", "--csv"}, "format,distance,lens\n1/2,10,8\n1/3,40,12\n");
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.err, "");
  EXPECT_EQ(lines(good.out).size(), 3u);
}

TEST(Batch, TheCommandLineFillsWhatARowLacks) {
  // No lens column: --lens gives it. An empty cell takes the command line's
  // value too; a cell that is there wins.
  const CalcRun run = runCalc({"fov", "--batch", "-", "--csv", "--lens", "8", "--format", "1/3"},
                              "format,distance\n1/2,10\n,10\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = lines(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(afterInputs(rows[1], 2),
            afterInputs(oneCaseRow({"fov", "--format", "1/2", "--distance", "10", "--lens", "8"}), 3));
  EXPECT_EQ(afterInputs(rows[2], 2),
            afterInputs(oneCaseRow({"fov", "--format", "1/3", "--distance", "10", "--lens", "8"}), 3));

  // Width or height: a row without a height takes --object-width.
  const CalcRun focal =
      runCalc({"focal", "--batch", "-", "--csv", "--format", "1/2", "--object-width", "4"}, "distance\n10\n");
  EXPECT_EQ(focal.status, 0) << focal.err;
  const std::vector<std::string> focalRows = lines(focal.out);
  ASSERT_EQ(focalRows.size(), 2u);
  EXPECT_EQ(
      afterInputs(focalRows[1], 1),
      afterInputs(oneCaseRow({"focal", "--format", "1/2", "--distance", "10", "--object-width", "4"}), 3));
}

// An option of the command line that answers what a row answers already
// makes that row an error, in every command alike; rows that leave it
// unanswered take it.
TEST(Batch, AnOptionThatARowAnswersOtherwiseFailsThatRow) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string error;  // of the row that answers otherwise
  } cases[] = {
      {{"density", "--pixel-pitch", "2", "--resolution", "1920x1080"},
       "format,lens,distance\n1/2.8,4,12\n,4,12\n",
       "teleopt-calc: line 2, column pixel-pitch: give format or pixel-pitch, not both\n"},
      {{"plan", "--pixel-pitch", "2", "--resolution", "1920x1080", "--level", "detect", "--height", "4",
        "--standard", "2014"},
       "format,lens,distance\n1/2.8,4,12\n,4,12\n",
       "teleopt-calc: line 2, column pixel-pitch: give one of format or pixel-pitch\n"},
      {{"focal", "--format", "1/2", "--object-width", "4"},
       "distance,object-height\n10,3\n10,\n",
       "teleopt-calc: line 2, column object-height: give object-width or object-height, not both\n"},
      {{"lens-for", "--format", "1/2", "--resolution", "1920x1080", "--ppm", "100", "--standard", "2014"},
       "distance,level\n10,identify\n10,\n",
       "teleopt-calc: line 2, column ppm: give level or ppm, not both\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--batch", "-", "--csv"});
    const CalcRun run = runCalc(args, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.error);
    const std::vector<std::string> rows = lines(run.out);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2].find("error"), std::string::npos) << rows[2];  // the row left unanswered
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// The listing command reads its formats from a batch too: one row a format,
// the same as given one at a time.
TEST(Batch, FormatsReadsItsFormatColumn) {
  const CalcRun run = runCalc({"formats", "--batch", "-", "--csv"}, "format,site\n1/2.8,gate\n1/3,door\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = lines(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(afterInputs(rows[1], 2), afterInputs(oneCaseRow({"formats", "--format", "1/2.8"}), 1));
  EXPECT_EQ(afterInputs(rows[2], 2), afterInputs(oneCaseRow({"formats", "--format", "1/3"}), 1));
}

TEST(Batch, JsonLinesGoodAndBad) {
  const std::string batch =
      "{\"format\":\"1/2\",\"distance\":10,\"lens\":8,\"camera\":\"gate\"}\n"
      "{\"format\":\"1/2\",\"distance\":\"ten\",\"lens\":8}\n"
      "\n"
      "{\"format\":\"1/2\",\"field_height\":2,\"distance\":10}\n"
      "[1,2]\n"
      "{\"format\":\"1/2\",\"distance\":10,\"lens\":8,\"units\":\"feet\"}\n"
      "{\"format\":\"1/2\",\"distance\":10,\"lens\":{\"mm\":8}}\n"
      "{\"format\":\"1/2\",\n";
  const CalcRun run =
      runCalc({"fov", "--batch", "-", "--batch-format", "jsonl", "--json", "--lens", "16"}, batch);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> objects = lines(run.out);
  ASSERT_EQ(objects.size(), 7u) << run.out;
  // Row 1 gives its lens; row 4 takes --lens; other names pass through unread.
  const std::string first =
      runCalc({"fov", "--format", "1/2", "--distance", "10", "--lens", "8", "--json"}).out;
  EXPECT_EQ(objects[0], "{\"line\":1,\"camera\":\"gate\"," + first.substr(1, first.size() - 2));
  const std::string fourth =
      runCalc({"fov", "--format", "1/2", "--distance", "10", "--lens", "16", "--json"}).out;
  EXPECT_EQ(objects[2], "{\"line\":4," + fourth.substr(1, fourth.size() - 2));
  EXPECT_EQ(objects[1], "{\"line\":2,\"column\":\"distance\",\"error\":\"not a number: \\\"ten\\\"\"}");
  EXPECT_EQ(objects[3], "{\"line\":5,\"error\":\"not a JSON object\"}");
  EXPECT_EQ(objects[4],
            "{\"line\":6,\"column\":\"units\",\"error\":\"set for the whole run: give --units on the command "
            "line\"}");
  EXPECT_EQ(objects[5], "{\"line\":7,\"column\":\"lens\",\"error\":\"nested values are not taken\"}");
  EXPECT_EQ(objects[6].substr(0, 40), "{\"line\":8,\"error\":\"not valid JSON: parse");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 5);
}

TEST(Batch, ASpreadsheetsSemicolonsAndDecimalCommas) {
  // The same cases as a comma CSV gives, on one core or several.
  const std::string comma =
      "camera,format,distance,lens\ngate,1/2.7,12.5,2.8\n\"a;b\",1/3,10,2.8-12\nbad,1/3,x,4\n";
  const std::string semicolon =
      "camera;format;distance;lens\r\ngate;1/2,7;12,5;2,8\r\n\"a;b\";1/3;10;2,8-12\r\nbad;1/3;x;4\r\n";
  for (const char* output : {"--json", "--csv"}) {
    const CalcRun expected = runCalc({"fov", "--batch", "-", output}, comma);
    ASSERT_EQ(expected.status, 1) << expected.err;
    for (const char* jobs : {"1", "3"}) {
      SCOPED_TRACE(std::string(output) + " on " + jobs);
      const CalcRun run = runCalc({"fov", "--batch", "-", output, "--jobs", jobs}, semicolon);
      EXPECT_EQ(run.err, expected.err);
      if (std::string(output) == "--json") {
        EXPECT_EQ(run.out, expected.out);
        continue;
      }
      // Each cell echoed as it was typed, in CSV of commas.
      const std::vector<std::string> rows = lines(run.out);
      ASSERT_EQ(rows.size(), 5u) << run.out;  // a row for each end of the varifocal
      EXPECT_EQ(rows[0], lines(expected.out)[0]);
      EXPECT_EQ(rows[1], "gate,\"1/2,7\",\"12,5\",\"2,8\"," + afterInputs(lines(expected.out)[1], 4));
      EXPECT_EQ(rows[2], "a;b,1/3,10,\"2,8-12\"," + afterInputs(lines(expected.out)[2], 4));
    }
  }
}

TEST(Batch, JsonLinesAsCsvTellNamesTheFirstLineLacks) {
  // The CSV columns come from the first line: a later line's other names
  // have none, and a line that is not JSON echoes nothing of itself.
  const std::string batch =
      "{\"format\":\"1/2\",\"distance\":10,\"lens\":8,\"camera\":\"gate\"}\n"
      "{\"format\":\"1/2\",\"distance\":10,\"lens\":8,\"site\":\"north\",\"camera\":\"yard\"}\n"
      "{\"format\":\"1/2\",\"distance\":1x0,\"camera\":\"shed\"}\n"
      "{\"format\":\"1/2\",\"distance\":10,\"lens\":8,\"colour\":\"red\",\"site\":\"south\"}\n";
  const std::string row =
      afterInputs(oneCaseRow({"fov", "--format", "1/2", "--distance", "10", "--lens", "8"}), 3);
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const CalcRun run =
        runCalc({"fov", "--batch", "-", "--batch-format", "jsonl", "--csv", "--jobs", jobs}, batch);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> rows = lines(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    EXPECT_EQ(rows[1], "1/2,,,,,10,8,gate," + row);
    EXPECT_EQ(rows[2], "1/2,,,,,10,8,yard," + row);
    EXPECT_EQ(rows[3].substr(0, 35), ",,,,,,,,,,,,,not valid JSON: parse ");
    EXPECT_EQ(rows[4], "1/2,,,,,10,8,," + row);
    const std::vector<std::string> errors = lines(run.err);
    ASSERT_EQ(errors.size(), 2u) << run.err;
    EXPECT_EQ(errors[1],
              "teleopt-calc: the CSV output has columns for the names of the first line only; left out: "
              "\"colour\", \"site\"");
  }
  // JSON keeps each line's own names: nothing is left out.
  const CalcRun json = runCalc({"fov", "--batch", "-", "--batch-format", "jsonl", "--json"}, batch);
  EXPECT_EQ(lines(json.err).size(), 1u) << json.err;
}

TEST(Batch, UsageErrorsStopBeforeAnyRow) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string error;
  } cases[] = {
      {{"fov", "--batch", "-"},
       "format,distance\n1/2,10\n",
       "teleopt-calc: the batch has no column lens and --lens is not given\n"},
      {{"focal", "--batch", "-", "--format", "1/2"},
       "distance\n10\n",
       "teleopt-calc: the batch has no column object-width or object-height and no such option is given\n"},
      {{"fov", "--batch", "-"},
       "format,distance,lens,units\n1/2,10,8,feet\n",
       "teleopt-calc: the batch has a column units: it is set for the whole run, give --units\n"},
      {{"fov", "--batch", "-"},
       "format,distance,lens,lens\n",
       "teleopt-calc: the batch has two columns lens\n"},
      {{"fov", "--format", "1/2", "--distance", "10"}, "", "teleopt-calc: --lens: missing value\n"},
      {{"fov", "--format", "1/2", "--distance", "10", "--lens", "8", "--svg", "x.svg", "--batch", "-"},
       "",
       "teleopt-calc: --svg draws one case: it does not go with --batch\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CalcRun run = runCalc(c.args, c.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error + "Run with --help for more information.\n");
  }
  // CLI11's own: unknown options, values it checks, --json with --csv, no command.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"fov", "--lense", "8"}, {"fov", "--units", "yards"}, {"fov", "--json", "--csv"}, {}, {"zoom"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CalcRun run = runCalc(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Run with --help for more information."), std::string::npos) << run.err;
  }
  const CalcRun missing = runCalc({"fov", "--batch", "/nonexistent/cameras.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "teleopt-calc: cannot open /nonexistent/cameras.csv: No such file or directory\n");
}

TEST(Batch, AHundredThousandRowsGiveTheOneCaseResultsInOrder) {
  // A few hundred distinct cases, some bad, repeated in a shuffled order.
  std::mt19937 random(12);
  const std::vector<std::string> formats{"1/3", "1/2", "2/3", "1", "b", "1/2.8", "1/1.8", "5.6x3.1"};
  std::vector<std::vector<std::string>> distinct;
  for (int i = 0; i < 300; ++i) {
    const std::string format = formats[random() % formats.size()];
    std::string distance = std::to_string(1 + random() % 2000) + "." + std::to_string(random() % 100);
    std::string lens = std::to_string(1 + random() % 60) + "." + std::to_string(random() % 10);
    if (i % 50 == 7) distance = "-3";
    if (i % 50 == 19) lens = "401";
    if (i % 50 == 33) distance = "far";
    distinct.push_back({format, distance, lens});
  }
  std::vector<std::string> expected;
  std::size_t bad = 0;
  for (const auto& c : distinct) {
    expected.push_back(oneCaseRow({"fov", "--format", c[0], "--distance", c[1], "--lens", c[2]}));
    bad += expected.back().back() != ',';
  }

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("teleopt-calc-batch-" + std::to_string(getpid()) + ".csv");
  std::vector<std::size_t> order;
  {
    std::ofstream out(file, std::ios::binary);
    out << "format,distance,lens\n";
    for (int row = 0; row < 100000; ++row) {
      order.push_back(random() % distinct.size());
      const auto& c = distinct[order.back()];
      out << c[0] << ',' << c[1] << ',' << c[2] << '\n';
    }
  }
  const CalcRun run = runCalc({"fov", "--batch", file.string(), "--csv"});
  std::filesystem::remove(file);

  const std::vector<std::string> rows = lines(run.out);
  ASSERT_EQ(rows.size(), order.size() + 1);
  std::size_t badRows = 0;
  for (std::size_t row = 0; row < order.size(); ++row) {
    ASSERT_EQ(rows[row + 1], expected[order[row]]) << "line " << row + 2;
    badRows += rows[row + 1].back() != ',';
  }
  EXPECT_GT(bad, 0u);
  EXPECT_EQ(run.status, badRows > 0 ? 1 : 0);
  EXPECT_EQ(static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n')), badRows);
}

// Rows made as they are read, never all held; notes the resident memory as
// it goes.
class GeneratedRows : public cli::ByteSource {
 public:
  explicit GeneratedRows(int rows) : rows_(rows) {}

  // Writes straight into the reader's buffer and allocates nothing itself,
  // so that only the program's own memory shows.
  std::size_t read(std::span<char> into) override {
    constexpr std::string_view header = "format,resolution,lens,distance\n";
    constexpr std::string_view fixedCells = "1/2.8,1920x1080,";
    constexpr std::size_t longestRow = 48;
    std::size_t count = 0;
    if (!headerWritten_) {
      count = static_cast<std::size_t>(std::copy(header.begin(), header.end(), into.begin()) - into.begin());
      headerWritten_ = true;
    }
    while (made_ < rows_ && into.size() - count >= longestRow) {
      char* at = std::copy(fixedCells.begin(), fixedCells.end(), into.data() + count);
      at = std::to_chars(at, at + 8, 2 + made_ % 40).ptr;
      *at++ = ',';
      at = std::to_chars(at, at + 8, 1 + made_ % 97).ptr;
      *at++ = '\n';
      count = static_cast<std::size_t>(at - into.data());
      ++made_;
    }
    peakKb_ = std::max(peakKb_, residentKb());
    return count;
  }

  long peakKb() const { return peakKb_; }

  static long residentKb() {
    char text[128] = {};
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const ssize_t size = ::read(fd, text, sizeof text - 1);
    close(fd);
    long pages = 0;
    long resident = 0;
    if (size <= 0 || std::sscanf(text, "%ld %ld", &pages, &resident) != 2) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
  }

 private:
  int rows_;
  int made_ = 0;
  bool headerWritten_ = false;
  long peakKb_ = 0;
};

TEST(Batch, MemoryDoesNotGrowWithTheInput) {
  const auto peakGrowthKb = [](int rows) {
    GeneratedRows input(rows);
    cli::DiscardSink out;
    cli::StringSink err;
    // Eight workers whatever the machine: each holds buffers of its own.
    const char* argv[] = {"teleopt-calc", "density", "--batch", "-", "--csv", "--jobs", "8"};
    const long before = GeneratedRows::residentKb();
    EXPECT_EQ(cli::runProgram(7, argv, input, out, err), 0) << err.text;
    return input.peakKb() - before;
  };
  // A first, smaller run pays for what the threads keep once made (the
  // sanitizers' runtime keeps most); then some 60 MB of CSV in and out hold
  // no more than that run did, the room of a few buffers.
  const long small = peakGrowthKb(100000);
  const long large = peakGrowthKb(1000000);
  EXPECT_LT(large, 16 * 1024);
  EXPECT_LT(large, small + 1024) << "the peak grows with the input";
}

}  // namespace
