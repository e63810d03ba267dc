#pragma once

#include <array>
#include <span>
#include <string_view>

namespace optics {

// How much detail a picture holds, judged by pixels per metre across the
// scene: a level is reached when the density is at least its figure.
struct DetailLevel {
  std::string_view name;
  double pixelsPerMetre;
};

inline constexpr std::array<DetailLevel, 6> detailLevels2014{{
    {"monitor", 12.5},
    {"detect", 25.0},
    {"observe", 62.5},
    {"recognise", 125.0},
    {"identify", 250.0},
    {"inspect", 1000.0},
}};

inline constexpr std::array<DetailLevel, 7> detailLevels2025{{
    {"overview", 20.0},
    {"outline", 40.0},
    {"discern", 80.0},
    {"perceive", 125.0},
    {"characterise", 250.0},
    {"validate", 500.0},
    {"scrutinise", 1500.0},
}};

// A set of levels, ascending, named by the year of its standard.
struct DetailStandard {
  std::string_view year;
  std::span<const DetailLevel> levels;
};

inline constexpr std::array<DetailStandard, 2> detailStandards{{
    {"2014", detailLevels2014},
    {"2025", detailLevels2025},
}};

inline constexpr std::string_view defaultDetailStandard = "2025";

// The standard of a year, or nullptr.
const DetailStandard* findDetailStandard(std::string_view year);

// The level of that name in a set, or nullptr.
const DetailLevel* findDetailLevel(const DetailStandard& standard, std::string_view name);

// The highest level a density reaches, or nullptr below the first.
const DetailLevel* highestLevelReached(const DetailStandard& standard, float pixelsPerMetre);

}  // namespace optics
