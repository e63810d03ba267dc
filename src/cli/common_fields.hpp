#pragma once

#include <string_view>

#include "cli/fields.hpp"
#include "cli/format_reading.hpp"
#include "optics/angle_of_view.hpp"

namespace cli {

// The format of a case, echoed: as typed, and the sensor it stands for.
void describeFormat(FieldNames& names);
void addFormat(Fields& fields, std::string_view formatText, const FormatChoice& choice);

void describeAngles(FieldNames& names);
void addAngles(Fields& fields, const optics::AnglesOfView& angles);

// The line the text output gives the angles of view.
void appendAnglesLine(std::string& text, const optics::AnglesOfView& angles);

}  // namespace cli
