#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "cases/option.hpp"
#include "optics/failure.hpp"

namespace cases {

// What a case failed on: a value that cannot be read or does not go with
// the others, or a result that cannot be had from values that could.
enum class FailureCause { Input, Result };

// A case that gives no result: the column (option) it lies in and why. A
// batch writes it as an error row and goes on; on the command line, a value
// that cannot be read is a bad command line.
class CaseFailure : public std::runtime_error {
 public:
  CaseFailure(std::string_view column, const std::string& reason, FailureCause cause = FailureCause::Input)
      : std::runtime_error(reason), column_(column), cause_(cause) {}

  const std::string& column() const { return column_; }
  FailureCause cause() const { return cause_; }

 private:
  std::string column_;
  FailureCause cause_;
};

// A formula's refusal of its data is the case's result (no standard lens is
// long enough) unless the formula only describes the inputs (a camera that
// cannot be one); no finite result is always the result.
[[noreturn]] void raiseFormulaFailure(Option column, const optics::Failure& failure,
                                      FailureCause dataCause = FailureCause::Result);

// The result of a formula, with a failure of the formula (no standard lens,
// no finite result) raised as a CaseFailure in the column it comes from.
template <typename Formula>
auto computed(Option column, Formula formula, FailureCause dataCause = FailureCause::Result)
    -> decltype(formula()) {
  try {
    return formula();
  } catch (const optics::Failure& failure) {
    raiseFormulaFailure(column, failure, dataCause);
  }
}

}  // namespace cases
