#include "cases/shortest_number.hpp"

#include <bit>
#include <charconv>
#include <cstring>

namespace cases {

void appendShortestNumber(std::string& out, float x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  out.append(text, static_cast<std::size_t>(result.ptr - text));
}

void appendShortestNumber(std::string& out, double x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x);
  out.append(text, static_cast<std::size_t>(result.ptr - text));
}

std::size_t ShortestTextMemo::write(double x, char* at) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  // Fibonacci hashing: the high bits of the product mix every bit of x.
  constexpr std::uint64_t golden = 0x9E3779B97F4A7C15;
  Entry& entry = entries_[static_cast<std::size_t>((bits * golden) >> (64 - slotBits))];
  if (entry.size != 0 && entry.bits == bits) {
    std::memcpy(at, entry.text.data(), longest);
    return entry.size;
  }
  const auto size = static_cast<std::size_t>(std::to_chars(at, at + longest, x).ptr - at);
  entry.bits = bits;
  entry.size = static_cast<std::uint8_t>(size);
  std::memcpy(entry.text.data(), at, longest);
  return size;
}

std::string shortestNumberText(float x) {
  std::string text;
  appendShortestNumber(text, x);
  return text;
}

}  // namespace cases
