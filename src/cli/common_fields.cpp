#include "cli/common_fields.hpp"

#include "cli/command.hpp"
#include "cli/value_reading.hpp"

namespace cli {

namespace {

constexpr std::string_view anglesLine =
    "           The angles of view are ###.# deg wide, ###.# deg high, ###.# deg diagonal";

}  // namespace

FormatEcho echoFormat(std::string_view formatText, const FormatChoice& choice) {
  return {trimmed(formatText), choice};
}

void appendAnglesLine(std::string& text, const optics::AnglesOfView& angles) {
  appendLine(text, anglesLine, {angles.horizontalDeg, angles.verticalDeg, angles.diagonalDeg});
}

}  // namespace cli
