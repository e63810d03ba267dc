#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "cli/io/byte_io.hpp"
#include "cli/program.hpp"

namespace cli_test {

// One run of teleopt-calc in the test's own process.
struct CalcRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline CalcRun runCalc(std::vector<std::string> args, std::string_view input = {}) {
  args.insert(args.begin(), "teleopt-calc");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  cli::StringSource in(input);
  cli::StringSink out;
  cli::StringSink err;
  CalcRun run;
  run.status = cli::runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
  run.out = std::move(out.text);
  run.err = std::move(err.text);
  return run;
}

inline std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> result;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    result.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

// Cells of a CSV line that has no quoted cells.
inline std::vector<std::string> cells(std::string_view line) {
  std::vector<std::string> result;
  for (;;) {
    const std::size_t comma = line.find(',');
    result.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return result;
    line.remove_prefix(comma + 1);
  }
}

// A number as the program's output writes it, read back as a float.
inline float readFloat(std::string_view text) {
  float x = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (error != std::errc{} || end != text.data() + text.size()) return -12345.0f;
  return x;
}

// A command line refused as a bad one: exit status 2, nothing on standard
// output, and on standard error the message "OPTION: why" as --OPTION: why,
// then the hint.
inline void expectRefusedCommandLine(const std::vector<std::string>& args, const std::string& error) {
  SCOPED_TRACE(testing::PrintToString(args));
  const CalcRun run = runCalc(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  const std::string column = error.substr(0, error.find(':'));
  EXPECT_EQ(run.err, "teleopt-calc: --" + column + error.substr(column.size()) +
                         "\nRun with --help for more information.\n");
}

}  // namespace cli_test
