#pragma once

namespace calc {

// The format a typed lens is meant for.
enum class OriginatingFormat { HalfInch, TwoThirdsInch };

// The same lens under both formats: the typed one unchanged in its own column.
struct EquivalentLenses {
  float halfInchLensMm;
  float twoThirdsInchLensMm;
};

EquivalentLenses equivalentLenses(OriginatingFormat format, float lensMm);

}  // namespace calc
