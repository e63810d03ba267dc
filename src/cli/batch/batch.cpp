/*
 * Runs one command either for the case on the command line or over a batch of CSV or JSON lines,
 * and returns whether cases failed. The header or first line is read on the calling thread and
 * fixes the columns, which are checked before the output heading is begun. After that a single
 * CaseRunner takes the records in turn, or, with more than one job, a Pipeline cuts the input into
 * chunks for workers that have their own command, buffers and reader. The setup, the columns and
 * the runner setup are shared by reference, so they must outlive the pipeline.
 */
#include "cli/batch/batch.hpp"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/case_failure.hpp"
#include "cases/value_reading.hpp"
#include "cli/batch/case_runner.hpp"
#include "cli/batch/chunk_buffer.hpp"
#include "cli/batch/csv_reader.hpp"
#include "cli/batch/jsonl_reader.hpp"
#include "cli/batch/pipeline.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/case/usage_failure.hpp"

namespace cli {

namespace {

// The command's option of a column, by its name or its old name.
const OptionUse* findUse(const Command& command, Option option) {
  for (const OptionUse& use : command.options()) {
    if (use.option == option || use.oldName == option) return &use;
  }
  return nullptr;
}

// The command's option a column gives, by its name or its old name; none
// for a column passed through (another command's option among them).
std::optional<Option> columnOption(const Command& command, std::string_view key) {
  const std::optional<Option> option = findOption(key);
  const OptionUse* use = option ? findUse(command, *option) : nullptr;
  // Gives the option as the command lists it, not as the key was spelt. A column under the old
  // name and one under the new name thus land in the same slot, which is how runCsv notices that
  // both are present.
  return use != nullptr ? std::optional(use->option) : std::nullopt;
}

std::string twoColumnsText(const std::string& first, const std::string& second) {
  if (first == second) return "the batch has two columns " + first;
  return "the batch has columns " + first + " and " + second + ": one option under its new and old name";
}

// What no row of a batch with these columns could do without.
void checkColumns(const Command& command, const CaseValues& given,
                  const std::array<bool, optionCount>& column) {
  // An option given on the command line counts as well as a column, since it can serve all rows.
  const auto present = [&](Option option) { return column[slot(option)] || isGiven(given, option); };
  for (const OptionUse& use : command.options()) {
    // A required option is excused when the option named in its unless is itself present.
    if (use.need == Need::Required && !present(use.option) && !(use.unless && present(*use.unless))) {
      const std::string name(optionName(use.option));
      std::string message = "the batch has no column " + name;
      message += " and --" + name + " is not given";
      throw UsageFailure(message);
    }
  }
  // At least one option of a choice group must be present; two or more are let through here. A
  // command without options in a group leaves names empty and so is not refused.
  for (const Need group : {Need::ChoiceA, Need::ChoiceB}) {
    std::string names;
    bool any = false;
    for (const OptionUse& use : command.options()) {
      if (use.need != group) continue;
      names += names.empty() ? "" : " or ";
      names += optionName(use.option);
      any = any || present(use.option);
    }
    if (!names.empty() && !any)
      throw UsageFailure("the batch has no column " + names + " and no such option is given");
  }
}

// The run's writers and what they need, made once.
struct RunWriting {
  RunWriting(const RunSetup& setup, std::vector<std::string> columns, std::vector<std::string> passed = {})
      : inputColumns(std::move(columns)), passedColumns(std::move(passed)) {
    // The names must be described before the loop below can compare passed columns with them. The
    // constructor throws before the callers build a runner, so a refused batch has no heading
    // written.
    setup.command.describe(setup.options, names);
    setup.command.textHeading(setup.options, heading);
    // Two columns of one name would leave a reader guessing which is whose;
    // a renamed one would break whoever looks for the name they gave.
    for (const std::string& column : passedColumns) {
      if (isOutputName(names, column))
        throw UsageFailure("the batch has a column " + column + ", a name the output gives to its own");
    }
  }
  RunnerSetup runner(const RunSetup& setup) const {
    return {setup.options, setup.output,  names,       inputColumns,
            heading,       passedColumns, setup.drawn, setup.observer};
  }

  FieldNames names;
  std::vector<std::string> inputColumns;
  std::vector<std::string> passedColumns;
  std::string heading;
};

// A worker's command, writers and reader, reused from chunk to chunk.
template <typename Reader, typename Record>
class BatchWorker : public ChunkWorker {
 public:
  BatchWorker(const RunSetup& setup, const RunnerSetup& runnerSetup)
      : setup_(setup),
        command_(setup.command.another()),
        out_(outSink_),
        alone_(aloneSink_),
        runner_(runnerSetup, *command_, out_, errorsSink_),
        reader_(source_, std::size_t{1} << 17) {
    runner_.followOthers(alone_);
    if (runnerSetup.observer != nullptr) runner_.collectNotes(notes_);
  }

  // Buffers are swapped in from the result, filled, and swapped back at the end, so their
  // allocated room travels between worker and result instead of being made anew. What they held
  // before is cleared first.
  void run(const RecordChunk& chunk, ChunkOutput& result) override {
    // The result's strings keep their room from chunk to chunk.
    std::swap(outSink_.text, result.out);
    std::swap(aloneSink_.text, result.alone);
    std::swap(errorsSink_.text, result.errors);
    notes_.clear();
    outSink_.text.clear();
    aloneSink_.text.clear();
    errorsSink_.text.clear();
    // The source must hold the chunk's bytes before the reader is restarted on it.
    source_.assign(chunk.bytes);
    reader_.restart(chunk);
    runner_.startChunk();
    result.firstEnd = 0;
    bool firstDone = false;
    while (reader_.next(record_)) {
      runRecord(record_);
      // Tests the count of cases, not of records, so a record that yields no case does not set the
      // mark. firstEnd stays 0 when the chunk has no case at all.
      if (!firstDone && runner_.cases() > 0) {
        firstDone = true;
        // Without this flush, bytes still held in out_ would be missing from the size taken next,
        // and firstEnd would fall short of the end of the first case.
        out_.flush();
        result.firstEnd = outSink_.text.size();
        runner_.firstDone();
      }
    }
    // Both outputs must be emptied into their sinks before the swaps below, or the tail of this
    // chunk would turn up in the next one.
    out_.flush();
    alone_.flush();
    result.cases = runner_.cases();
    result.failed = runner_.failed();
    std::swap(outSink_.text, result.out);
    std::swap(aloneSink_.text, result.alone);
    std::swap(errorsSink_.text, result.errors);
    std::swap(notes_, result.notes);
  }

 protected:
  virtual void runRecord(const Record& record) = 0;

  // The order of these members matters: they are initialised from top to bottom, and runner_ is
  // built on the command, outputs and error sink, out_ and alone_ on their sinks, and reader_ on
  // source_.
  const RunSetup& setup_;
  std::unique_ptr<Command> command_;
  StringSink outSink_;
  StringSink aloneSink_;
  StringSink errorsSink_;
  Output out_;
  Output alone_;
  CaseRunner runner_;
  StringSource source_;
  Reader reader_;
  Record record_;
  CaseValues values_{};
  std::vector<std::unique_ptr<CaseNote>> notes_;
};

class CsvWorker : public BatchWorker<CsvReader, CsvRecord> {
 public:
  CsvWorker(const RunSetup& setup, const RunnerSetup& runnerSetup, const CsvColumns& columns)
      : BatchWorker(setup, runnerSetup), columns_(columns) {
    // A chunk comes from after the header, so the separator found while reading the header is
    // handed to the worker's reader.
    reader_.useSeparator(columns.separator);
  }

 private:
  void runRecord(const CsvRecord& record) override {
    runCsvRecord(*command_, setup_.given, columns_, record, values_, runner_);
  }
  const CsvColumns& columns_;
};

class JsonWorker : public BatchWorker<JsonlReader, JsonRecord> {
 public:
  using BatchWorker::BatchWorker;

 private:
  void runRecord(const JsonRecord& record) override {
    runJsonRecord(*command_, setup_.given, record, inputs_, values_, runner_);
  }
  std::vector<std::string_view> inputs_;
};

// The records after what is read so far, on every core; the header (if any)
// is written already.
template <typename Reader, typename MakeWorker>
int runChunked(const RunSetup& setup, Reader& reader, MakeWorker makeWorker, bool casesBefore = false) {
  // The pipeline writes straight to the sink beneath setup.out. Whatever is still buffered, such
  // as the heading or the first JSON line's result, has to go out first to stay in front.
  setup.out.flush();
  Pipeline pipeline;
  // True for JSON lines, where the first line has already been run as a case; false for CSV, where
  // only the header has been read.
  pipeline.casesBefore = casesBefore;
  pipeline.jobs = setup.jobs;
  pipeline.take = [&reader, &setup](RecordChunk& chunk) { return reader.takeChunk(chunk, setup.chunkBytes); };
  pipeline.makeWorker = makeWorker;
  if (setup.observer != nullptr)
    pipeline.noted = [&setup](std::unique_ptr<CaseNote> note) { setup.observer->take(std::move(note)); };
  return runPipeline(pipeline, setup.out.sink(), setup.errors) ? someFailed : allSucceeded;
}

int runCsv(const RunSetup& setup, ByteSource& input) {
  const Command& command = setup.command;
  CsvReader reader(input);
  CsvRecord record;
  if (!reader.next(record)) return allSucceeded;  // an empty batch has no cases
  if (!record.problem.empty())
    throw UsageFailure("the header of the batch cannot be read: " + std::string(record.problem));

  CsvColumns columns;
  columns.separator = reader.separator();
  std::array<bool, optionCount> hasColumn{};
  std::array<std::string, optionCount> firstKey;
  // Names and options get one entry for each header cell, in order, so an index into either is
  // also the cell's position in a record.
  for (const std::string_view cell : record.cells) {
    columns.names.emplace_back(trimmed(cell));
    const std::string key = optionKey(cell);
    if (key == "units" || key == "standard") {
      std::string message = "the batch has a column " + key;
      message += ": it is set for the whole run, give --" + key;
      throw UsageFailure(message);
    }
    const std::optional<Option> option = columnOption(command, key);
    if (option) {
      // Catches the same name twice as well as the old and new name together; firstKey keeps the
      // earlier spelling for the message.
      if (hasColumn[slot(*option)]) throw UsageFailure(twoColumnsText(firstKey[slot(*option)], key));
      firstKey[slot(*option)] = key;
      hasColumn[slot(*option)] = true;
    }
    // An empty option is stored for a passed column too, to keep this list in step with the names.
    columns.options.push_back(option);
  }
  checkColumns(command, setup.given, hasColumn);

  std::vector<std::string> passedColumns;
  for (std::size_t i = 0; i < columns.names.size(); ++i) {
    if (columns.options[i]) continue;
    // passedAt and passedColumns grow together. If the first and third of three columns are not
    // options, passedAt is {0, 2} and passedColumns holds those two names.
    columns.passedAt.push_back(i);
    passedColumns.push_back(columns.names[i]);
  }
  const RunWriting writing(setup, columns.names, passedColumns);
  const RunnerSetup runnerSetup = writing.runner(setup);
  CaseRunner runner(runnerSetup, setup.command, setup.out, setup.errors);
  runner.begin();
  if (setup.jobs > 1) {
    return runChunked(setup, reader,
                      [&] { return std::make_unique<CsvWorker>(setup, runnerSetup, columns); });
  }
  CaseValues values{};
  while (reader.next(record)) runCsvRecord(command, setup.given, columns, record, values, runner);
  return runner.failed() ? someFailed : allSucceeded;
}

// Once for the whole run, as a line that lacks a name is no fault of that line.
void tellLeftOut(const LeftOutNames& leftOut, ByteSink& errors) {
  const std::vector<std::string> names = leftOut.sorted();
  if (names.empty()) return;
  std::string message =
      "teleopt-calc: the CSV output has columns for the names of the first line only; left out: ";
  for (const std::string& name : names) {
    // Compares addresses to recognise the first element, so the loop variable must stay a
    // reference; a copy would put a comma before the first name as well.
    if (&name != names.data()) message += ", ";
    message += shownValue(name);
  }
  errors.write(message + "\n");
}

int runJsonLines(const RunSetup& setup, ByteSource& input) {
  const Command& command = setup.command;
  JsonlReader reader(input);
  JsonRecord first;
  if (!reader.next(first)) return allSucceeded;

  // The CSV columns: the options', then the other names of the first line.
  std::vector<std::string> columns;
  for (const OptionUse& use : command.options()) columns.emplace_back(optionName(use.option));
  FieldNames names;
  command.describe(setup.options, names);
  std::vector<std::string> passedColumns;
  for (const auto& [name, cell] : first.others) {
    // A name that the output uses itself is dropped here, whereas a CSV batch with such a column
    // is refused by RunWriting.
    if (!isOutputName(names, name)) passedColumns.emplace_back(name);
  }
  columns.insert(columns.end(), passedColumns.begin(), passedColumns.end());
  const RunWriting writing(setup, columns, passedColumns);
  RunnerSetup runnerSetup = writing.runner(setup);
  LeftOutNames leftOut;
  // Must be set before the runner and the workers are made from runnerSetup. For other outputs the
  // list stays empty and tellLeftOut writes nothing.
  if (setup.output == OutputKind::Csv) runnerSetup.leftOut = &leftOut;
  CaseRunner runner(runnerSetup, setup.command, setup.out, setup.errors);
  runner.begin();
  std::vector<std::string_view> inputs(columns.size());
  CaseValues values{};
  // This line has already been taken from the reader, so neither the loop nor the pipeline below
  // will meet it again.
  runJsonRecord(command, setup.given, first, inputs, values, runner);

  int status = allSucceeded;
  if (setup.jobs > 1) {
    status = runChunked(
        setup, reader, [&] { return std::make_unique<JsonWorker>(setup, runnerSetup); }, true);
  } else {
    JsonRecord record;
    while (reader.next(record)) runJsonRecord(command, setup.given, record, inputs, values, runner);
  }
  tellLeftOut(leftOut, setup.errors);
  return runner.failed() ? someFailed : status;
}

}  // namespace

int runCommandLineCase(const RunSetup& setup) {
  Command& command = setup.command;
  const std::span<const std::string> listing = command.listing();
  // Without a given format, a command that has a listing is run once for each format in it.
  const bool listed = !listing.empty() && !isGiven(setup.given, Option::Format);

  std::vector<std::string> columns;
  std::vector<std::string_view> inputs;
  if (listed) {
    columns.emplace_back(optionName(Option::Format));
    // An empty place for the format, kept at the front so that the loop at the end can overwrite
    // inputs.front() for each run.
    inputs.emplace_back();
  }
  for (const OptionUse& use : command.options()) {
    if (!isGiven(setup.given, use.option)) continue;
    columns.emplace_back(optionName(use.option));
    inputs.push_back(setup.given[slot(use.option)]);
  }
  if (!listed) {
    try {
      // Checked before the heading is begun, so a missing option is reported as a usage failure
      // rather than as a failed case.
      checkPresence(command, setup.given);
    } catch (const CaseFailure& failure) {
      throw UsageFailure("--" + failure.column() + ": " + failure.what());
    }
  }

  const RunWriting writing(setup, columns);
  const RunnerSetup runnerSetup = writing.runner(setup);
  CaseRunner runner(runnerSetup, setup.command, setup.out, setup.errors);
  runner.begin();
  if (!listed) {
    runner.run(0, setup.given, {inputs, {}, {}});
    return runner.failed() ? someFailed : allSucceeded;
  }
  // A copy, because the format changes from run to run while the given values must stay as they
  // are. A listing of three formats makes three runs that differ in that slot alone.
  CaseValues values = setup.given;
  for (const std::string& format : listing) {
    values[slot(Option::Format)] = format;
    inputs.front() = format;
    runner.run(0, values, {inputs, {}, {}});
  }
  return runner.failed() ? someFailed : allSucceeded;
}

int runBatch(const RunSetup& setup, ByteSource& input, BatchFormat format) {
  // The rows so far go out whenever the input keeps us waiting; chunks on
  // many cores are handed on then instead.
  WaitNoticingSource noticing(input, [&setup] { setup.out.flush(); });
  ByteSource& source = setup.jobs > 1 ? input : noticing;
  return format == BatchFormat::Csv ? runCsv(setup, source) : runJsonLines(setup, source);
}

}  // namespace cli
