#pragma once

#include <string>

#include "optics/units.hpp"

namespace calc {

// The one record that carries the current calculation from page to page and
// from one calculator to the next. Zeroed at start; nothing resets it.
struct CalculationContext {
  char formatKey = 0;
  float formatInches = 0;
  std::string unitWord;
  float distance = 0;
  float distanceMm = 0;
  float lensMm = 0;
  float fieldWidth = 0;
  float fieldHeight = 0;
  float lastFieldWidthMm = 0;
  float lastFieldHeightMm = 0;
};

// Keeps the field of the result being left for the magnification page,
// computed again from the stored feet or metres.
void rememberLastFieldOfView(CalculationContext& context, optics::UnitsMode mode);

}  // namespace calc
