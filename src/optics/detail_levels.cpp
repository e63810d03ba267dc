/*
 * Linear searches over the constant tables; the pointers returned refer to table entries, so
 * callers own nothing.
 */
#include "optics/detail_levels.hpp"

namespace optics {

const DetailStandard* findDetailStandard(std::string_view year) {
  for (const DetailStandard& standard : detailStandards) {
    if (standard.year == year) return &standard;
  }
  return nullptr;
}

const DetailLevel* findDetailLevel(const DetailStandard& standard, std::string_view name) {
  for (const DetailLevel& level : standard.levels) {
    if (level.name == name) return &level;
  }
  return nullptr;
}

const DetailLevel* highestLevelReached(const DetailStandard& standard, float pixelsPerMetre) {
  const DetailLevel* reached = nullptr;
  for (const DetailLevel& level : standard.levels) {
    // Later passes overwrite earlier ones, which relies on ascending levels: 130 in the 2025 set
    // ends at "perceive". There is no tolerance here.
    if (pixelsPerMetre >= level.pixelsPerMetre) reached = &level;
  }
  return reached;
}

}  // namespace optics
