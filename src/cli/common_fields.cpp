#include "cli/common_fields.hpp"

#include "cli/command.hpp"
#include "cli/value_reading.hpp"

namespace cli {

namespace {

constexpr std::string_view anglesLine =
    "           The angles of view are ###.# deg wide, ###.# deg high, ###.# deg diagonal";

}  // namespace

void describeFormat(FieldNames& names) {
  names.echo("format");
  names.echo("sensor_width_mm");
  names.echo("sensor_height_mm");
}

void addFormat(Fields& fields, std::string_view formatText, const FormatChoice& choice) {
  fields.text(trimmed(formatText));
  fields.number(choice.sensor.widthMm);
  fields.number(choice.sensor.heightMm);
}

void describeAngles(FieldNames& names) {
  names.result("angle_h_deg");
  names.result("angle_v_deg");
  names.result("angle_d_deg");
}

void addAngles(Fields& fields, const optics::AnglesOfView& angles) {
  fields.number(angles.horizontalDeg);
  fields.number(angles.verticalDeg);
  fields.number(angles.diagonalDeg);
}

void appendAnglesLine(std::string& text, const optics::AnglesOfView& angles) {
  appendLine(text, anglesLine, {angles.horizontalDeg, angles.verticalDeg, angles.diagonalDeg});
}

}  // namespace cli
