/*
 * Pairs the trimmed format text, still a view of the caller's characters, with its sensor choice.
 */
#include "cli/common_fields.hpp"

#include "cli/value_reading.hpp"

namespace cli {

FormatEcho echoFormat(std::string_view formatText, const FormatChoice& choice) {
  return {trimmed(formatText), choice};
}

}  // namespace cli
