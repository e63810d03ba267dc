#include "report/site_map_svg.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// RFC 4648's test vectors: every length of the last group.
TEST(SiteMapSvg, Base64OfTheStandardsVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\x10", 3), "AP8Q"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(report::base64(bytes), text) << bytes;
}

// The shares as a reader sees them: down to the tenth, but a share that
// passes at 100 % within the tolerance says 100.0.
TEST(SiteMapSvg, ShareTextRoundsDownWithinThePassingTolerance) {
  const std::pair<double, const char*> cases[] = {
      {1, "100.0 %"}, {1 - 5e-7, "100.0 %"}, {0.9995, "99.9 %"}, {0.873, "87.3 %"}, {0, "0.0 %"}};
  for (const auto& [share, text] : cases) EXPECT_EQ(report::sharePercent(share), text) << share;
}

}  // namespace
