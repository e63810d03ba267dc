#pragma once

#include <string>
#include <system_error>

namespace sys {

// What every sys call throws: the operation that failed ("open", "write",
// "start", ...), the errno it failed with, and what it was about. A
// std::system_error, so a std::runtime_error: a failure of the run, not of
// the program. Each module turns it into its own failure at its edge.
class SystemFailure : public std::system_error {
 public:
  SystemFailure(int error, const std::string& operation, const std::string& subject)
      : std::system_error(error, std::generic_category(), "cannot " + operation + " " + subject),
        operation_(operation) {}

  int error() const { return code().value(); }
  const std::string& operation() const { return operation_; }

 private:
  std::string operation_;
};

}  // namespace sys
