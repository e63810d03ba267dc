#pragma once

#include <string>
#include <string_view>

#include "optics/detail_levels.hpp"
#include "optics/units.hpp"

namespace cases {

// What holds for every case of a run: set on the command line only, since
// the names of the output fields depend on them.
struct RunOptions {
  optics::UnitsMode units = optics::UnitsMode::Metric;
  const optics::DetailStandard* standard = optics::findDetailStandard(optics::defaultDetailStandard);
  // Whether the run names its set (--standard, --levels): what judges by
  // every set judges by that one alone.
  bool standardChosen = false;

  std::string_view unitWord() const { return optics::unitWord(units); }
  // "m" or "ft".
  std::string_view unitSymbol() const { return units == optics::UnitsMode::Imperial ? "ft" : "m"; }
  // A field name with the unit of lengths in it: "distance" -> "distance_m".
  std::string lengthField(std::string_view name) const {
    return std::string(name) + "_" + std::string(unitSymbol());
  }
};

}  // namespace cases
