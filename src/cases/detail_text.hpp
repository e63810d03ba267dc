#pragma once

#include <string>
#include <string_view>

#include "optics/detail_levels.hpp"
#include "optics/units.hpp"

namespace cases {

// A level as the text output names it: "identify (250 px/m)".
// With feet, the figure per foot beside it: "identify (250 px/m, 76.2 px/ft)".
std::string levelText(const optics::DetailLevel& level, optics::UnitsMode units = optics::UnitsMode::Metric);

// The level of a name in the run's set, any case; raises CaseFailure naming
// the set's levels, and the set a level of the other standard belongs to.
// The US spellings (recognize, characterize, scrutinize) name the same.
const optics::DetailLevel& readLevel(std::string_view text, const optics::DetailStandard& standard);

}  // namespace cases
