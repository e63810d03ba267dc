#include "cli/batch/case_runner.hpp"

#include "cli/case/value_reading.hpp"

namespace cli {

namespace {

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

}  // namespace

CaseRunner::CaseRunner(const RunnerSetup& setup, Command& command, Output& out, ByteSink& errors)
    : setup_(setup),
      command_(command),
      out_(out),
      errors_(errors),
      writer_(makeRowWriter(setup.output, setup.names, setup.inputColumns, setup.heading)) {}

void CaseRunner::followOthers(Output& alone) {
  alone_ = &alone;
  DiscardSink discarded;
  Output nowhere(discarded);
  writer_->errorRow(nowhere, 1, {}, CaseFailure({}, "before"));
}

void CaseRunner::startChunk() {
  cases_ = 0;
  firstOpen_ = alone_ != nullptr;
  if (firstOpen_)
    firstWriter_ = makeRowWriter(setup_.output, setup_.names, setup_.inputColumns, setup_.heading);
}

void CaseRunner::run(long line, const CaseValues& values, const InputRow& inputs) {
  // A varifocal lens: a row for each end.
  if (command_.varifocalEnds(values, wide_, tele_)) {
    runOne(line, wide_, inputs);
    runOne(line, tele_, inputs);
    return;
  }
  runOne(line, values, inputs);
}

void CaseRunner::runOne(long line, const CaseValues& values, const InputRow& inputs) {
  fields_.clear();
  text_.clear();
  try {
    checkPresence(command_, values);
    command_.compute(values, setup_.options, fields_, writer_->wantsText() ? &text_ : nullptr);
    if (setup_.drawn && line > 0) setup_.drawn(command_, line, caseName(line, inputs));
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
  if (firstOpen_) firstWriter_->row(*alone_, line, inputs, fields_, text_);
  writer_->row(out_, line, inputs, fields_, text_);
  if (setup_.observer != nullptr) keep(setup_.observer->note(line, command_, inputs));
  written();
}

void CaseRunner::keep(std::unique_ptr<CaseNote> note) {
  if (notes_ != nullptr) {
    notes_->push_back(std::move(note));
  } else {
    setup_.observer->take(std::move(note));
  }
}

void CaseRunner::fail(long line, const InputRow& inputs, const CaseFailure& failure) {
  failed_ = true;
  if (firstOpen_) firstWriter_->errorRow(*alone_, line, inputs, failure);
  writer_->errorRow(out_, line, inputs, failure);
  if (setup_.observer != nullptr) keep(setup_.observer->noteError(line, inputs, failure));
  written();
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
  errors_.write(message);
}

void runCsvRecord(const Command& command, const CaseValues& given, const CsvColumns& columns,
                  const CsvRecord& record, CaseValues& values, CaseRunner& runner) {
  std::vector<PassedCell>& passed = runner.passedRoom();
  passed.resize(columns.passedAt.size());
  for (std::size_t i = 0; i < passed.size(); ++i) {
    const std::size_t at = columns.passedAt[i];
    passed[i] = {columns.names[at],
                 at < record.cells.size() ? trimmed(record.cells[at]) : std::string_view{}};
  }
  const InputRow inputs{record.cells, record.text, passed};
  if (!record.problem.empty())
    return runner.fail(record.line, inputs, CaseFailure({}, std::string(record.problem)));
  if (record.cells.size() > columns.names.size()) {
    return runner.fail(record.line, inputs,
                       CaseFailure({}, std::to_string(record.cells.size()) + " cells, the header has " +
                                           std::to_string(columns.names.size())));
  }
  std::array<bool, optionCount> fromRow{};
  std::size_t fromRowCount = 0;
  for (std::size_t i = 0; i < record.cells.size(); ++i) {
    const std::optional<Option>& option = columns.options[i];
    if (!option) continue;
    const std::string_view cell = trimmed(record.cells[i]);
    if (cell.empty()) continue;
    values[slot(*option)] = cell;
    fromRow[slot(*option)] = true;
    ++fromRowCount;
  }
  // Mostly the row gives every option itself.
  if (fromRowCount < command.options().size()) overlay(command, given, values, fromRow);
  runner.run(record.line, values, inputs);
}

void runJsonRecord(const Command& command, const CaseValues& given, const JsonRecord& record,
                   std::vector<std::string_view>& inputs, CaseValues& values, CaseRunner& runner) {
  const std::size_t optionCells = command.options().size();
  const std::vector<std::string>& passedColumns = runner.setup().passedColumns;
  inputs.resize(optionCells + passedColumns.size());
  std::array<bool, optionCount> fromRow{};
  for (std::size_t i = 0; i < optionCells; ++i) {
    const std::size_t at = slot(command.options()[i].option);
    inputs[i] = trimmed(record.values[at]);
    fromRow[at] = !inputs[i].empty();
    if (fromRow[at]) values[at] = inputs[i];
  }
  // The CSV columns are the first line's other names; each line's own pass
  // through to JSON.
  std::string_view clash;
  for (std::size_t i = 0; i < passedColumns.size(); ++i) inputs[optionCells + i] = {};
  for (const auto& [name, cell] : record.others) {
    if (clash.empty() && isOutputName(runner.setup().names, name)) clash = name;
    for (std::size_t i = 0; i < passedColumns.size(); ++i) {
      if (passedColumns[i] == name) inputs[optionCells + i] = cell;
    }
  }
  const InputRow row{inputs, {}, record.others};
  if (!record.problem.empty())
    return runner.fail(record.line, row, CaseFailure(record.problemColumn, record.problem));
  // Its cells would repeat an output name, so none pass through.
  if (!clash.empty())
    return runner.fail(record.line, {inputs, {}, {}},
                       CaseFailure(std::string(clash), "a name the output gives to its own"));
  overlay(command, given, values, fromRow);
  runner.run(record.line, values, row);
}

}  // namespace cli
