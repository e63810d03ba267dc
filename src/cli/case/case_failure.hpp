#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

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

}  // namespace cli
