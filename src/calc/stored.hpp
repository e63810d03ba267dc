#pragma once

namespace calc {

// A result computed in double, rounded to the float that every value is kept
// as. A result that is not a finite float (a division by zero, an overflow,
// an invalid operation) is an arithmetic failure.
float stored(double value);

}  // namespace calc
