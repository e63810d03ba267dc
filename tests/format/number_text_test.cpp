#include "format/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

struct PlainCase {
  float x;
  const char* text;
};

TEST(PlainNumberText, WritesSixteenDigitsOfTheStoredValue) {
  const PlainCase cases[] = {
      // The plain number text.
      {12.8f, " 12.80000019073486 "},
      {0.333333f, " .3333329856395721 "},
      {12.5f, " 12.5 "},
      {9.0f, " 9 "},
      {-5.5f, "-5.5 "},
      {0.5f, " .5 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},                      // negative zero is not negative
      {0.666667f, " .6666669845581055 "},  // ...10546875 rounds up
      {123456.7f, " 123456.703125 "},      // a short exact value stays short
      {16777216.0f, " 16777216 "},
      // The exact value ends ...265625, a tie that goes to the even digit;
      // The overflow form of 999.96 shows this text.
      {999.96f, " 999.9600219726562 "},
      {0.50002288818359375f, " .5000228881835938 "},  // a tie, rounded up to even
      // ...3819999|69: the carry turns the last four digits into zeros,
      // which are then dropped.
      {0.104860894381999969482421875f, " .104860894382 "},
      // Exponent form below 0.1 and from 10^16 on.
      {0.1f, " .1000000014901161 "},
      {std::nextafter(0.1f, 0.0f), " 9.999999403953552E-002 "},
      {0.05f, " 5.000000074505806E-002 "},
      {0.0625f, " 6.25E-002 "},
      {-0.0625f, "-6.25E-002 "},
      {9999999198822400.0f, " 9999999198822400 "},  // the largest float below 10^16
      {1e16f, " 1.000000027256422E+016 "},          // stored as 10000000272564224
      {2.097152e16f, " 2.097152E+016 "},            // exactly 2^21 * 10^10
      // 10^20 itself («1E+020») is no float: 1e20f is
      // 100000002004087734272.
      {1e20f, " 1.000000020040877E+020 "},
      {std::numeric_limits<float>::max(), " 3.402823466385289E+038 "},
      {std::numeric_limits<float>::lowest(), "-3.402823466385289E+038 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298464324817E-045 "},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298464324817E-045 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format::plainNumberText(c.x), c.text);
  }
}

struct FieldCase {
  const char* field;
  float x;
  const char* text;
};

TEST(FillNumericField, RoundsPadsAndOverflows) {
  const FieldCase cases[] = {
      // Rounding, padding and the overflow form.
      {"####.###", 0.333333f, "   0.333"},
      {"####.###", 0.666667f, "   0.667"},
      {"####.###", 1.0f, "   1.000"},
      {"####.###", 0.0f, "   0.000"},
      {"####.###", 0.9996f, "   1.000"},  // carry out of the first digit
      {"####.###", 10000.0f, "%10000 "},
      {"###.#", 25.0f, " 25.0"},
      {"###.#", -5.5f, " -5.5"},
      {"###.#", -123.4f, "%-123.4000015258789 "},  // no room for the minus
      {"###.#", 999.96f, "%999.9600219726562 "},   // rounds to 1000.0
      {"##", 12.5f, "13"},
      {"##", 9.0f, " 9"},
      {"#.##", 0.125f, "0.13"},  // half away from zero
      {"#.##", 2.675f, "2.67"},  // stored as 2.67499995...
      {"#####.##", 99999.99f, "99999.99"},
      {"#####.##", 100000.0f, "%100000 "},
      {"#####.##", 123456.7f, "%123456.703125 "},
      // Distances too wide for the chart's distance field.
      {"#####.##", 123456.0f, "%123456 "},
      {"#####.##", 1234567.0f, "%1234567 "},
      // Rounding works on the 16-digit text, not on further exact digits.
      {"#.##", 0.005f, "0.00"},  // 4.999999888241291E-003
      {"#.##", 0.05f, "0.05"},
      {"#.##", 0.996f, "1.00"},
      {"#.##", 9.996f, "%9.996000289916992 "},
      {"##", 99.5f, "%99.5 "},
      {"##", -9.4f, "-9"},
      {"##", -9.5f, "%-9.5 "},  // -10 leaves the minus no position
      {"#.#########################", 0.1f, "0.1000000014901161000000000"},
      // An exponent moves the point and adds zeros.
      {"#################.#", 1e16f, "10000000272564220.0"},
      {"#.#######", 1e-5f, "0.0000100"},  // 9.999999747378752E-006
      {"#####.##", 1e20f, "%1.000000020040877E+020 "},
      {"#####.##", std::numeric_limits<float>::max(), "%3.402823466385289E+038 "},
      {"#####.##", std::numeric_limits<float>::lowest(), "%-3.402823466385289E+038 "},
      {"#.##", std::numeric_limits<float>::denorm_min(), "0.00"},
      {"#.##", 1e-30f, "0.00"},
      // The sign is the value's, even where the digits round to zero; so a
      // tiny negative value overflows a field whose one integer position
      // takes the "0". Negative zero is not negative.
      {"##.##", -1e-30f, "-0.00"},
      {"#.##", -1e-30f, "%-1.000000003171077E-030 "},
      {"#.##", -0.0f, "0.00"},
      {"#.##", -0.5f, "%-.5 "},
      {"##.##", -0.5f, "-0.50"},
      // No integer position: no "0" before the point, and no room for a minus.
      {".##", 0.5f, ".50"},
      {".##", 0.0f, ".00"},
      {".##", 0.996f, "%.9959999918937683 "},
      {".##", -0.5f, "%-.5 "},
      // A point without decimal places is not written; its position stays
      // blank.
      {"##.", 7.0f, "  7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    EXPECT_EQ(format::fillNumericField(c.field, c.x), c.text);
  }
}

TEST(NumberText, RefusesWhatCannotBeWritten) {
  for (const float x : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(format::plainNumberText(x), std::invalid_argument);
    EXPECT_THROW(format::fillNumericField("###.#", x), std::invalid_argument);
  }
  for (const char* field : {"", ".", "#.#.#", "#a#", "&"}) {
    SCOPED_TRACE(field);
    EXPECT_THROW(format::fillNumericField(field, 1.0f), std::invalid_argument);
  }
  EXPECT_THROW(format::fillNumericField(std::string(256, '#'), 1.0f), std::invalid_argument);
}

}  // namespace
