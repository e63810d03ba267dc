#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "optics/narrowing.hpp"

namespace {

// The printf form stands in for to_chars where a standard library lacks it
// (the planner page's engine): it must give the very same double.
TEST(TypedDecimal, PrintfFormEqualsToChars) {
  for (const float x :
       {6.4f, 0.1f, 2.8f, 1.0f / 3.0f, 100.0f, 250.0f, 16777217.0f, 240823472.0f, 1.19918807e10f,
        -132957288.0f, 1e-38f, 3.4028235e38f, std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(optics::typedDecimalByPrintf(x), optics::typedDecimal(x));
  }
  EXPECT_EQ(optics::typedDecimalByPrintf(6.4f), 6.4);
  std::mt19937 bits(24);
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t pattern = bits();
    float x = 0;
    std::memcpy(&x, &pattern, sizeof x);
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(optics::typedDecimalByPrintf(x), optics::typedDecimal(x)) << std::hexfloat << x;
  }
}

}  // namespace
