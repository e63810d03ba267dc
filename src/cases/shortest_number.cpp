#include "cases/shortest_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace cases {
namespace {

template <typename Number>
std::size_t writeShortest(Number x, char* at) {
#if defined(__cpp_lib_to_chars)
  return static_cast<std::size_t>(std::to_chars(at, at + ShortestTextMemo::longest, x).ptr - at);
#else
  return writeShortestByPrintf(x, sizeof(Number) == sizeof(float), at);
#endif
}

}  // namespace

std::size_t writeShortestByPrintf(double x, bool asFloat, char* at) {
  // The fewest significant digits that read back, as %e gives them.
  std::array<char, 40> e{};
  const int most = asFloat ? 9 : 17;
  for (int digits = 1; digits <= most; ++digits) {
    (void)std::snprintf(e.data(), e.size(), "%.*e", digits - 1, x);  // 40 bytes hold any double so
    if (asFloat ? std::strtof(e.data(), nullptr) == static_cast<float>(x)
                : std::strtod(e.data(), nullptr) == x)
      break;
  }
  const std::string_view text(e.data());
  const bool negative = text.front() == '-';
  const std::size_t mark = text.find('e');
  std::string significand;
  for (const char c : text.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
    if (c != '.') significand += c;
  int exponent = 0;
  (void)std::from_chars(text.data() + mark + (text[mark + 1] == '+' ? 2 : 1), text.data() + text.size(),
                        exponent);
  // The scientific form as to_chars writes it: "1e+20", "1.5e-07".
  std::string scientific = negative ? "-" : "";
  scientific += significand.front();
  if (significand.size() > 1) scientific += "." + significand.substr(1);
  std::array<char, 16> power{};
  (void)std::snprintf(power.data(), power.size(), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += power.data();
  // The fixed form of the same digits.
  std::string fixed = negative ? "-" : "";
  const auto places = static_cast<std::size_t>(std::abs(exponent));
  if (exponent < 0) {
    fixed += "0." + std::string(places - 1, '0') + significand;
  } else if (significand.size() <= places + 1) {
    // A whole number: to_chars writes it exact, of the same length.
    std::array<char, 320> whole{};
    (void)std::snprintf(whole.data(), whole.size(), "%.0f", std::abs(x));  // 310 bytes at most
    fixed += whole.data();
  } else {
    fixed += significand.substr(0, places + 1) + "." + significand.substr(places + 1);
  }
  // The shorter, the fixed one on a tie.
  const std::string& chosen = scientific.size() < fixed.size() ? scientific : fixed;
  const std::size_t size = std::min(chosen.size(), ShortestTextMemo::longest);
  std::copy_n(chosen.data(), size, at);
  return size;
}

void appendShortestNumber(std::string& out, float x) {
  char text[ShortestTextMemo::longest];
  out.append(text, writeShortest(x, text));
}

void appendShortestNumber(std::string& out, double x) {
  char text[ShortestTextMemo::longest];
  out.append(text, writeShortest(x, text));
}

std::size_t ShortestTextMemo::write(double x, char* at) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  // Fibonacci hashing: the high bits of the product mix every bit of x.
  constexpr std::uint64_t golden = 0x9E3779B97F4A7C15;
  Entry& entry = entries_[static_cast<std::size_t>((bits * golden) >> (64 - slotBits))];
  if (entry.size != 0 && entry.bits == bits) {
    std::memcpy(at, entry.text.data(), longest);
    return entry.size;
  }
  const std::size_t size = writeShortest(x, at);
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
