#pragma once

namespace optics {

// Every value is kept as a float: a result evaluated in double is rounded to
// float here. One that is not a finite float (a division by zero, an overflow,
// an invalid operation) raises ArithmeticFailure.
float narrowToFiniteFloat(double value);

}  // namespace optics
