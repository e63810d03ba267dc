#pragma once

#include <stdexcept>

namespace optics {

// What the formulas raise. Both programs turn these into their own way of
// refusing a case; neither ever shows an infinity or a NaN.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data lead to a case no lens answers (a focal length outside the series).
class DataError : public Failure {
 public:
  DataError() : Failure("data error") {}
  explicit DataError(const char* reason) : Failure(reason) {}
};

// Division by zero, overflow, a result that is not a finite float.
class ArithmeticFailure : public Failure {
 public:
  using Failure::Failure;
};

}  // namespace optics
