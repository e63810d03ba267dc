/*
 * Works out how many fields a table row gives in a run and what each is called, from the run's
 * units and its standard.
 */
#include "cli/command_table.hpp"

namespace cli {

std::string_view unitSuffix(Unit unit, const RunOptions& run) {
  switch (unit) {
    case Unit::None: break;
    case Unit::Length: return run.units == optics::UnitsMode::Imperial ? "_ft" : "_m";
    case Unit::Millimetre: return "_mm";
    case Unit::Degree: return "_deg";
    case Unit::Inch: return "_in";
    case Unit::Centimetre: return "_cm";
  }
  return {};
}

std::size_t repeatCount(Repeat repeat, const RunOptions& run) {
  switch (repeat) {
    case Repeat::Once: break;
    case Repeat::Imperial: return run.units == optics::UnitsMode::Imperial ? 1 : 0;
    // Needs run.standard to be set: it is read without a check, here and for the level's name.
    case Repeat::PerLevel: return run.standard->levels.size();
    case Repeat::PerStandard: return optics::detailStandards.size();
  }
  return 1;
}

// index must be below repeatCount for the same repeat and run. The unit goes on last, after the
// level or year.
std::string repeatedName(std::string_view name, Unit unit, Repeat repeat, std::size_t index,
                         const RunOptions& run) {
  std::string full(name);
  if (repeat == Repeat::PerLevel) full += run.standard->levels[index].name;
  if (repeat == Repeat::PerStandard) {
    full += '_';
    full += optics::detailStandards[index].year;
  }
  full += unitSuffix(unit, run);
  return full;
}

}  // namespace cli
