#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/run_observer.hpp"
#include "cli/io/byte_io.hpp"
#include "cli/io/row_writer.hpp"

namespace cli {

enum class BatchFormat { Csv, JsonLines };

// What every way of running cases shares.
struct RunSetup {
  Command& command;
  RunOptions options;
  OutputKind output;
  CaseValues given;  // the case options of the command line
  Output& out;
  ByteSink& errors;  // one line a failed case
  // Workers of a batch: 1 reads, computes and writes on this thread alone.
  unsigned jobs = 1;
  // About how much input a worker takes at a time.
  std::size_t chunkBytes = std::size_t{1} << 15;
  // Called for each case of a batch that succeeded, before its row, with the
  // command that computed it, its line and its name; an IoFailure makes the
  // case an error row. Called from every worker at once.
  std::function<void(const Command&, long line, const std::string& name)> drawn = {};
  // Told of every case, its notes taken in input order, when given.
  RunObserver* observer = nullptr;
};

// Exit status of a run of cases: every case succeeded, or some failed.
inline constexpr int allSucceeded = 0;
inline constexpr int someFailed = 1;

// The case of the command line, or the listing of a command that has one
// when its options are not given. Raises UsageFailure when a required option
// is missing.
int runCommandLineCase(const RunSetup& setup);

// Every case of a batch, row by row, as it is read. Raises UsageFailure for a
// CSV header that leaves a required option without a column or a value.
int runBatch(const RunSetup& setup, ByteSource& input, BatchFormat format);

}  // namespace cli
