#include "cases/shortest_number.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The memo gives to_chars's own text for every double, whichever were
// written before it: repeats, slots shared by other values, zeros of both
// signs, the longest texts.
TEST(ShortestTextMemo, GivesTheTextToCharsGives) {
  std::vector<double> values{0.0,
                             -0.0,
                             std::numeric_limits<double>::min(),
                             -std::numeric_limits<double>::min() / 3,
                             -2.2250738585072014e-308,
                             std::numeric_limits<double>::max(),
                             1e21,
                             0.1,
                             26.5};
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  for (int i = 0; i < 5000; ++i) values.push_back(wide(random));
  for (int i = 0; i < 5000; ++i) values.push_back(std::round(wide(random)) / 10);  // typed lenses, repeated
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  cases::ShortestTextMemo memo;
  for (int i = 0; i < 100000; ++i) {
    const double x = values[pick(random)];
    char expected[32];
    const auto end = std::to_chars(expected, expected + sizeof expected, x).ptr;
    char text[cases::ShortestTextMemo::longest];
    const std::size_t size = memo.write(x, text);
    ASSERT_EQ(std::string(text, size), std::string(expected, end)) << x;
  }
}

}  // namespace
