#pragma once

#include <stdexcept>

namespace printer {

// A printer that cannot be opened, takes a line too slowly or not at all, or
// a printer command that cannot start, fails or does not end in time.
class PrinterFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace printer
