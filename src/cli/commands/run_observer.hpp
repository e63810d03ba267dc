#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/option.hpp"
#include "cli/case/case_names.hpp"
#include "cli/io/byte_io.hpp"
#include "cli/io/row_writer.hpp"

namespace cli {

class Command;

// What a run's summary keeps of one case: made from the case's one result on
// the thread that computed it, owning all it holds, and handed on in input
// order.
class CaseNote {
 public:
  virtual ~CaseNote() = default;
};

// Sees every case of a run: what a command says of a whole run (plan's
// summary line, its pictures, its report) is made from it, never from a
// second computation. The inputs are valid during the call only.
class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // Once, before the first case: the input columns the rows' cells are in.
  virtual void begin(std::span<const std::string> inputColumns) = 0;
  // As soon as a case is computed, on its worker's thread, beside other
  // workers: the note of the command's result.
  virtual std::unique_ptr<CaseNote> note(long line, const Command& command, const InputRow& inputs) const = 0;
  virtual std::unique_ptr<CaseNote> noteError(long line, const InputRow& inputs,
                                              const CaseFailure& failure) const = 0;
  // Every note, in input order, on one thread.
  virtual void take(std::unique_ptr<CaseNote> note) = 0;
};

// Where a run's report goes besides its rows; empty: not asked for.
struct ReportPaths {
  std::string svgDir;
  std::string html;
  std::string source;          // the batch, for the report's heading; empty: the command line
  ByteSink* errors = nullptr;  // told of a picture that cannot be written
  // What the report states of itself; empty: not given.
  std::string title;
  std::string siteName;
  std::string designer;
  std::string revision;
  std::string standardAsked;              // as typed: 2015 names the European adoption
  std::vector<std::string> shownColumns;  // pass-through columns for the summary table
};

// A run that ends with something of its own: written after the last row,
// with the run's exit status as the rows gave it, and the status to exit
// with.
class RunSummary : public RunObserver {
 public:
  virtual int end(Output& out, OutputKind kind, int status) = 0;
};

}  // namespace cli
