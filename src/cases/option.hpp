#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cases {

// The options that describe one case. On the command line each is --name;
// in a batch each is a column (CSV) or a field (JSON Lines) of that name.
// A name means one thing in every command; where one was renamed, its old
// name stays an option that the renamed one reads (see OptionUse::oldName):
// width and height of focal's object, varifocal of lens-for's lens.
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
  PixelPitch,
  Hfov,
  Vfov,
  TargetHeight,
  PersonHeight,
  Tilt,
  ObjectWidth,
  ObjectHeight,
  MaxAngle,
  Margin,
};
// The last of Option: a new option goes before it, or becomes it.
inline constexpr Option lastOption = Option::Margin;

struct OptionInfo {
  Option option;
  std::string_view name;
  std::string_view placeholder;  // what the help shows after the name
};

// In the order of Option: an option's row is at its own number.
inline constexpr std::array optionInfos{
    OptionInfo{Option::Format, "format", "FORMAT"},
    OptionInfo{Option::Aspect, "aspect", "W:H"},
    OptionInfo{Option::Distance, "distance", "D"},
    OptionInfo{Option::Width, "width", "W"},
    OptionInfo{Option::Height, "height", "H"},
    OptionInfo{Option::Lens, "lens", "MM"},
    OptionInfo{Option::Lenses, "lenses", "MM,MM,..."},
    OptionInfo{Option::FStop, "fstop", "F"},
    OptionInfo{Option::Coc, "coc", "MM"},
    OptionInfo{Option::From, "from", "FORMAT"},
    OptionInfo{Option::To, "to", "FORMAT"},
    OptionInfo{Option::FieldHeight, "field-height", "H"},
    OptionInfo{Option::Monitor, "monitor", "9|12|13"},
    OptionInfo{Option::Field, "field", "WxH"},
    OptionInfo{Option::Resolution, "resolution", "WxH"},
    OptionInfo{Option::Level, "level", "NAME"},
    OptionInfo{Option::Ppm, "ppm", "N"},
    OptionInfo{Option::Varifocal, "varifocal", "MIN-MAX"},
    OptionInfo{Option::PixelPitch, "pixel-pitch", "UM"},
    OptionInfo{Option::Hfov, "hfov", "DEG"},
    OptionInfo{Option::Vfov, "vfov", "DEG"},
    OptionInfo{Option::TargetHeight, "target-height", "H"},
    OptionInfo{Option::PersonHeight, "person-height", "H"},
    OptionInfo{Option::Tilt, "tilt", "DEG"},
    OptionInfo{Option::ObjectWidth, "object-width", "W"},
    OptionInfo{Option::ObjectHeight, "object-height", "H"},
    OptionInfo{Option::MaxAngle, "max-angle", "DEG"},
    OptionInfo{Option::Margin, "margin", "PCT"},
};

inline constexpr std::size_t optionCount = optionInfos.size();

// Every option has its row, in its place: one added to Option and not here
// (or here out of order) does not compile.
constexpr bool everyOptionInPlace() {
  for (std::size_t i = 0; i < optionCount; ++i) {
    if (static_cast<std::size_t>(optionInfos[i].option) != i) return false;
  }
  return static_cast<std::size_t>(lastOption) + 1 == optionCount;
}
static_assert(everyOptionInPlace());

constexpr std::size_t slot(Option option) { return static_cast<std::size_t>(option); }
constexpr std::string_view optionName(Option option) { return optionInfos[slot(option)].name; }

// The option of a name, or nothing.
std::optional<Option> findOption(std::string_view name);

// The text of each option for one case, as typed or read, without blanks
// around it; empty when absent. The views point into the command line or the
// batch reader's buffer.
using CaseValues = std::array<std::string_view, optionCount>;

// A column or field name as an option's name: "Field_Height" and
// "--field-height" name field-height.
std::string optionKey(std::string_view name);

}  // namespace cases
