/*
 * Builds the names of result fields from a table row and the run's settings, the unit suffix
 * always last.
 */
#include "cli/commands/command_table.hpp"

namespace cli {

std::string_view unitSuffix(Unit unit, const RunOptions& run) {
  switch (unit) {
    case Unit::None: break;
    case Unit::Length: return run.units == optics::UnitsMode::Imperial ? "_ft" : "_m";
    case Unit::Millimetre: return "_mm";
    case Unit::Degree: return "_deg";
    case Unit::Inch: return "_in";
    case Unit::Centimetre: return "_cm";
    case Unit::Micrometre: return "_um";
  }
  return {};
}

std::string repeatedName(std::string_view name, Unit unit, Repeat repeat, std::size_t index,
                         const RunOptions& run) {
  std::string full(name);
  // The level's name follows with no separator, so a row with an empty name is called by its level
  // alone. The index must be below repeatCount for the same row and run.
  if (repeat == Repeat::PerLevel) full += run.standard->levels[index].name;
  if (repeat == Repeat::PerStandard) {
    full += '_';
    full += judgedStandard(run, index).year;
  }
  full += unitSuffix(unit, run);
  return full;
}

}  // namespace cli
