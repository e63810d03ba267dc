#pragma once

#include "calc/desk.hpp"

namespace calc {

// The field of the context's format, distance and lens, kept as the
// context's fieldWidth and fieldHeight for the result page.
void storeFieldOfView(Desk& desk);

}  // namespace calc
