#include "cli/commands/common_fields.hpp"

namespace cli {

FormatEcho readFormatEcho(FormatReader& formats, const CaseValues& values) {
  const std::string_view formatText = values[slot(Option::Format)];
  const std::string_view aspectText = values[slot(Option::Aspect)];
  return {trimmed(formatText), aspectText, formats.read(formatText, aspectText, Option::Format)};
}

void CameraReader::read(const CaseValues& values, CameraEcho& into) {
  into.format = readFormatEcho(formats_, values);
  into.resolutionText = trimmed(values[slot(Option::Resolution)]);
  into.resolution = resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);
}

}  // namespace cli
