#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cases/camera_reading.hpp"
#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command_table.hpp"

namespace cli {

// The interactive program's lens lines hold lenses up to 400 mm; a lens of
// 1000 mm or more (beyond its field) gets the same line one digit wider.
inline constexpr std::string_view longLensAtDistanceLine =
    "           A ####.# mm lens at #####.## & will see";
inline constexpr std::string_view longProposedLensLine =
    "           The lens should have a focal length of ####.# mm";
constexpr bool isLongLens(double lensMm) { return lensMm >= 999.95; }

// The rows of a Result with a FormatEcho `format`: echoed, as typed and as
// the sensor's sizes; none when the camera was given by its angles.
template <typename Result>
inline constexpr std::array<FieldRow<Result>, 3> formatRows{{
    {Role::Echo, "format", Unit::None,
     [](const Result& r, std::size_t) {
       return r.format.text.empty() ? FieldValue::none() : FieldValue::of(r.format.text);
     }},
    {Role::Echo, "sensor_width", Unit::Millimetre,
     [](const Result& r, std::size_t) {
       return r.format.text.empty() ? FieldValue::none() : FieldValue::of(r.format.choice.sensor.widthMm);
     }},
    {Role::Echo, "sensor_height", Unit::Millimetre,
     [](const Result& r, std::size_t) {
       return r.format.text.empty() ? FieldValue::none() : FieldValue::of(r.format.choice.sensor.heightMm);
     }},
}};

// The echoed rows of a Result that is a CameraEcho, as typed.
template <typename Result>
inline constexpr std::array<FieldRow<Result>, 5> cameraRows{{
    {Role::Echo, "format", Unit::None,
     [](const Result& r, std::size_t) {
       return r.format.text.empty() ? FieldValue::none() : FieldValue::of(r.format.text);
     }},
    {Role::Echo, "pixel_pitch", Unit::Micrometre,
     [](const Result& r, std::size_t) {
       return r.pixelPitchUm > 0 ? FieldValue::of(r.pixelPitchUm) : FieldValue::none();
     }},
    {Role::Echo, "hfov", Unit::Degree,
     [](const Result& r, std::size_t) {
       return r.horizontalDeg > 0 ? FieldValue::of(r.horizontalDeg) : FieldValue::none();
     }},
    {Role::Echo, "vfov", Unit::Degree,
     [](const Result& r, std::size_t) {
       return r.verticalDeg > 0 ? FieldValue::of(r.verticalDeg) : FieldValue::none();
     }},
    {Role::Echo, "resolution", Unit::None,
     [](const Result& r, std::size_t) { return FieldValue::of(r.resolutionText); }},
}};

// The sensor a CameraEcho's stream uses, and how it was read: the first
// results.
template <typename Result>
inline constexpr std::array<FieldRow<Result>, 3> sensorRows{{
    {Role::Result, "sensor_width", Unit::Millimetre,
     [](const Result& r, std::size_t) {
       return r.byAngle() ? FieldValue::none() : FieldValue::of(r.view.sensorWidthMm);
     }},
    {Role::Result, "sensor_height", Unit::Millimetre,
     [](const Result& r, std::size_t) {
       return r.byAngle() ? FieldValue::none() : FieldValue::of(r.view.sensorHeightMm);
     }},
    {Role::Result, "sensor_reading", Unit::None,
     [](const Result& r, std::size_t) { return FieldValue::of(readingName(r.view.reading)); }},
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
