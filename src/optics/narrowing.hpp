#pragma once

namespace optics {

// Every value is kept as a float: a result evaluated in double is rounded to
// float here. One that is not a finite float (a division by zero, an overflow,
// an invalid operation) raises ArithmeticFailure.
float narrowToFiniteFloat(double value);

// The decimal a float was typed as (its shortest text read as a double):
// 6.4f is 6.4 again, for the figures worked out in double.
double typedDecimal(float x);
// The same from printf's digits, for a standard library without
// floating-point to_chars (emscripten's).
double typedDecimalByPrintf(float x);

}  // namespace optics
