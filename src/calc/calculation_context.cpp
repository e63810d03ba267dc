#include "calc/calculation_context.hpp"

namespace calc {

void rememberLastFieldOfView(CalculationContext& context, UnitsMode mode) {
  context.lastFieldWidthMm = lengthBackToMillimetres(context.fieldWidth, mode);
  context.lastFieldHeightMm = lengthBackToMillimetres(context.fieldHeight, mode);
}

}  // namespace calc
