#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cli/batch/csv_reader.hpp"
#include "cli/batch/jsonl_reader.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/run_observer.hpp"
#include "cli/io/byte_io.hpp"
#include "cli/io/row_writer.hpp"

namespace cli {

// Names of JSON Lines that the CSV output has no column for, as the first
// line lacks them: gathered from every worker, told once at the end.
class LeftOutNames {
 public:
  void add(std::string_view name);
  // In alphabetical order, so that every run tells them alike.
  std::vector<std::string> sorted() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> names_;
};

// What a run of cases writes with and to.
struct RunnerSetup {
  const RunOptions& options;
  OutputKind output;
  const FieldNames& names;
  const std::vector<std::string>& inputColumns;
  const std::string& heading;
  // The input columns no option reads, as they pass through.
  const std::vector<std::string>& passedColumns;
  const std::function<void(const Command&, long, const std::string&)>& drawn;
  RunObserver* observer = nullptr;  // told of every case written, on one thread only
  LeftOutNames* leftOut = nullptr;  // for JSON Lines written as CSV
};

// Runs cases one at a time with a command of its own and writes each as a
// row or an error row, with one line for each failure on errors.
class CaseRunner {
 public:
  CaseRunner(const RunnerSetup& setup, Command& command, Output& out, ByteSink& errors);

  // What the output form writes once, before the first row.
  void begin() {
    writer_->begin(out_);
    if (setup_.observer != nullptr) setup_.observer->begin(setup_.inputColumns);
  }
  // For a worker whose cases follow others: the writer goes on as after a
  // case; the rows of the first record of each chunk are also written to
  // alone as the run's first, for the case that none came before them.
  void followOthers(Output& alone);
  void startChunk();
  // The notes of an observed run go here, for the writer to hand on in
  // order, instead of to the observer at once.
  void collectNotes(std::vector<std::unique_ptr<CaseNote>>& notes) { notes_ = &notes; }
  // The first record's rows are written.
  void firstDone() { firstOpen_ = false; }

  // The rows of one record: one, or one for each end of a varifocal lens.
  void run(long line, const CaseValues& values, const InputRow& inputs);
  void fail(long line, const InputRow& inputs, const CaseFailure& failure);

  bool failed() const { return failed_; }
  const RunnerSetup& setup() const { return setup_; }
  // Room for a record's passed-through cells, reused.
  std::vector<PassedCell>& passedRoom() { return passed_; }
  // Room for a record's cells rewritten, as long as a record can be; reused.
  std::string& cellRoom() { return cellRoom_; }
  // A name of a record that no column of the output holds.
  void leftOut(std::string_view name);
  // Cases written since the chunk started.
  std::size_t cases() const { return cases_; }

 private:
  void runOne(long line, const CaseValues& values, const InputRow& inputs);
  void keep(std::unique_ptr<CaseNote> note);
  void written() {
    ++cases_;
    out_.rowDone();
  }

  const RunnerSetup& setup_;
  Command& command_;
  Output& out_;
  ByteSink& errors_;
  std::unique_ptr<RowWriter> writer_;
  std::unique_ptr<RowWriter> firstWriter_;  // the run's first case's, for a worker
  Output* alone_ = nullptr;
  bool firstOpen_ = false;
  Fields fields_;
  std::string text_;
  CaseValues wide_{};
  CaseValues tele_{};
  bool failed_ = false;
  std::size_t cases_ = 0;
  std::vector<PassedCell> passed_;
  std::vector<std::unique_ptr<CaseNote>>* notes_ = nullptr;
  std::vector<std::string> leftOut_;  // told to the setup's already
  std::string cellRoom_;
};

// Which column of a CSV batch gives which option of the command.
struct CsvColumns {
  std::vector<std::string> names;
  std::vector<std::optional<Option>> options;
  std::vector<std::size_t> passedAt;  // the columns no option reads
  char separator = ',';               // ';': decimal commas in the option cells
};

// One record of a batch as a case. values is the room for the case's values,
// reused from record to record.
void runCsvRecord(const Command& command, const CaseValues& given, const CsvColumns& columns,
                  const CsvRecord& record, CaseValues& values, CaseRunner& runner);
void runJsonRecord(const Command& command, const CaseValues& given, const JsonRecord& record,
                   std::vector<std::string_view>& inputs, CaseValues& values, CaseRunner& runner);

}  // namespace cli
