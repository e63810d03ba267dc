#pragma once

#include <stdexcept>
#include <string>

#include "optics/failure.hpp"

namespace console {

// Every run-time failure ends on the error page; the kind is never shown to
// the operator, so these classes exist for the code and the tests only. The
// formulas' own failures (optics::DataError, optics::ArithmeticFailure) end
// there too.
class RuntimeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileFailure : public RuntimeFailure {
 public:
  using RuntimeFailure::RuntimeFailure;
};

class PrinterFailure : public RuntimeFailure {
 public:
  using RuntimeFailure::RuntimeFailure;
};

class ShellFailure : public RuntimeFailure {
 public:
  using RuntimeFailure::RuntimeFailure;
};

// Not a failure: the run is over (end of input, a terminating signal). It is
// deliberately outside std::exception so that no recovery catch takes it.
struct ProgramEnd {
  enum class Reason { EndOfInput, Signal };
  Reason reason;
  int signal = 0;
};

}  // namespace console
