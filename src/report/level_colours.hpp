#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace report {

// The colour of each level band, by the level's place in its set, in every
// picture, the site map and the planner page alike. Tableau 10, in its own
// order: colours that stay apart for most readers and on paper. Levels are
// at most seven, so the cycle is never reached in use.
inline constexpr std::array<std::string_view, 10> levelColours = {
    "#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac",
};

constexpr std::string_view levelColour(std::size_t rank) { return levelColours[rank % levelColours.size()]; }

}  // namespace report
