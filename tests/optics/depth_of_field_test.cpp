/*
 * Checks the hyperfocal distance and both limits of sharpness as text, in metric and imperial
 * units.
 */
#include "optics/depth_of_field.hpp"

#include <gtest/gtest.h>

#include "format/number_text.hpp"

using optics::UnitsMode;

namespace {

// The hyperfocal distance is lens² / (f-stop x circle), in millimetres for either unit: 2500 /
// 0.027 = 92592.59. Focused beyond it, as at 10000 against 3047.62, the far limit comes out
// negative.
TEST(DepthOfFieldFormulas, HyperfocalDistanceAndLimits) {
  const struct {
    float lensMm, fStop, circleOfConfusionMm, distanceMm;
    UnitsMode units;
    const char *hyperfocal, *nearLimit, *farLimit;
  } cases[] = {
      {50, 1.8f, 0.015f, 10000, UnitsMode::Metric, "92592.59", "    9.03", "   11.20"},
      {8, 1.4f, 0.015f, 10000, UnitsMode::Metric, " 3047.62", "    2.34", "   -4.37"},
      {12, 1.4f, 0.02f, 9144, UnitsMode::Imperial, " 5142.86", "   10.82", "  -38.47"},
  };
  for (const auto& c : cases) {
    const optics::DepthOfField depth =
        optics::depthOfField(c.lensMm, c.fStop, c.circleOfConfusionMm, c.distanceMm, c.units);
    EXPECT_EQ(format::fillNumericField("#####.##", depth.hyperfocalMm), c.hyperfocal);
    EXPECT_EQ(format::fillNumericField("#####.##", depth.nearLimit), c.nearLimit);
    EXPECT_EQ(format::fillNumericField("#####.##", depth.farLimit), c.farLimit);
  }
}

}  // namespace
