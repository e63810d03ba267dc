#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace cli {

// The options that describe one case. On the command line each is --name;
// in a batch each is a column (CSV) or a field (JSON Lines) of that name.
enum class Option {
  Format,
  Aspect,
  Distance,
  Width,
  Height,
  Lens,
  Lenses,
  FStop,
  Coc,
  From,
  To,
  FieldHeight,
  Monitor,
  Field,
  Resolution,
  Level,
  Ppm,
  Varifocal,
};

inline constexpr std::size_t optionCount = 18;

struct OptionInfo {
  std::string_view name;
  std::string_view placeholder;  // what the help shows after the name
};

inline constexpr std::array<OptionInfo, optionCount> optionInfos{{
    {"format", "FORMAT"},
    {"aspect", "W:H"},
    {"distance", "D"},
    {"width", "W"},
    {"height", "H"},
    {"lens", "MM"},
    {"lenses", "MM,MM,..."},
    {"fstop", "F"},
    {"coc", "MM"},
    {"from", "FORMAT"},
    {"to", "FORMAT"},
    {"field-height", "H"},
    {"monitor", "9|12|13"},
    {"field", "WxH"},
    {"resolution", "WxH"},
    {"level", "NAME"},
    {"ppm", "N"},
    {"varifocal", "MIN-MAX"},
}};

constexpr std::size_t slot(Option option) { return static_cast<std::size_t>(option); }
constexpr std::string_view optionName(Option option) { return optionInfos[slot(option)].name; }

// The option of a name, or nothing.
std::optional<Option> findOption(std::string_view name);

// The text of each option for one case, as typed or read, without blanks
// around it; empty when absent. The views point into the command line or the
// batch reader's buffer.
using CaseValues = std::array<std::string_view, optionCount>;

}  // namespace cli
