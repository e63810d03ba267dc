// The printf and strtod forms stand in for the floating to_chars and
// from_chars where a standard library lacks them (the planner page's
// engine): they must give the very same texts and numbers.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "cases/shortest_number.hpp"
#include "cases/value_reading.hpp"

namespace {

std::string byToChars(double x, bool asFloat) {
  char text[64];
  // Narrowing first matters: the shortest text for the float 0.1 is "0.1", but the same value
  // widened to double needs 0.10000000149011612.
  const auto end = asFloat ? std::to_chars(text, text + sizeof text, static_cast<float>(x)).ptr
                           : std::to_chars(text, text + sizeof text, x).ptr;
  return {text, end};
}

std::string byPrintf(double x, bool asFloat) {
  // The printf form gets exactly the room that the constant promises, with nothing to spare.
  char text[cases::ShortestTextMemo::longest];
  return {text, cases::writeShortestByPrintf(x, asFloat, text)};
}

TEST(NumberFallbacks, ShortestTextByPrintfIsToChars) {
  for (const double x : {0.0, -0.0, 0.1, 26.5, 100.0, 1e21, 1e22, 123456789012345680000.0, 1e-5, 1.5e-5,
                         0.0001, 9007199254740993.0, 5e-324, std::numeric_limits<double>::max(),
                         -std::numeric_limits<double>::min(), 2.9, 105.0, 1e16, 1.25e15}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(byPrintf(x, false), byToChars(x, false));
    // Converting a double beyond the range of float is undefined, so the largest double is tried
    // only as a double.
    if (std::abs(x) <= std::numeric_limits<float>::max()) {
      const double f = static_cast<float>(x);
      EXPECT_EQ(byPrintf(f, true), byToChars(f, true));
    }
  }
  // The fixed seed gives the same patterns in every run, so a failure can be repeated.
  std::mt19937_64 bits(26);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t pattern = bits();
    double x = 0;
    std::memcpy(&x, &pattern, sizeof x);
    float f = 0;
    const auto low = static_cast<std::uint32_t>(pattern);
    std::memcpy(&f, &low, sizeof f);
    // Random bits can also spell infinities and NaNs, which are left out.
    if (std::isfinite(x)) {
      ASSERT_EQ(byPrintf(x, false), byToChars(x, false)) << std::hexfloat << x;
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(byPrintf(f, true), byToChars(f, true)) << std::hexfloat << f;
    }
    // Figures as typed: a few decimals.
    const double typed = static_cast<double>(pattern % 100000000) / 1000;
    ASSERT_EQ(byPrintf(typed, false), byToChars(typed, false)) << typed;
  }
}

TEST(NumberFallbacks, DecimalByStrtodIsFromChars) {
  // Many of these are texts on which plain strtod differs from from_chars: it skips leading blanks
  // and accepts a plus sign and hexadecimal. from_chars rejects " 1" and "+1", and reads "0x10" as
  // 0, stopping at the x.
  for (const std::string_view text :
       {"1.5",      "-2",     "0",        "-0",     ".5",     "5.",    "1e5",   "1E-3", "1e400",
        "-1e400",   "1e-400", "4.9e-324", "1.5abc", "1e5x",   "1e+",   "1e",    "e5",   "-",
        "",         " 1",     "\t1",      "+1",     "-+1",    "0x10",  "0X1p3", "inf",  "-inf",
        "infinity", "nan",    "nan(1)",   "1,5",    "12.75 ", "00012", "1..2"}) {
    SCOPED_TRACE(std::string(text));
    double expected = -7;
    double got = -7;
    const auto a = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto b = cases::readDecimalByStrtod(text, got);
    EXPECT_EQ(a.ec, b.ec);
    if (a.ec == std::errc{}) {
      // Where reading stops counts too: "1.5abc" ends after 3 characters and "1e+" after 1.
      EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
      // A NaN never equals itself, so only its error code and length are compared.
      if (!std::isnan(expected)) {
        EXPECT_EQ(expected, got);
      }
    }
  }
}

}  // namespace
