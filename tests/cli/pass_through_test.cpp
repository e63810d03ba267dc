// Columns no option reads keep a row's identity through every output: CSV,
// JSON and the text's case names, from CSV and JSON Lines alike; a column
// named like an output's own is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc_run.hpp"

using cli_test::CalcRun;
using cli_test::lines;
using cli_test::runCalc;

namespace {

const std::string csvBatch =
    "camera,format,distance,lens,site\n"
    "\"gate, north\",1/3,10,4,depot\n"
    "yard,1/3,0,4,depot\n"
    ",1/3,20,4,\n";

const std::string jsonlBatch =
    "{\"camera\":\"gate, north\",\"format\":\"1/3\",\"distance\":10,\"lens\":4,\"site\":\"depot\"}\n"
    "{\"format\":\"1/3\",\"distance\":0,\"lens\":4,\"camera\":\"yard\",\"site\":\"depot\"}\n"
    "{\"format\":\"1/3\",\"distance\":20,\"lens\":4,\"pole\":7}\n";

std::vector<nlohmann::json> jsonRows(const std::string& out) {
  std::vector<nlohmann::json> rows;
  for (const std::string& line : lines(out)) rows.push_back(nlohmann::json::parse(line));
  return rows;
}

TEST(PassThrough, CsvAndJsonLinesToJsonCarryEveryOtherColumnAsText) {
  for (const auto& [batch, format] : {std::pair{csvBatch, "csv"}, std::pair{jsonlBatch, "jsonl"}}) {
    SCOPED_TRACE(format);
    const CalcRun run = runCalc({"fov", "--batch", "-", "--batch-format", format, "--json"}, batch);
    EXPECT_EQ(run.status, 1);
    const std::vector<nlohmann::json> rows = jsonRows(run.out);
    ASSERT_EQ(rows.size(), 3u) << run.out;
    EXPECT_EQ(rows[0].at("camera"), "gate, north");
    EXPECT_EQ(rows[0].at("site"), "depot");
    EXPECT_EQ(rows[0].at("field_width_m"), 12);
    // An error row keeps its identity too.
    EXPECT_EQ(rows[1].at("camera"), "yard");
    EXPECT_EQ(rows[1].at("column"), "distance");
  }
  // A JSON Lines number passes as the text written.
  const CalcRun run = runCalc({"fov", "--batch", "-", "--batch-format", "jsonl", "--json"}, jsonlBatch);
  EXPECT_EQ(jsonRows(run.out).at(2).at("pole"), "7");
}

// The cells of a CSV line, quotes taken off.
std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// A cell from a file in another encoding still gives valid JSON: its bytes
// that are not UTF-8 become U+FFFD, the valid characters stay as they are.
TEST(PassThrough, BytesThatAreNotUtf8BecomeReplacementCharactersInJson) {
  const CalcRun run =
      runCalc({"fov", "--batch", "-", "--json"},
              "format,distance,lens,note\n1/3,10,4,caf\xC3\xA9 \xFF\xC3( \xED\xA0\x80 \xF0\x9F\x93\xB7\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<nlohmann::json> rows = jsonRows(run.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["note"], "caf\xC3\xA9 \uFFFD\uFFFD( \uFFFD\uFFFD\uFFFD \xF0\x9F\x93\xB7");
}

TEST(PassThrough, JsonLinesToCsvTakesTheFirstLinesOtherNamesAsColumns) {
  const CalcRun run = runCalc({"fov", "--batch", "-", "--batch-format", "jsonl", "--csv"}, jsonlBatch);
  const std::vector<std::string> rows = lines(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  const std::vector<std::string> header = cellsOf(rows[0]);
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  ASSERT_LT(column("camera"), header.size()) << rows[0];
  ASSERT_LT(column("site"), header.size()) << rows[0];
  // The first line's other names, not a later line's.
  EXPECT_EQ(column("pole"), header.size());
  const std::vector<std::vector<std::string>> expected = {
      {"gate, north", "depot", "12"}, {"yard", "depot", ""}, {"", "", "24"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::vector<std::string> cells = cellsOf(rows[i + 1]);
    ASSERT_EQ(cells.size(), header.size()) << rows[i + 1];
    // Found by name, wherever the line puts it.
    EXPECT_EQ(cells[column("camera")], expected[i][0]);
    EXPECT_EQ(cells[column("site")], expected[i][1]);
    EXPECT_EQ(cells[column("field_width_m")], expected[i][2]);
  }
}

TEST(PassThrough, TextNamesEachCaseByItsFirstOtherColumnElseItsLine) {
  const CalcRun run = runCalc({"fov", "--batch", "-"}, csvBatch);
  const std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 5u) << run.out;
  EXPECT_EQ(out[0], "gate, north:");
  EXPECT_NE(run.out.find("\nyard: distance: must be above 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nline-4:\n"), std::string::npos) << run.out;
}

TEST(PassThrough, AColumnNamedLikeAnOutputIsAUsageErrorNamingIt) {
  for (const std::string column : {"error", "field_width_m", "Field-Width-M", "line", "sensor_width_mm"}) {
    const CalcRun run =
        runCalc({"fov", "--batch", "-", "--json"}, column + ",format,distance,lens\nx,1/3,10,4\n");
    EXPECT_EQ(run.status, 2) << column;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines(run.err).at(0),
              "teleopt-calc: the batch has a column " + column + ", a name the output gives to its own");
  }
  // In JSON Lines, where each line has its own names, that line is in error.
  const CalcRun run =
      runCalc({"fov", "--batch", "-", "--batch-format", "jsonl", "--json"},
              "{\"format\":\"1/3\",\"distance\":10,\"lens\":4}\n{\"error\":\"x\",\"format\":\"1/"
              "3\",\"distance\":10,\"lens\":4}\n");
  EXPECT_EQ(run.status, 1);
  const std::vector<nlohmann::json> rows = jsonRows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].at("column"), "error");
  EXPECT_EQ(rows[1].at("error"), "a name the output gives to its own");
}

}  // namespace
