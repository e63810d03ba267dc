#pragma once

#include <string>
#include <string_view>

#include "optics/detail_levels.hpp"

namespace cli {

// A level as the text output names it: "identify (250 px/m)".
std::string levelText(const optics::DetailLevel& level);

// The level of a name in the run's set, any case; raises CaseFailure naming
// the set's levels, and the set a level of the other standard belongs to.
const optics::DetailLevel& readLevel(std::string_view text, const optics::DetailStandard& standard);

}  // namespace cli
