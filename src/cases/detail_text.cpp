/*
 * Words detail levels for the text output and finds a level again from a typed name. The run's
 * standard is searched first; the other standards are searched only after that fails, to tell the
 * user where the name belongs and not to accept it. The level is returned by reference, so the
 * standard's levels must outlive its use.
 */
#include "cases/detail_text.hpp"

#include <array>
#include <cstddef>
#include <span>

#include "cases/case_failure.hpp"
#include "cases/option.hpp"
#include "cases/shortest_number.hpp"
#include "cases/value_reading.hpp"
#include "optics/safe_figures.hpp"

namespace cases {

namespace {

bool sameName(std::string_view typed, std::string_view name) {
  if (typed.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only the typed text is lowered, so a level name has to be in lower case to be found.
    const char c = typed[i] >= 'A' && typed[i] <= 'Z' ? static_cast<char>(typed[i] - 'A' + 'a') : typed[i];
    // "-ize" is the US spelling of "-ise": no name has a z of its own.
    if (c != name[i] && !(c == 'z' && name[i] == 's')) return false;
  }
  return true;
}

const optics::DetailLevel* findLevel(const optics::DetailStandard& standard, std::string_view typed) {
  for (const optics::DetailLevel& level : standard.levels) {
    if (sameName(typed, level.name)) return &level;
  }
  return nullptr;
}

}  // namespace

std::string levelText(const optics::DetailLevel& level, optics::UnitsMode units) {
  std::string text(level.name);
  text += " (";
  appendShortestNumber(text, level.pixelsPerMetre);
  text += " px/m";
  // A foot is 304.8 mm, so 125 px/m becomes 125 * 304.8 / 1000 = 38.1 px/ft.
  if (units == optics::UnitsMode::Imperial) {
    // Rounded down, as every figure a level is promised by.
    const double perFoot = optics::roundedDown(
        level.pixelsPerMetre * optics::millimetresPerFoot / optics::millimetresPerMetre, 1);
    text += ", ";
    appendShortestNumber(text, static_cast<float>(perFoot));
    text += " px/ft";
  }
  text += ")";
  return text;
}

const optics::DetailLevel& readLevel(std::string_view text, const optics::DetailStandard& standard) {
  const std::string_view typed = trimmed(text);
  if (const optics::DetailLevel* level = findLevel(standard, typed)) return *level;
  std::string reason = "not a level of the " + std::string(standard.year) + " set (";
  for (const optics::DetailLevel& level : standard.levels) {
    // Comparing addresses picks out the first level, which gets no comma in front.
    if (&level != standard.levels.data()) reason += ", ";
    reason += level.name;
  }
  reason += "): " + shownValue(typed);
  for (const optics::DetailStandard& other : optics::detailStandards) {
    if (&other != &standard && findLevel(other, typed) != nullptr)
      reason +=
          "; it is a " + std::string(other.year) + " level: run with --standard " + std::string(other.year);
  }
  throw CaseFailure(optionName(Option::Level), reason);
}

}  // namespace cases
