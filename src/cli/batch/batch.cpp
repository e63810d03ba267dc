#include "cli/batch/batch.hpp"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "cli/batch/csv_reader.hpp"
#include "cli/batch/jsonl_reader.hpp"
#include "cli/case/value_reading.hpp"

namespace cli {

namespace {

// The first passed-through cell, else line-N.
std::string pictureName(long line, const InputRow& inputs) {
  if (!inputs.passed.empty() && !inputs.passed.front().second.empty())
    return std::string(inputs.passed.front().second);
  return "line-" + std::to_string(line);
}

// Runs cases one at a time and writes each as a row or an error row.
class CaseRunner {
 public:
  CaseRunner(const RunSetup& setup, std::vector<std::string> inputColumns,
             std::span<const std::string> passedColumns = {})
      : setup_(setup) {
    setup_.command.describe(setup_.options, names_);
    // Two columns of one name would leave a reader guessing which is whose;
    // a renamed one would break whoever looks for the name they gave.
    for (const std::string& column : passedColumns) {
      if (isOutputName(names_, column))
        throw UsageFailure("the batch has a column " + column + ", a name the output gives to its own");
    }
    std::string heading;
    setup_.command.textHeading(setup_.options, heading);
    writer_ = makeRowWriter(setup_.output, names_, std::move(inputColumns), std::move(heading));
    writer_->begin(setup_.out);
  }

  void run(long line, const CaseValues& values, const InputRow& inputs) {
    // A varifocal lens: a row for each end.
    if (setup_.command.varifocalEnds(values, wide_, tele_)) {
      runOne(line, wide_, inputs);
      runOne(line, tele_, inputs);
      return;
    }
    runOne(line, values, inputs);
  }

  void runOne(long line, const CaseValues& values, const InputRow& inputs) {
    fields_.clear();
    text_.clear();
    try {
      checkPresence(setup_.command, values);
      setup_.command.compute(values, setup_.options, fields_, writer_->wantsText() ? &text_ : nullptr);
      if (setup_.drawn && line > 0) setup_.drawn(setup_.command, line, pictureName(line, inputs));
    } catch (const IoFailure& failure) {
      fail(line, inputs, CaseFailure({}, failure.what()));
      return;
    } catch (const CaseFailure& failure) {
      fail(line, inputs, failure);
      return;
    } catch (const optics::Failure& failure) {
      fail(line, inputs, CaseFailure({}, failure.what()));
      return;
    }
    writer_->row(setup_.out, line, inputs, fields_, text_);
    setup_.out.rowDone();
  }

  void fail(long line, const InputRow& inputs, const CaseFailure& failure) {
    failed_ = true;
    writer_->errorRow(setup_.out, line, inputs, failure);
    setup_.out.rowDone();
    std::string message = "teleopt-calc: ";
    if (line > 0) {
      message += "line " + std::to_string(line);
      if (!failure.column().empty()) message += ", column " + failure.column();
    } else if (!failure.column().empty()) {
      message += "--" + failure.column();
    }
    message += ": ";
    message += failure.what();
    message += '\n';
    setup_.errors.write(message);
  }

  int status() const { return failed_ ? someFailed : allSucceeded; }
  const FieldNames& names() const { return names_; }

 private:
  const RunSetup& setup_;
  FieldNames names_;
  std::unique_ptr<RowWriter> writer_;
  Fields fields_;
  std::string text_;
  CaseValues wide_{};
  CaseValues tele_{};
  bool failed_ = false;
};

const OptionUse* findUse(const Command& command, Option option) {
  for (const OptionUse& use : command.options()) {
    if (use.option == option) return &use;
  }
  return nullptr;
}

// The values of a row over those of the command line. A row that gives one
// option of a choice group leaves out the command line's others of it.
void overlay(const Command& command, const CaseValues& given, CaseValues& values,
             const std::array<bool, optionCount>& fromRow) {
  std::array<bool, 4> groupFromRow{};
  for (const OptionUse& use : command.options()) {
    if (fromRow[slot(use.option)]) groupFromRow[static_cast<std::size_t>(use.need)] = true;
  }
  for (const OptionUse& use : command.options()) {
    const std::size_t i = slot(use.option);
    if (fromRow[i]) continue;
    const bool choice = use.need == Need::ChoiceA || use.need == Need::ChoiceB;
    values[i] = choice && groupFromRow[static_cast<std::size_t>(use.need)] ? std::string_view{} : given[i];
  }
}

// What no row of a batch with these columns could do without.
void checkColumns(const Command& command, const CaseValues& given,
                  const std::array<bool, optionCount>& column) {
  const auto present = [&](Option option) { return column[slot(option)] || isGiven(given, option); };
  for (const OptionUse& use : command.options()) {
    if (use.need == Need::Required && !present(use.option) && !(use.unless && present(*use.unless))) {
      const std::string name(optionName(use.option));
      std::string message = "the batch has no column " + name;
      message += " and --" + name + " is not given";
      throw UsageFailure(message);
    }
  }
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

int runCsv(const RunSetup& setup, ByteSource& input) {
  const Command& command = setup.command;
  CsvReader reader(input);
  CsvRecord record;
  if (!reader.next(record)) return allSucceeded;  // an empty batch has no cases
  if (!record.problem.empty())
    throw UsageFailure("the header of the batch cannot be read: " + std::string(record.problem));

  std::vector<std::string> columns;
  std::vector<std::optional<Option>> columnOption;
  std::array<bool, optionCount> hasColumn{};
  for (const std::string_view cell : record.cells) {
    columns.emplace_back(trimmed(cell));
    const std::string key = optionKey(cell);
    if (key == "units" || key == "standard") {
      std::string message = "the batch has a column " + key;
      message += ": it is set for the whole run, give --" + key;
      throw UsageFailure(message);
    }
    std::optional<Option> option = findOption(key);
    if (option && findUse(command, *option) == nullptr) option.reset();  // another command's: passed through
    if (option) {
      if (hasColumn[slot(*option)]) throw UsageFailure("the batch has two columns " + key);
      hasColumn[slot(*option)] = true;
    }
    columnOption.push_back(option);
  }
  checkColumns(command, setup.given, hasColumn);

  std::vector<std::string> passedColumns;
  std::vector<std::size_t> passedAt;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columnOption[i]) continue;
    passedColumns.push_back(columns[i]);
    passedAt.push_back(i);
  }
  CaseRunner runner(setup, columns, passedColumns);
  std::vector<PassedCell> passed(passedAt.size());
  CaseValues values{};
  while (reader.next(record)) {
    for (std::size_t i = 0; i < passedAt.size(); ++i) {
      const std::size_t at = passedAt[i];
      passed[i] = {passedColumns[i],
                   at < record.cells.size() ? trimmed(record.cells[at]) : std::string_view{}};
    }
    const InputRow inputs{record.cells, record.text, passed};
    if (!record.problem.empty()) {
      runner.fail(record.line, inputs, CaseFailure({}, std::string(record.problem)));
      continue;
    }
    if (record.cells.size() > columns.size()) {
      runner.fail(record.line, inputs,
                  CaseFailure({}, std::to_string(record.cells.size()) + " cells, the header has " +
                                      std::to_string(columns.size())));
      continue;
    }
    std::array<bool, optionCount> fromRow{};
    std::size_t fromRowCount = 0;
    for (std::size_t i = 0; i < record.cells.size(); ++i) {
      const std::optional<Option>& option = columnOption[i];
      if (!option) continue;
      const std::string_view cell = trimmed(record.cells[i]);
      if (cell.empty()) continue;
      values[slot(*option)] = cell;
      fromRow[slot(*option)] = true;
      ++fromRowCount;
    }
    // Mostly the row gives every option itself.
    if (fromRowCount < command.options().size()) overlay(command, setup.given, values, fromRow);
    runner.run(record.line, values, inputs);
  }
  return runner.status();
}

int runJsonLines(const RunSetup& setup, ByteSource& input) {
  const Command& command = setup.command;
  JsonlReader reader(input);
  JsonRecord record;
  if (!reader.next(record)) return allSucceeded;

  // The CSV columns are those of the options and the other names of the
  // first line; every line's own names pass through to JSON.
  std::vector<std::string> columns;
  for (const OptionUse& use : command.options()) columns.emplace_back(optionName(use.option));
  std::vector<std::string> passedColumns;
  FieldNames names;
  command.describe(setup.options, names);
  for (const auto& [name, cell] : record.others) {
    if (!isOutputName(names, name)) passedColumns.emplace_back(name);
  }
  columns.insert(columns.end(), passedColumns.begin(), passedColumns.end());
  CaseRunner runner(setup, columns, passedColumns);

  const std::size_t optionCells = command.options().size();
  std::vector<std::string_view> cells(columns.size());
  CaseValues values{};
  do {
    std::array<bool, optionCount> fromRow{};
    for (std::size_t i = 0; i < optionCells; ++i) {
      const std::size_t at = slot(command.options()[i].option);
      cells[i] = trimmed(record.values[at]);
      fromRow[at] = !cells[i].empty();
      if (fromRow[at]) values[at] = cells[i];
    }
    std::string_view clash;
    for (std::size_t i = 0; i < passedColumns.size(); ++i) cells[optionCells + i] = {};
    for (const auto& [name, cell] : record.others) {
      if (clash.empty() && isOutputName(runner.names(), name)) clash = name;
      for (std::size_t i = 0; i < passedColumns.size(); ++i) {
        if (passedColumns[i] == name) cells[optionCells + i] = cell;
      }
    }
    const InputRow inputs{cells, {}, record.others};
    if (!record.problem.empty()) {
      runner.fail(record.line, inputs, CaseFailure(record.problemColumn, record.problem));
      continue;
    }
    if (!clash.empty()) {
      // Its cells would repeat an output name, so none pass through.
      runner.fail(record.line, {cells, {}, {}},
                  CaseFailure(std::string(clash), "a name the output gives to its own"));
      continue;
    }
    overlay(command, setup.given, values, fromRow);
    runner.run(record.line, values, inputs);
  } while (reader.next(record));
  return runner.status();
}

}  // namespace

int runCommandLineCase(const RunSetup& setup) {
  Command& command = setup.command;
  const std::span<const std::string> listing = command.listing();
  const bool listed = !listing.empty() && !isGiven(setup.given, Option::Format);

  std::vector<std::string> columns;
  std::vector<std::string_view> inputs;
  if (listed) {
    columns.emplace_back(optionName(Option::Format));
    inputs.emplace_back();
  }
  for (const OptionUse& use : command.options()) {
    if (!isGiven(setup.given, use.option)) continue;
    columns.emplace_back(optionName(use.option));
    inputs.push_back(setup.given[slot(use.option)]);
  }
  if (!listed) {
    try {
      checkPresence(command, setup.given);
    } catch (const CaseFailure& failure) {
      throw UsageFailure("--" + failure.column() + ": " + failure.what());
    }
  }

  CaseRunner runner(setup, columns);
  if (!listed) {
    runner.run(0, setup.given, {inputs, {}, {}});
    return runner.status();
  }
  CaseValues values = setup.given;
  for (const std::string& format : listing) {
    values[slot(Option::Format)] = format;
    inputs.front() = format;
    runner.run(0, values, {inputs, {}, {}});
  }
  return runner.status();
}

int runBatch(const RunSetup& setup, ByteSource& input, BatchFormat format) {
  // The rows so far go out whenever the input keeps us waiting.
  WaitNoticingSource noticing(input, [&setup] { setup.out.flush(); });
  return format == BatchFormat::Csv ? runCsv(setup, noticing) : runJsonLines(setup, noticing);
}

}  // namespace cli
