/*
 * Finds an option by exact name; its index in optionInfos is its value.
 */
#include "cli/case/option.hpp"

namespace cli {

std::optional<Option> findOption(std::string_view name) {
  for (std::size_t i = 0; i < optionCount; ++i) {
    if (optionInfos[i].name == name) return static_cast<Option>(i);
  }
  return std::nullopt;
}

}  // namespace cli
