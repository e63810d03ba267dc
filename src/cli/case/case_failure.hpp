#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// A case that gives no result: the column (option) it lies in and why. A
// batch writes it as an error row and goes on.
class CaseFailure : public std::runtime_error {
 public:
  CaseFailure(std::string_view column, const std::string& reason)
      : std::runtime_error(reason), column_(column) {}

  const std::string& column() const { return column_; }

 private:
  std::string column_;
};

}  // namespace cli
