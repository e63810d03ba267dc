#include "cli/batch/case_runner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/usage_failure.hpp"
#include "format/utf8_text.hpp"
#include "optics/failure.hpp"

namespace cli {

namespace {

// Whether a figure can be written as what it is: finite, and a 32-bit figure
// (or, for the text, any figure: it is shown through the 32-bit templates)
// within the 32-bit range.
bool writable(const FieldValue& value, bool asFloat) {
  if (value.kind != FieldValue::Kind::Number) return true;
  if (!std::isfinite(value.number)) return false;
  const bool as32Bit = asFloat || !value.wide;
  return !as32Bit || std::fabs(value.number) <= std::numeric_limits<float>::max();
}

// The first figure of a case that cannot be written, as the failure of its
// column; "infinity is null" is a field's own choice, never an overflow's.
void checkWritable(const Fields& fields, const FieldNames& names, bool asFloat) {
  for (std::size_t i = 0; i < fields.size() && i < names.names.size(); ++i) {
    if (writable(fields[i], asFloat)) continue;
    throw CaseFailure(names.names[i],
                      std::isnan(fields[i].number) ? "not a number" : "too large a figure to write",
                      FailureCause::Result);
  }
}

// The values of a row over those of the command line: the command line
// fills each option the row leaves empty. An option of the command line that
// answers what the row answers otherwise (--hfov beside a format cell) is
// never set aside: the row then has two answers, and fails as it would with
// both in its cells.
void overlay(const Command& command, const CaseValues& given, CaseValues& values,
             const std::array<bool, optionCount>& fromRow) {
  for (const OptionUse& use : command.options()) {
    const std::size_t i = slot(use.option);
    if (!fromRow[i]) values[i] = given[i];
  }
}

// A cell of a semicolon batch as the options read it: where the decimal
// mark is a comma, lists (a lens series) are split at semicolons. Kept in
// room, whose capacity holds a whole record.
std::string_view withDecimalPoints(std::string_view cell, std::string& room) {
  if (cell.find_first_of(",;") == std::string_view::npos) return cell;
  const std::size_t at = room.size();
  for (const char c : cell) room += c == ',' ? '.' : c == ';' ? ',' : c;
  return {room.data() + at, cell.size()};
}

}  // namespace

void LeftOutNames::add(std::string_view name) {
  const std::lock_guard lock(mutex_);
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.emplace_back(name);
}

std::vector<std::string> LeftOutNames::sorted() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> names = names_;
  std::sort(names.begin(), names.end());
  return names;
}

CaseRunner::CaseRunner(const RunnerSetup& setup, Command& command, Output& out, ByteSink& errors)
    : setup_(setup),
      command_(command),
      out_(out),
      errors_(errors),
      writer_(makeRowWriter(setup.output, setup.names, setup.inputColumns, setup.heading)) {}

// An error row sent to a discarding sink moves writer_ past its first-row state without a byte
// reaching out_.
void CaseRunner::followOthers(Output& alone) {
  alone_ = &alone;
  DiscardSink discarded;
  Output nowhere(discarded);
  writer_->errorRow(nowhere, 1, {}, CaseFailure({}, "before"));
}

void CaseRunner::startChunk() {
  cases_ = 0;
  firstOpen_ = alone_ != nullptr;
  // Made anew for each chunk, because a writer that has already written a row no longer writes as
  // the run's first.
  if (firstOpen_)
    firstWriter_ = makeRowWriter(setup_.output, setup_.names, setup_.inputColumns, setup_.heading);
}

void CaseRunner::run(long line, const CaseValues& values, const InputRow& inputs) {
  // A varifocal lens: a row for each end.
  if (command_.varifocalEnds(values, wide_, tele_)) {
    // Each end succeeds or fails by itself under the same line number, so one record can add 2 to
    // cases_.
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
    try {
      command_.compute(values, setup_.options, fields_, writer_->wantsText() ? &text_ : nullptr);
    } catch (const std::invalid_argument&) {
      // A figure of the text beyond what a template can write: the first
      // such field names the column.
      checkWritable(fields_, setup_.names, true);
      throw CaseFailure({}, "a figure too large to write");
    }
    checkWritable(fields_, setup_.names, false);
    if (setup_.drawn && line > 0) setup_.drawn(command_, line, caseName(line, inputs));
  } catch (const IoFailure& failure) {
    fail(line, inputs, CaseFailure({}, failure.what()));
    return;
  } catch (const CaseFailure& failure) {
    // A value of the command line's own case that cannot be read: the
    // command line is at fault, not the case.
    if (line == 0 && failure.cause() == FailureCause::Input) {
      const std::string option = failure.column().empty() ? std::string() : "--" + failure.column() + ": ";
      throw UsageFailure(option + failure.what());
    }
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

void CaseRunner::leftOut(std::string_view name) {
  if (setup_.leftOut == nullptr || std::find(leftOut_.begin(), leftOut_.end(), name) != leftOut_.end())
    return;
  leftOut_.emplace_back(name);
  setup_.leftOut->add(name);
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
    // An option by its flag; a figure of the output by its name.
    if (findOption(failure.column())) message += "--";
    message += failure.column();
  }
  message += ": ";
  message += failure.what();
  // A terminal is shown the bytes of a name, never told to obey them.
  message = format::terminalSafe(message);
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
  // A semicolon batch's line is no comma CSV line: its cells are written one
  // by one.
  const bool semicolons = columns.separator == ';';
  const InputRow inputs{record.cells, semicolons ? std::string_view{} : record.text, passed};
  if (!record.problem.empty())
    return runner.fail(record.line, inputs, CaseFailure({}, std::string(record.problem)));
  if (record.cells.size() > columns.names.size()) {
    return runner.fail(record.line, inputs,
                       CaseFailure({}, std::to_string(record.cells.size()) + " cells, the header has " +
                                           std::to_string(columns.names.size())));
  }
  if (semicolons) {
    // Cells are no longer than their record: views into the room stay put.
    runner.cellRoom().clear();
    runner.cellRoom().reserve(CsvReader::maxRecordBytes + 1);
  }
  std::array<bool, optionCount> fromRow{};
  std::size_t fromRowCount = 0;
  for (std::size_t i = 0; i < record.cells.size(); ++i) {
    const std::optional<Option>& option = columns.options[i];
    if (!option) continue;
    const std::string_view cell = trimmed(record.cells[i]);
    if (cell.empty()) continue;
    values[slot(*option)] = semicolons ? withDecimalPoints(cell, runner.cellRoom()) : cell;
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
  std::string_view twice;
  for (std::size_t i = 0; i < optionCells; ++i) {
    const OptionUse& use = command.options()[i];
    const std::size_t at = slot(use.option);
    inputs[i] = trimmed(record.values[at]);
    // An option's old name, read as the option.
    if (use.oldName && !trimmed(record.values[slot(*use.oldName)]).empty()) {
      if (!inputs[i].empty()) twice = optionName(use.option);
      inputs[i] = trimmed(record.values[slot(*use.oldName)]);
    }
    fromRow[at] = !inputs[i].empty();
    if (fromRow[at]) values[at] = inputs[i];
  }
  // The CSV columns are the first line's other names; each line's own pass
  // through to JSON.
  std::string_view clash;
  for (std::size_t i = 0; i < passedColumns.size(); ++i) inputs[optionCells + i] = {};
  for (const auto& [name, cell] : record.others) {
    if (clash.empty() && isOutputName(runner.setup().names, name)) clash = name;
    const auto column = std::find(passedColumns.begin(), passedColumns.end(), name);
    if (column != passedColumns.end()) {
      inputs[optionCells + static_cast<std::size_t>(column - passedColumns.begin())] = cell;
    } else if (!isOutputName(runner.setup().names, name)) {
      runner.leftOut(name);
    }
  }
  const InputRow row{inputs, {}, record.others};
  if (!record.problem.empty())
    return runner.fail(record.line, row, CaseFailure(record.problemColumn, record.problem));
  if (!twice.empty())
    return runner.fail(record.line, row, CaseFailure(twice, "given twice, by its name and its old name"));
  // Its cells would repeat an output name, so none pass through.
  if (!clash.empty())
    return runner.fail(record.line, {inputs, {}, {}},
                       CaseFailure(std::string(clash), "a name the output gives to its own"));
  overlay(command, given, values, fromRow);
  runner.run(record.line, values, row);
}

}  // namespace cli
