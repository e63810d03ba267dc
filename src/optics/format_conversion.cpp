/*
 * Multiplies by one fixed factor per direction: 8 mm typed for half inch gives about 10.99 mm for
 * two thirds.
 */
#include "optics/format_conversion.hpp"

#include "optics/narrowing.hpp"

namespace optics {

EquivalentLenses equivalentLenses(OriginatingFormat format, float lensMm) {
  if (format == OriginatingFormat::HalfInch)
    return {lensMm, narrowToFiniteFloat(halfToTwoThirdsFactor * lensMm)};
  return {narrowToFiniteFloat(twoThirdsToHalfFactor * lensMm), lensMm};
}

}  // namespace optics
