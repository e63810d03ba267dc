#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "cases/case_failure.hpp"
#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command_table.hpp"
#include "cli/commands/run_observer.hpp"
#include "optics/failure.hpp"
#include "report/coverage_svg.hpp"

namespace cli {

// How a command needs an option: a choice group holds options of which a
// case gives exactly one (width or height, level or ppm).
enum class Need { Optional, Required, ChoiceA, ChoiceB };

struct OptionUse {
  Option option;
  Need need;
  std::string_view help;  // with an example
  // A required option that this one, given, takes the place of (a lens
  // with an angle of view).
  std::optional<Option> unless{};
  // A choice that may also be given beside another of its group (an angle
  // of view beside the sensor, for the lens model).
  bool joinsChoice = false;
  // The option of this one's old name, still read as this one on the
  // command line and in a batch.
  std::optional<Option> oldName{};
};

// What the help and the parser know of a command: constants, one table each.
struct CommandInfo {
  std::string_view name;
  std::string_view summary;      // one line for the list of commands
  std::string_view description;  // what the command's own help opens with
  std::string_view examples;
  std::span<const OptionUse> options;
  bool usesStandard = false;
  // --lens MIN-MAX, a varifocal lens, is two cases: its wide and its tele end.
  bool takesVarifocalLens = false;
  // A command that computes no case (planner) takes none of the options of
  // cases and runs, and may take one word that is no option: its name in the
  // help (SITE) and what it is.
  bool computesCases = true;
  std::string_view operand = {};
  std::string_view operandHelp = {};
};

// One question the program answers. A case is the text of its options; the
// command reads and checks them, computes, and gives the figures as fields
// and, for the text output, as lines written through the program's
// templates. Each run has its own command: it keeps the caches of its
// readers and the result of its last case.
class Command {
 public:
  explicit Command(const CommandInfo& info) : info_(info) {}
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  virtual ~Command() = default;

  std::string_view name() const { return info_.name; }
  std::string_view summary() const { return info_.summary; }
  std::string_view description() const { return info_.description; }
  std::string_view examples() const { return info_.examples; }
  std::span<const OptionUse> options() const { return info_.options; }
  bool usesStandard() const { return info_.usesStandard; }
  bool computesCases() const { return info_.computesCases; }
  std::string_view operand() const { return info_.operand; }
  std::string_view operandHelp() const { return info_.operandHelp; }
  // For a varifocal --lens on a command that takes one: the case at each
  // end of the range, the shorter first. False for any other case.
  bool varifocalEnds(const CaseValues& values, CaseValues& wide, CaseValues& tele) const;

  // The field names for this run, the echoed inputs first.
  virtual void describe(const RunOptions& run, FieldNames& names) const = 0;
  // The formats a run without --format goes through, one case each (a
  // listing); empty for the commands that need a format.
  virtual std::span<const std::string> listing() const { return {}; }
  // Lines written once before the text of the first case.
  virtual void textHeading(const RunOptions&, std::string&) const {}
  // One case; raises CaseFailure. The lines are appended to text when given.
  virtual void compute(const CaseValues& values, const RunOptions& run, Fields& fields,
                       std::string* text) = 0;

  // A command of the same kind with caches and a result of its own, for a
  // worker that runs cases beside this one.
  virtual std::unique_ptr<Command> another() const = 0;

  // Whether a case can be drawn as a coverage picture (--svg).
  virtual bool drawsCoverage() const { return false; }
  // The picture of the result of the case just computed.
  virtual report::CoveragePicture coverage(const RunOptions&) const { return {}; }

  // What sums up a whole run of this command (plan's summary line and
  // report), or nullptr.
  virtual std::unique_ptr<RunSummary> summary(const RunOptions&, const ReportPaths&) const { return nullptr; }
  // Whether it has one.
  virtual bool sumsUp() const { return false; }

  // The result of the case just computed, for a summary that knows the
  // command's kind; nullptr for a result of another type.
  template <typename Result>
  const Result* lastResult() const {
    return static_cast<const Result*>(resultOf(typeid(Result)));
  }

 private:
  virtual const void* resultOf(const std::type_info&) const { return nullptr; }

  const CommandInfo& info_;
};

// A command made of its table (a CommandTable) and its solver: Solver has
// solve (the case's inputs read and computed into the table's Result) and,
// where it has them, picture, listing and heading. Names and values both
// come from the one table.
template <typename Solver, const auto& table>
class TabledCommand final : public Command {
 public:
  using Result = typename std::remove_cvref_t<decltype(table)>::ResultType;
  static_assert(wellFormed(table.fields), "every field has its value, the echoed inputs first");
  static_assert(linesComplete(table.lines), "every line has its template and its values");

  TabledCommand() : Command(table.info) {}

  void describe(const RunOptions& run, FieldNames& names) const override {
    describeFields<Result>(table.fields, run, names);
  }
  std::span<const std::string> listing() const override {
    if constexpr (requires { solver_.listing(); }) {
      return solver_.listing();
    } else {
      return {};
    }
  }
  void textHeading(const RunOptions& run, std::string& text) const override {
    if constexpr (requires { Solver::heading(run, text); }) Solver::heading(run, text);
  }
  void compute(const CaseValues& values, const RunOptions& run, Fields& fields, std::string* text) override {
    solver_.solve(values, run, result_);
    FieldValue* out = fields.append(fieldCount(run));
    addFields(std::make_index_sequence<table.fields.size()>{}, run, out);
    if (text != nullptr) writeLines<Result>(table.lines, result_, run, *text);
  }
  std::unique_ptr<Command> another() const override { return std::make_unique<TabledCommand>(); }
  bool drawsCoverage() const override {
    return requires { Solver::picture(result_, RunOptions{}); };
  }
  report::CoveragePicture coverage(const RunOptions& run) const override {
    if constexpr (requires { Solver::picture(result_, run); }) {
      return Solver::picture(result_, run);
    } else {
      return {};
    }
  }
  bool sumsUp() const override {
    return requires { Solver::summary(RunOptions{}, ReportPaths{}); };
  }
  std::unique_ptr<RunSummary> summary(const RunOptions& run, const ReportPaths& paths) const override {
    if constexpr (requires { Solver::summary(run, paths); }) {
      return Solver::summary(run, paths);
    } else {
      return nullptr;
    }
  }

 private:
  static std::size_t fieldCount(const RunOptions& run) {
    std::size_t count = 0;
    for (const FieldRow<Result>& row : table.fields) count += repeatCount(row.repeat, run);
    return count;
  }
  // Row by row with each row's value known when compiling, so that a
  // batch's rows run without an indirect call a field.
  template <std::size_t... Rows>
  void addFields(std::index_sequence<Rows...>, const RunOptions& run, FieldValue*& out) const {
    (addRow<Rows>(run, out), ...);
  }
  template <std::size_t Row>
  void addRow(const RunOptions& run, FieldValue*& out) const {
    constexpr FieldRow<Result> row = table.fields[Row];
    if constexpr (row.repeat == Repeat::Once) {
      *out++ = row.value(result_, 0);
    } else {
      const std::size_t count = repeatCount(row.repeat, run);
      for (std::size_t i = 0; i < count; ++i) *out++ = row.value(result_, i);
    }
  }

  const void* resultOf(const std::type_info& type) const override {
    return type == typeid(Result) ? &result_ : nullptr;
  }

  Solver solver_;
  Result result_{};
};

// Raises CaseFailure when a required option is missing, or a choice group has
// none or more than one.
void checkPresence(const Command& command, const CaseValues& values);

}  // namespace cli
