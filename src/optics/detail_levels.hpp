#pragma once

#include <array>
#include <span>
#include <string_view>

namespace optics {

// What a level judges at the target: a whole person, who must be in view, or
// a face (the target point itself).
enum class Judged { Person, Face };

// How much detail a picture holds, judged by pixels per metre across the
// scene: a level is reached when the density is at least its figure. A face
// seen too steeply (up or down) is foreshortened past use, whatever the
// density: the face levels carry the steepest angle they allow.
struct DetailLevel {
  std::string_view name;
  double pixelsPerMetre;
  Judged judged = Judged::Person;
  double maxViewAngleDeg = 0;  // 0: no limit
};

// Trade guidance on the steepest view of a face ranges from 13 to 30
// degrees: 30 for recognising one, the stricter 15 for the levels above.
inline constexpr double recogniseMaxAngleDeg = 30;
inline constexpr double identifyMaxAngleDeg = 15;

inline constexpr std::array<DetailLevel, 6> detailLevels2014{{
    {"monitor", 12.5},
    {"detect", 25.0},
    {"observe", 62.5},
    {"recognise", 125.0, Judged::Face, recogniseMaxAngleDeg},
    {"identify", 250.0, Judged::Face, identifyMaxAngleDeg},
    {"inspect", 1000.0, Judged::Face, identifyMaxAngleDeg},
}};

inline constexpr std::array<DetailLevel, 7> detailLevels2025{{
    {"overview", 20.0},
    {"outline", 40.0},
    {"discern", 80.0},
    {"perceive", 125.0, Judged::Face, recogniseMaxAngleDeg},
    {"characterise", 250.0, Judged::Face, identifyMaxAngleDeg},
    {"validate", 500.0, Judged::Face, identifyMaxAngleDeg},
    {"scrutinise", 1500.0, Judged::Face, identifyMaxAngleDeg},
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

// What a level of no standard (a client's own, or a density given as a
// number) judges and allows: as the highest level of the default set that its
// figure reaches, so that 250 px/m is judged as identify is.
DetailLevel viewRulesOf(double pixelsPerMetre);

}  // namespace optics
