/*
 * Looks up detail standards by year and derives viewing rules for a bare density.
 */
#include "optics/detail_levels.hpp"

#include "optics/safe_figures.hpp"

namespace optics {

const DetailStandard* findDetailStandard(std::string_view year) {
  for (const DetailStandard& standard : detailStandards) {
    if (standard.year == year) return &standard;
  }
  return nullptr;
}

DetailLevel viewRulesOf(double pixelsPerMetre) {
  DetailLevel rules{{}, pixelsPerMetre};
  for (const DetailLevel& level : findDetailStandard(defaultDetailStandard)->levels) {
    // Levels ascend, so the first one missed ends the search; below the lowest, the rules stay
    // Person without an angle limit.
    if (!reachesFigure(pixelsPerMetre, level.pixelsPerMetre)) break;
    rules.judged = level.judged;
    rules.maxViewAngleDeg = level.maxViewAngleDeg;
  }
  return rules;
}

}  // namespace optics
