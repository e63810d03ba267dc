/*
 * Looks option names up by exact match in optionInfos, and rewrites column or field spellings into
 * the lowercase, dashed form the names there have.
 */
#include "cases/option.hpp"

#include "cases/value_reading.hpp"

namespace cases {

std::optional<Option> findOption(std::string_view name) {
  for (std::size_t i = 0; i < optionCount; ++i) {
    // The row number is the option's own number, which everyOptionInPlace guarantees.
    if (optionInfos[i].name == name) return static_cast<Option>(i);
  }
  return std::nullopt;
}

std::string optionKey(std::string_view name) {
  std::string key(trimmed(name));
  if (key.starts_with("--")) key.erase(0, 2);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return key;
}

}  // namespace cases
