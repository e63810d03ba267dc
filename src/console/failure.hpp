#pragma once

#include <stdexcept>

namespace console {

// Every run-time failure of the program is a std::runtime_error, each kind
// beside the code that throws it: the formulas' (optics), system calls'
// (sys::SystemFailure), files' (chart), the printer's (printer) and the
// command interpreter's (app). They all end on the error page and none is
// shown with its kind. This is the terminal layer's own: a typed number that
// no float holds.
class EntryFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Not a failure: the run is over (end of input, a terminating signal). It is
// deliberately outside std::exception so that no recovery catch takes it.
struct ProgramEnd {
  enum class Reason { EndOfInput, Signal };
  Reason reason;
  int signal = 0;
};

}  // namespace console
