/*
 * Writes a float in the fewest digits that read back as the same float: 0.1f gives 0.1.
 */
#include "cli/shortest_number.hpp"

#include <charconv>

namespace cli {

void appendShortestNumber(std::string& out, float x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  out.append(text, result.ptr);
}

std::string shortestNumberText(float x) {
  std::string text;
  appendShortestNumber(text, x);
  return text;
}

}  // namespace cli
