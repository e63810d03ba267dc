#pragma once

#include <span>

#include "optics/detail_levels.hpp"

namespace optics {

// A figure worked out from decimal inputs to equal another is off by a few
// units in the last place: within one part in 10^9 the two are the same. The
// one tolerance of every verdict and every printed figure.
inline constexpr double figureTolerance = 1e-9;

// Whether a density reaches a figure (within the tolerance).
bool reachesFigure(double density, double figure);
// The highest level a density reaches, or nullptr below the first.
const DetailLevel* highestLevelReached(std::span<const DetailLevel> levels, double pixelsPerMetre);

// A figure rounded at a number of decimals the safe way: down for a density
// or a farthest distance, up for a focal length needed or a blind zone. A
// figure within the tolerance of a step counts as that step, exactly as
// reachesFigure counts it, so that a density that reaches 250 px/m is never
// printed 249.9. Every writer (text, report, pictures) rounds through these.
double roundedDown(double x, int decimals);
double roundedUp(double x, int decimals);

}  // namespace optics
