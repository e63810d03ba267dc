#pragma once

#include "calc/desk.hpp"

namespace calc {

// The keys under a focal length or field of view result: D hands the lens
// and distance to the depth of field, M to the monitor view, Space goes back
// to the menu. Only M and Space keep this field for the magnification page.
Next followOnFromFieldResult(Desk& desk);

}  // namespace calc
