#pragma once

#include "calc/calculator_pages.hpp"

namespace calc {

// The focal length result names the proposed lens first and words its area
// with " wide" and " high" after the unit words.
enum class FieldResult { FocalLength, FieldOfView };

// The field of the context's format, distance and lens: kept in the context,
// shown, recorded in the chart, then the follow-on keys. D hands the lens and
// distance to the depth of field, M to the monitor view, Space goes back to
// the menu; only M and Space keep this field for the magnification page.
Next showFieldResult(Desk& desk, FieldResult page);

}  // namespace calc
