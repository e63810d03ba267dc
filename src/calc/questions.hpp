#pragma once

#include "calc/calculator_pages.hpp"

namespace calc {

// Fixes the unit word of the calculation, then asks for the distance on a
// cleared page until it is positive; keeps it as typed and in millimetres.
void askDistance(Desk& desk);

// Asks for a lens size on a cleared page until it is 1 to 400 mm.
float askLensMm(console::Console& console);

}  // namespace calc
