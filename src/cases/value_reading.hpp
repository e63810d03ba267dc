#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cases/option.hpp"
#include "optics/monitor.hpp"

namespace cases {

// Every reader takes the text of one option and either returns its value or
// raises CaseFailure naming the option and what is wrong with the text.

// The text without blanks around it.
inline std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A typed value for a message: quoted, printable ASCII only, cut when long.
std::string shownValue(std::string_view text);

// A decimal number at the start of text to the nearest double, as
// from_chars reads it; by strtod where the standard library has no floating
// from_chars (emscripten's).
std::from_chars_result readDecimal(std::string_view text, double& value);
std::from_chars_result readDecimalByStrtod(std::string_view text, double& value);

// A decimal number (sign, point and exponent allowed, nothing else around
// it), as the program keeps it: rounded to a double, then to a float.
float readNumber(std::string_view text, Option option);
float readPositive(std::string_view text, Option option);
// The same as readPositive and readLensMm, to the double nearest the text:
// for the figures worked out in double, such as a distance typed back from
// a JSON output.
double readDoubleNumber(std::string_view text, Option option);
double readExactPositive(std::string_view text, Option option);
double readExactLensMm(std::string_view text, Option option);
// The decimal a value read as a float was typed as (its shortest text read
// as a double): 6.4f is 6.4 again, for the figures worked out in double.
double exactly(float x);
// A lens, 1 to 3000 mm.
float readLensMm(std::string_view text, Option option);

struct Resolution {
  float horizontalPixels;
  float verticalPixels;
};
// A batch's rows name a few resolutions over and over: the last few read
// are kept.
class ResolutionReader {
 public:
  // "1920x1080": whole pixels.
  Resolution read(std::string_view text, Option option);

 private:
  struct Entry {
    std::string text;
    Resolution resolution{};
  };
  std::array<Entry, 8> entries_;
  std::size_t next_ = 0;
};

// Two lengths or two parts of a ratio.
struct SizePair {
  float width;
  float height;
};
// "WxH", both above 0.
SizePair readSizePair(std::string_view text, Option option);
// "W:H", both above 0.
SizePair readAspect(std::string_view text, Option option);

struct LensRange {
  float shortestMm;
  float longestMm;
};
// "2.8-12": two lenses, the shorter first.
LensRange readVarifocal(std::string_view text, Option option);
// Where a range MIN-MAX (a varifocal lens, its angles) has its dash: not a
// sign, not in an exponent; npos for none.
std::size_t rangeDash(std::string_view text);
// The two lenses of a range "MIN-MAX" as typed, split at its dash (not a
// sign, not in an exponent: "8e-1" is one lens); nothing for one lens.
std::optional<std::pair<std::string_view, std::string_view>> lensRangeParts(std::string_view text);

// "2.8,4,6": lenses of 1 to 3000 mm, put in ascending order without repeats.
inline constexpr std::size_t maxLensSeries = 64;
using LensSeriesBuffer = std::array<float, maxLensSeries>;
std::span<const float> readLensSeries(std::string_view text, Option option, LensSeriesBuffer& into);

// 9, 12 or 13.
const optics::Monitor& readMonitor(std::string_view text, Option option);

inline bool isGiven(const CaseValues& values, Option option) { return !values[slot(option)].empty(); }

// A range with both its ends (rangeDash, of the value readers, finds its dash).
bool isRange(std::string_view text);

}  // namespace cases
