/*
 * Converts the context's current field to millimetres; the mode must be the one that field was
 * computed in.
 */
#include "calc/calculation_context.hpp"

namespace calc {

void rememberLastFieldOfView(CalculationContext& context, optics::UnitsMode mode) {
  context.lastFieldWidthMm = optics::lengthBackToMillimetres(context.fieldWidth, mode);
  context.lastFieldHeightMm = optics::lengthBackToMillimetres(context.fieldHeight, mode);
}

}  // namespace calc
