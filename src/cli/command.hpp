#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/case_failure.hpp"
#include "cli/coverage_svg.hpp"
#include "cli/fields.hpp"
#include "cli/option.hpp"
#include "cli/run_options.hpp"
#include "format/template.hpp"
#include "optics/failure.hpp"

namespace cli {

// How a command needs an option: a choice group holds options of which a
// case gives exactly one (width or height, level or ppm).
enum class Need { Optional, Required, ChoiceA, ChoiceB };

struct OptionUse {
  Option option;
  Need need;
  std::string_view help;  // with an example
};

// One question the program answers. A case is the text of its options; the
// command reads and checks them, computes, and gives the figures as fields
// and, for the text output, as lines written through the program's
// templates.
class Command {
 public:
  virtual ~Command() = default;

  virtual std::string_view name() const = 0;
  // One line for the list of commands.
  virtual std::string_view summary() const = 0;
  // What the command's own help opens with.
  virtual std::string_view description() const = 0;
  virtual std::string_view examples() const = 0;
  virtual std::span<const OptionUse> options() const = 0;
  virtual bool usesStandard() const { return false; }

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

  // Whether the case can be drawn as a coverage picture (--svg).
  virtual bool drawsCoverage() const { return false; }
  // The picture of the case just computed from these values.
  virtual CoveragePicture coverage(const CaseValues&, const RunOptions&) const { return {}; }
};

// Raises CaseFailure when a required option is missing, or a choice group has
// none or more than one.
void checkPresence(const Command& command, const CaseValues& values);

inline bool isGiven(const CaseValues& values, Option option) { return !values[slot(option)].empty(); }

// A template filled and appended as one line.
void appendLine(std::string& text, std::string_view templateText,
                std::initializer_list<format::Value> values);

[[noreturn]] void raiseFormulaFailure(Option column, const optics::Failure& failure);

// The result of a formula, with a failure of the formula (no standard lens,
// no finite result) raised as a CaseFailure in the column it comes from.
template <typename Formula>
auto computed(Option column, Formula formula) -> decltype(formula()) {
  try {
    return formula();
  } catch (const optics::Failure& failure) {
    raiseFormulaFailure(column, failure);
  }
}

}  // namespace cli
