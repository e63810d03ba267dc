#pragma once

namespace optics {

// The factors installers have used for years: not the ratio of the format widths.
inline constexpr double halfToTwoThirdsFactor = 1.3740038;
inline constexpr double twoThirdsToHalfFactor = 0.7278;

// The format a typed lens is meant for.
enum class OriginatingFormat { HalfInch, TwoThirdsInch };

// The same lens under both formats: the typed one unchanged in its own column.
struct EquivalentLenses {
  float halfInchLensMm;
  float twoThirdsInchLensMm;
};

EquivalentLenses equivalentLenses(OriginatingFormat format, float lensMm);

}  // namespace optics
