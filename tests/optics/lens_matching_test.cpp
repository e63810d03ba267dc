/*
 * Checks how a focal length is matched to the standard lens series of a format key: the nearest
 * entry, or DataError when the series has nothing larger.
 */
#include "optics/lens_matching.hpp"

#include <gtest/gtest.h>

#include "optics/failure.hpp"

namespace {

// On a tie the longer lens wins: 20.5 is 4.5 from both 16 and 25 and gives 25.
TEST(FindStandardLens, NearestLensWithTiesGoingUp) {
  const struct {
    char formatKey;
    float focalLengthMm;
    float expectedMm;
  } cases[] = {
      // clang-format off
      {'b', 32.0f, 25.0f},    // 7 below, 18 above
      {'b', 100.0f, 105.0f},  // 10 below, 5 above
      {'a', 6.6f, 6.5f}, {'b', 6.6f, 6.5f},
      {'c', 6.0f, 6.5f},      // the 2/3 inch series has no 6.0
      // ties
      {'a', 8.25f, 8.5f}, {'a', 12.25f, 12.5f}, {'c', 10.5f, 12.5f}, {'d', 20.5f, 25.0f},
      // below the series
      {'d', 5.0f, 6.5f}, {'a', 1.0f, 2.8f}, {'b', 1.6f, 3.7f},
      // exact entries
      {'b', 16.0f, 16.0f}, {'b', 3.7f, 3.7f}, {'a', 2.8f, 2.8f},
      {'a', 179.0f, 180.0f}, {'d', 179.0f, 180.0f},
      // keys in upper case
      {'B', 32.0f, 25.0f}, {'C', 10.5f, 12.5f},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(optics::findStandardLens(c.formatKey, c.focalLengthMm), c.expectedMm)
        << c.formatKey << " " << c.focalLengthMm;
  }
}

// 179 still finds the 180 mm lens on 'a' and 'd', but 180 itself is refused.
TEST(FindStandardLens, NoLargerLensIsADataError) {
  for (const char key : {'a', 'b', 'c', 'd'}) {
    EXPECT_THROW(optics::findStandardLens(key, 180.0f), optics::DataError) << key;
    EXPECT_THROW(optics::findStandardLens(key, 200.0f), optics::DataError) << key;
  }
}

// A long lens is looked up before short ones, so a search position kept between calls would miss
// 3.7.
TEST(FindStandardLens, EachLookupStartsAfresh) {
  EXPECT_EQ(optics::findStandardLens('b', 150.0f), 160.0f);
  EXPECT_EQ(optics::findStandardLens('b', 1.6f), 3.7f);
  EXPECT_EQ(optics::findStandardLens('d', 5.0f), 6.5f);
}

}  // namespace
