/*
 * Checks how an entered line is read leniently: readNumber takes the leading part that forms a
 * number, or zero if there is none, and readText takes the first item.
 */
#include "console/number_reading.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "console/failure.hpp"

using console::readNumber;
using console::readText;

// D serves as an exponent letter like E, so "1D3" gives 1000. An exponent without digits is
// dropped, so "2E+" gives 2, and underflow such as "1e-60" gives zero, not a failure.
TEST(NumberReading, ReadsLeniently) {
  const struct {
    std::string line;
    float value;
  } cases[] = {
      {"abc", 0.0F},   {"12abc", 12.0F}, {"1,5", 1.0F},    {"   42", 42.0F},    {"\t\n7", 7.0F},
      {"-3.5", -3.5F}, {"+2", 2.0F},     {"2.5E1", 25.0F}, {"1D3", 1000.0F},    {"1d-2", 0.01F},
      {"", 0.0F},      {".5", 0.5F},     {"5.", 5.0F},     {"1.2.3", 1.2F},     {"2E", 2.0F},
      {"2E+", 2.0F},   {"-", 0.0F},      {".", 0.0F},      {"1 2", 1.0F},       {"1e-60", 0.0F},
      {"0.1", 0.1F},   {"33.3", 33.3F},  {"- 5", 0.0F},    {"3.4e38", 3.4e38F},
  };
  for (const auto& c : cases) EXPECT_EQ(readNumber(c.line), c.value) << '"' << c.line << '"';
}

TEST(NumberReading, BeyondTheFloatRangeIsAFailure) {
  for (const char* line :
       {"1e39", "-1e39", "3.5e38", "1e99999", "999999999999999999999999999999999999999999"}) {
    EXPECT_THROW(readNumber(line), console::EntryFailure) << line;
  }
  // The decimal lies slightly above FLT_MAX, so a range check on the value before rounding to
  // float would reject it.
  EXPECT_EQ(readNumber("3.4028235e38"), FLT_MAX);  // rounds down to the largest
}

// A quote delimits only at the item's start, where it protects commas and leading blanks; unquoted
// text loses leading blanks but keeps trailing ones.
TEST(TextReading, TakesTheFirstItem) {
  const struct {
    std::string line;
    std::string text;
  } cases[] = {
      {"c:\\wp\\", "c:\\wp\\"},
      {"   d:\\data\\", "d:\\data\\"},
      {"a,b", "a"},
      {"\"  a, b\" tail", "  a, b"},
      {"\"open", "open"},
      {"in\"side", "in\"side"},
      {"", ""},
      {"   ", ""},
      {"trailing  ", "trailing  "},
  };
  for (const auto& c : cases) EXPECT_EQ(readText(c.line), c.text) << '"' << c.line << '"';
}
