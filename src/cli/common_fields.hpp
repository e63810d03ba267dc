#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cli/command_table.hpp"
#include "cli/format_reading.hpp"
#include "optics/angle_of_view.hpp"

namespace cli {

// The format of a case as typed, and the sensor it stands for.
struct FormatEcho {
  std::string_view text;
  FormatChoice choice;
};

FormatEcho echoFormat(std::string_view formatText, const FormatChoice& choice);

// The rows of a Result with a FormatEcho `format`: echoed, as typed and as
// the sensor's sizes.
template <typename Result>
inline constexpr std::array<FieldRow<Result>, 3> formatRows{{
    {Role::Echo, "format", Unit::None,
     [](const Result& r, std::size_t) { return FieldValue::of(r.format.text); }},
    {Role::Echo, "sensor_width", Unit::Millimetre,
     [](const Result& r, std::size_t) { return FieldValue::of(r.format.choice.sensor.widthMm); }},
    {Role::Echo, "sensor_height", Unit::Millimetre,
     [](const Result& r, std::size_t) { return FieldValue::of(r.format.choice.sensor.heightMm); }},
}};

// The rows of a Result with optics::AnglesOfView `angles`.
template <typename Result>
inline constexpr std::array<FieldRow<Result>, 3> angleRows{{
    {Role::Result, "angle_h", Unit::Degree,
     [](const Result& r, std::size_t) { return FieldValue::of(r.angles.horizontalDeg); }},
    {Role::Result, "angle_v", Unit::Degree,
     [](const Result& r, std::size_t) { return FieldValue::of(r.angles.verticalDeg); }},
    {Role::Result, "angle_d", Unit::Degree,
     [](const Result& r, std::size_t) { return FieldValue::of(r.angles.diagonalDeg); }},
}};

// The line the text output gives the angles of a Result's `angles`.
template <typename Result>
inline constexpr std::array<TextLine<Result>, 1> angleLines{{
    {"           The angles of view are ###.# deg wide, ###.# deg high, ###.# deg diagonal",
     [](const Result& r, const RunOptions&, LineValues& line, std::size_t) {
       line.set({r.angles.horizontalDeg, r.angles.verticalDeg, r.angles.diagonalDeg});
       return true;
     }},
}};

}  // namespace cli
