#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/case/fields.hpp"
#include "cli/case/format_reading.hpp"
#include "cli/case/option.hpp"
#include "cli/case/run_options.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command_table.hpp"
#include "optics/camera.hpp"
#include "optics/lens_projection.hpp"

namespace cli {

// The format of a case as typed, and the sensor it stands for.
struct FormatEcho {
  std::string_view text;
  std::string_view aspectText;
  FormatChoice choice;

  // As the text output names it: "1/2.8 inch 16:9".
  std::string label() const { return formatLabel(text, aspectText, choice); }
};

// The interactive program's lens lines hold lenses up to 400 mm; a lens of
// 1000 mm or more (beyond its field) gets the same line one digit wider.
inline constexpr std::string_view longLensAtDistanceLine =
    "           A ####.# mm lens at #####.## & will see";
inline constexpr std::string_view longProposedLensLine =
    "           The lens should have a focal length of ####.# mm";
constexpr bool isLongLens(double lensMm) { return lensMm >= 999.95; }

// The name of how a sensor was read, for CSV and JSON.
std::string_view readingName(optics::SensorReading reading);

// The format and aspect options of a case, read through a run's cache.
FormatEcho readFormatEcho(FormatReader& formats, const CaseValues& values);

// A camera of the density commands as its datasheet gives it: a format (or
// a pixel pitch) and a lens, or its angles of view; and its resolution.
struct CameraEcho {
  FormatEcho format;  // text empty when the camera is given by pitch or angle
  std::string_view resolutionText;
  Resolution resolution;
  double pixelPitchUm = 0;
  double horizontalDeg = 0;  // as given, 0 when not
  double verticalDeg = 0;
  optics::CameraDescription description;  // as read, for the view with another lens
  optics::CameraView view;

  bool byAngle() const { return view.reading == optics::SensorReading::ByAngle; }
  // Density at the picture's edge is known with a lens: the focal length's
  // rectilinear view, or the lens model.
  bool knowsEdge() const { return view.lensMm > 0; }
  // The lens model found barrel distortion: centre and edges differ.
  bool distorted() const { return view.lensModel && !view.projection.rectilinear(); }
  // "The datasheet's 105 deg, against 90.0 deg without distortion, ..."
  // into note, or note left empty without the lens model.
  void writeLensModelNote(std::string& note) const;
  // "The sensor is read as 16:9, the aspect of the 3840x2160 stream, ..."
  // into note, or note left empty when the sensor is as named. The note's
  // room is kept from row to row: a batch row allocates nothing.
  void writeReadingNote(std::string& note) const;
  // "1/2.8 inch", "2.0 um pixels", "100.0 deg wide".
  std::string label() const;
};

// Reads the camera of a case through caches kept for the run: the format,
// pixel pitch or angles, the resolution, and the lens (a lens of 0 for a
// camera given by angle). Every command that has a camera reads it here.
class CameraReader {
 public:
  void read(const CaseValues& values, double lensMm, CameraEcho& into);

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
};

// The camera options: format or pixel-pitch, or hfov, or both with a lens
// (the lens model); a lens unless by angle alone; a varifocal lens's
// angles a pair.
void checkCameraOptions(const CaseValues& values, bool lensTaken);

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
