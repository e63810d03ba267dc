/*
 * Turns the text of an option into a checked value, or throws a CaseFailure that names the option.
 * A number is trimmed and read to a double by readDoubleNumber, narrowed by asFloat, and its float
 * is then held to a range by positive or lensMm. Pairs, lens ranges and series are split at their
 * separators first, and each part then takes that same path. Only ResolutionReader keeps results
 * between calls; a lens series is written into the caller's buffer.
 */
#include "cases/value_reading.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "cases/case_failure.hpp"
#include "optics/failure.hpp"
#include "optics/narrowing.hpp"

namespace cases {

namespace {

constexpr float smallestLensMm = 1;
// Long-range cameras have lenses up to 1000 mm and more.
constexpr float largestLensMm = 3000;
// Whole pixels well inside the range a float holds exactly.
constexpr float largestResolution = 1000000;
// Counts the bytes of the value itself: with the quotes and the dots, a message shows at most 45.
constexpr std::size_t longestShownValue = 40;

// Being noreturn, it can end a function that returns a value, as in pairParts and readMonitor.
[[noreturn]] void fail(Option option, const std::string& reason) {
  throw CaseFailure(optionName(option), reason);
}

// The two texts around the first separator, or nothing.
// The two parts of a pair written with the first of the separators the text
// has; what the text should be otherwise.
std::pair<std::string_view, std::string_view> pairParts(std::string_view text, Option option,
                                                        std::string_view separators,
                                                        std::string_view shouldBe) {
  const std::string_view pair = trimmed(text);
  // The order of the separators decides, not their place in the text: with "xX", "3X2x1" splits at
  // the small x, and "3X2" is then refused as a number. The parts keep their blanks, which the
  // number reader trims, so "3.2 x 2.4" is read.
  for (const char separator : separators) {
    if (const std::size_t at = pair.find(separator); at != std::string_view::npos)
      return {pair.substr(0, at), pair.substr(at + 1)};
  }
  fail(option, std::string(shouldBe) + ": " + shownValue(pair));
}

}  // namespace

std::string shownValue(std::string_view text) {
  std::string shown = "\"";
  // Works byte by byte, so a two-byte UTF-8 letter shows as two question marks.
  for (const char c : text.substr(0, longestShownValue)) shown += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > longestShownValue) shown += "...";
  shown += '"';
  return shown;
}

std::from_chars_result readDecimalByStrtod(std::string_view text, double& value) {
  // strtod reads what from_chars does not: blanks and a plus before,
  // hexadecimal (from_chars stops at the x).
  const char* const first = text.data();
  if (text.empty() || text.front() == ' ' || text.front() == '\t' || text.front() == '+')
    return {first, std::errc::invalid_argument};
  // strtod needs a closing NUL, which a view does not promise. Cutting at the x makes "0x10" read
  // as 0 and stop there.
  const std::string copy(text.substr(0, text.find_first_of("xX")));
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // taken for this call's.
  errno = 0;
  const double read = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return {first, std::errc::invalid_argument};
  // end points into the local copy; the same offset in the caller's text outlives it.
  const char* const stop = first + (end - copy.c_str());
  // strtod says ERANGE of a subnormal result too, which from_chars reads.
  if (errno == ERANGE && (read == 0 || std::isinf(read))) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc{}};
}

std::from_chars_result readDecimal(std::string_view text, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(text.data(), text.data() + text.size(), value);
#else
  return readDecimalByStrtod(text, value);
#endif
}

double readDoubleNumber(std::string_view text, Option option) {
  const std::string_view number = trimmed(text);
  if (number.empty()) fail(option, "missing value");
  // from_chars takes no plus sign; a typed one is harmless, a second sign is not.
  std::string_view digits = number;
  // "+5" reads as 5. Without the test for a minus, "+-5" would pass as -5; "++5" is refused by
  // readDecimal, which takes no plus.
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-') fail(option, "not a number: " + shownValue(number));
  }
  double value = 0;
  // The number must use up all the digits: "12mm" stops at the m and is refused below.
  const auto [end, error] = readDecimal(digits, value);
  if (error == std::errc::result_out_of_range) fail(option, "beyond the 32-bit range: " + shownValue(number));
  // from_chars also reads "inf" and "nan": no case is made of those.
  if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value))
    fail(option, "not a number: " + shownValue(number));
  return value;
}

namespace {

// The float a number already read to the double is kept as.
[[gnu::always_inline]] inline float asFloat(double value, std::string_view text, Option option) {
  // The narrowing knows no options, so its failure is raised again as one that names the option
  // and shows the text.
  try {
    return optics::narrowToFiniteFloat(value);
  } catch (const optics::ArithmeticFailure&) {
    fail(option, "beyond the 32-bit range: " + shownValue(trimmed(text)));
  }
}

[[gnu::always_inline]] inline float positive(float value, std::string_view text, Option option) {
  if (!(value > 0)) fail(option, "must be above 0: " + shownValue(trimmed(text)));
  return value;
}

[[gnu::always_inline]] inline float lensMm(float value, std::string_view text, Option option) {
  if (!(value >= smallestLensMm && value <= largestLensMm))
    fail(option, "a lens must be 1 to 3000 mm: " + shownValue(trimmed(text)));
  return value;
}

}  // namespace

float readNumber(std::string_view text, Option option) {
  return asFloat(readDoubleNumber(text, option), text, option);
}

// The exact readers check the float the value would be kept as, as the
// float readers do, and give the double: the text is read once.
double readExactPositive(std::string_view text, Option option) {
  const double value = readDoubleNumber(text, option);
  positive(asFloat(value, text, option), text, option);
  return value;
}

double readExactLensMm(std::string_view text, Option option) {
  const double value = readDoubleNumber(text, option);
  // The range is checked on the float but the double is returned: "3000.00001" rounds to 3000 as a
  // float, passes, and comes back as 3000.00001.
  lensMm(asFloat(value, text, option), text, option);
  return value;
}

float readPositive(std::string_view text, Option option) {
  return positive(readNumber(text, option), text, option);
}

double exactly(float x) { return optics::typedDecimal(x); }

float readLensMm(std::string_view text, Option option) {
  return lensMm(readNumber(text, option), text, option);
}

namespace {

Resolution readResolution(std::string_view text, Option option) {
  const auto [across, down] = pairParts(text, option, "xX", "not a resolution WxH such as 1920x1080");
  // A count out of range or not whole is reported with the full text, both parts, rather than the
  // part alone.
  const auto pixels = [&](std::string_view part) {
    const float value = readNumber(part, option);
    if (!(value >= 1 && value <= largestResolution) || value != std::floor(value))
      fail(option, "pixels must be whole numbers from 1 to 1000000: " + shownValue(trimmed(text)));
    return value;
  };
  // Braces evaluate from left to right, so the first bad part is the one reported.
  return {pixels(across), pixels(down)};
}

}  // namespace

Resolution ResolutionReader::read(std::string_view text, Option option) {
  for (const Entry& entry : entries_) {
    // An empty text marks an unused entry. The match is on the text as given, blanks included; the
    // option plays no part, since it only names a failure.
    if (!entry.text.empty() && entry.text == text) return entry.resolution;
  }
  Entry& entry = entries_[next_];
  // Cleared before the resolution changes, so a failure in between cannot leave the old text
  // beside new sizes. next_ moves only after success; once all eight are filled, the oldest is
  // replaced.
  entry.text.clear();
  entry.resolution = readResolution(text, option);
  entry.text.assign(text);
  next_ = (next_ + 1) % entries_.size();
  return entry.resolution;
}

SizePair readSizePair(std::string_view text, Option option) {
  const auto [width, height] = pairParts(text, option, "xX", "not a size WxH such as 3.2x2.4");
  return {readPositive(width, option), readPositive(height, option)};
}

SizePair readAspect(std::string_view text, Option option) {
  const auto [width, height] = pairParts(text, option, ":", "not an aspect W:H such as 16:9");
  return {readPositive(width, option), readPositive(height, option)};
}

// The position counts in the trimmed text, so a caller must trim before cutting there. In "1e-1-5"
// the dash at 2 follows an e and is passed over, and 4 is returned.
std::size_t rangeDash(std::string_view text) {
  text = trimmed(text);
  // Not a sign, not in an exponent.
  std::size_t dash = text.find('-', 1);
  while (dash != std::string_view::npos && (text[dash - 1] == 'e' || text[dash - 1] == 'E'))
    dash = text.find('-', dash + 1);
  return dash;
}

std::optional<std::pair<std::string_view, std::string_view>> lensRangeParts(std::string_view text) {
  const std::string_view lens = trimmed(text);
  const std::size_t dash = rangeDash(lens);
  if (dash == std::string_view::npos) return std::nullopt;
  // The second part may be empty, as for "2.8-"; readVarifocal then fails with "missing value".
  return std::pair{trimmed(lens.substr(0, dash)), trimmed(lens.substr(dash + 1))};
}

LensRange readVarifocal(std::string_view text, Option option) {
  const auto parts = lensRangeParts(text);
  if (!parts) fail(option, "not a lens range MIN-MAX such as 2.8-12: " + shownValue(trimmed(text)));
  const auto [shortest, longest] = *parts;
  // Equal ends are accepted: "4-4" is a range.
  const LensRange range{readLensMm(shortest, option), readLensMm(longest, option)};
  if (range.shortestMm > range.longestMm)
    fail(option, "the shorter lens comes first: " + shownValue(trimmed(text)));
  return range;
}

// The span returned points into the buffer, so it holds only as long as that does and until it is
// filled again.
std::span<const float> readLensSeries(std::string_view text, Option option, LensSeriesBuffer& into) {
  std::size_t count = 0;
  std::string_view rest = trimmed(text);
  if (rest.empty()) fail(option, "missing value");
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Checked before the write, so a 65th lens fails instead of landing past the end.
    if (count == into.size()) fail(option, "more than 64 lenses");
    // With no comma left, substr takes the whole rest. An empty item, as in "2.8,,4" or after a
    // last comma, fails as a missing value.
    into[count++] = readLensMm(rest.substr(0, comma), option);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // unique drops only neighbours that are equal, so the sort must come first: "6,2.8,6" becomes
  // 2.8, 6, 6 and then two lenses.
  std::sort(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(count));
  const auto end = std::unique(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(count));
  return {into.data(), static_cast<std::size_t>(end - into.begin())};
}

const optics::Monitor& readMonitor(std::string_view text, Option option) {
  const float inches = readNumber(text, option);
  if (const optics::Monitor* monitor = optics::findMonitor(inches)) return *monitor;
  fail(option, "the monitors are 9, 12 and 13 inch: " + shownValue(trimmed(text)));
}

bool isRange(std::string_view text) {
  text = trimmed(text);
  const std::size_t dash = rangeDash(text);
  // "2.8-" is no range here, though lensRangeParts does split it. The first end cannot be empty,
  // as the dash is sought from the second character on.
  return dash != std::string_view::npos && !trimmed(text.substr(dash + 1)).empty();
}

}  // namespace cases
