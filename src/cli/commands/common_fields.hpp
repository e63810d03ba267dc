#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cli/case/format_reading.hpp"
#include "cli/case/option.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command_table.hpp"
#include "optics/angle_of_view.hpp"

namespace cli {

// The format of a case as typed, and the sensor it stands for.
struct FormatEcho {
  std::string_view text;
  std::string_view aspectText;
  FormatChoice choice;

  // As the text output names it: "1/2.8 inch 16:9".
  std::string label() const { return formatLabel(text, aspectText, choice); }
};

// The format and aspect options of a case, read through a run's cache.
FormatEcho readFormatEcho(FormatReader& formats, const CaseValues& values);

// A camera of the density commands: its format and its resolution.
struct CameraEcho {
  FormatEcho format;
  std::string_view resolutionText;
  Resolution resolution;
};

// Reads the camera of a case, the format first, through caches kept for the
// run.
class CameraReader {
 public:
  void read(const CaseValues& values, CameraEcho& into);

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
};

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

// The rows of a Result that is a CameraEcho: the format's, then the
// resolution as typed.
template <typename Result>
inline constexpr auto cameraRows = joinedRows(
    formatRows<Result>, std::array<FieldRow<Result>, 1>{{
                            {Role::Echo, "resolution", Unit::None,
                             [](const Result& r, std::size_t) { return FieldValue::of(r.resolutionText); }},
                        }});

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
