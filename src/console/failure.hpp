#pragma once

#include <stdexcept>

#include "sys/run_end.hpp"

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

// The run is over (end of input, a terminating signal): what every wait
// of the terminal ends with as well as the waits outside it.
using sys::ProgramEnd;

}  // namespace console
