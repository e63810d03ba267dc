/*
 * Writes floats and doubles with std::to_chars, which without a precision gives the shortest
 * round-trip text.
 */
#include "cli/case/shortest_number.hpp"

#include <charconv>

namespace cli {

void appendShortestNumber(std::string& out, float x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  out.append(text, static_cast<std::size_t>(result.ptr - text));
}

void appendShortestNumber(std::string& out, double x) {
  // Ample room: even -2.2250738585072014e-308 takes 24 characters.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  out.append(text, static_cast<std::size_t>(result.ptr - text));
}

std::string shortestNumberText(float x) {
  std::string text;
  appendShortestNumber(text, x);
  return text;
}

}  // namespace cli
