#pragma once

#include <stdexcept>

namespace cli {

// A run that cannot start: the batch lacks a column nothing else gives, its
// header names a run option, and the like. The program exits with 2.
class UsageFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cli
