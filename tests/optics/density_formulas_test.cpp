/*
 * Checks the pixel density formulas against each other as well as against worked figures. The
 * farthest distance and the shortest lens for a wanted density are fed back into pixelsPerMetreAt,
 * which must meet the density at the answer and miss it one float further on. The remaining tests
 * cover a varifocal lens, which may or may not reach a needed focal length, and the naming of the
 * level a density attains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "optics/detail_levels.hpp"
#include "optics/dori.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/pixel_density.hpp"
#include "optics/units.hpp"

namespace {

using optics::UnitsMode;

constexpr float infinity = std::numeric_limits<float>::infinity();

TEST(FarthestDistanceFor, TheClosedFormSettledOnTheLastFloatThatHolds) {
  const struct {
    float pixels, sensorWidthMm, lensMm, ppm;
    UnitsMode units;
    float about;  // pixels x lens / (sensor width x ppm), in metres
  } cases[] = {
      {1920, 4.8f, 8, 250, UnitsMode::Metric, 12.8f},
      {1920, 4.8f, 8, 250, UnitsMode::Imperial, 41.994751f},  // 12.8 m / 0.3048
      {1280, 6.4f, 2.8f, 40, UnitsMode::Metric, 14},
      {3840, 5.142857f, 6, 1500, UnitsMode::Metric, 2.986667f},
      {640, 4.8f, 400, 12.5f, UnitsMode::Metric, 4266.667f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.about);
    const float distance = optics::farthestDistanceFor(c.pixels, c.sensorWidthMm, c.lensMm, c.ppm, c.units);
    // The tolerance is relative, a millionth of the figure, because the distances run from about 3
    // to over 4000.
    EXPECT_NEAR(distance, c.about, c.about * 1e-6);
    // Goes back through the same unit conversion as the answer's unit requires, so the rounding of
    // feet to millimetres is part of what is checked.
    const auto density = [&](float d) {
      return optics::pixelsPerMetreAt(c.pixels, c.sensorWidthMm, c.lensMm,
                                      optics::lengthToMillimetres(d, c.units));
    };
    EXPECT_GE(density(distance), c.ppm);
    // Together with the line above this admits a single float. For 12.8 m the field is 12.8 x 4.8
    // / 8 = 7.68 m and 1920 / 7.68 = 250 px/m, just enough; the next float up must fall short.
    EXPECT_LT(density(std::nextafter(distance, infinity)), c.ppm);
  }
}

TEST(FocalLengthForDensity, TheShortestFloatLensThatReachesIt) {
  const struct {
    float pixels, sensorWidthMm, distanceMm, ppm;
    float about;  // ppm x distance x sensor width / (1000 x pixels)
  } cases[] = {
      {1920, 4.8f, 18000, 250, 11.25f},
      {1280, 6.4f, 30000, 250, 37.5f},
      {1280, 6.4f, 14000, 40, 2.8f},
      {3840, 8.8f, 120000, 250, 68.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.about);
    const float lensMm = optics::focalLengthForDensityMm(c.pixels, c.sensorWidthMm, c.distanceMm, c.ppm);
    EXPECT_NEAR(lensMm, c.about, c.about * 1e-6);
    EXPECT_GE(optics::pixelsPerMetreAt(c.pixels, c.sensorWidthMm, lensMm, c.distanceMm), c.ppm);
    // The mirror image of the distance test: density grows with the focal length, so the step goes
    // down towards 0 and the next shorter float must miss the figure.
    EXPECT_LT(optics::pixelsPerMetreAt(c.pixels, c.sensorWidthMm, std::nextafter(lensMm, 0.0f), c.distanceMm),
              c.ppm);
  }
}

TEST(VarifocalReach, TheSettingWithinTheRangeOrWhatTheLongestGives) {
  // 1920 pixels on 4.8 mm at 18 m: a 6 mm lens sees 14.4 m, 133.3 px/m.
  const struct {
    float shortestMm, longestMm, neededMm;
    bool reaches;
    // Stays 0 when the range does not reach the needed length; otherwise the needed length, raised
    // to the shortest setting if it lies below that.
    float settingMm;
  } cases[] = {
      {2.8f, 12, 11.25f, true, 11.25f},
      {2.8f, 12, 2, true, 2.8f},  // the shortest already gives more
      {2.8f, 6, 6, true, 6},      // the longest exactly
      {2.8f, 6, 12.05f, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.neededMm);
    const optics::VarifocalReach reach =
        optics::varifocalReach(c.shortestMm, c.longestMm, c.neededMm, 1920, 4.8f, 18000);
    EXPECT_EQ(reach.reaches, c.reaches);
    EXPECT_EQ(reach.settingMm, c.settingMm);
    // Filled in whether or not the lens reaches: 12 mm at 18 m sees 18 x 4.8 / 12 = 7.2 m, so 1920
    // / 7.2 = 266.7 px/m.
    EXPECT_FLOAT_EQ(reach.longestPixelsPerMetre, 1920 / (18 * 4.8f / c.longestMm));
  }
}

// A level starts at its own figure, inclusive, and holds until the next one starts: 249.99 is
// still "recognise", 250 is "identify", and so is 999. Below the first figure there is no level.
TEST(HighestLevelReached, AtLeastTheFigureOfEachLevel) {
  const struct {
    const optics::DetailStandard& standard;
    float ppm;
    const char* level;  // nullptr below the first
  } cases[] = {
      {optics::detailStandards[0], 12.4f, nullptr},       {optics::detailStandards[0], 12.5f, "monitor"},
      {optics::detailStandards[0], 249.99f, "recognise"}, {optics::detailStandards[0], 250, "identify"},
      {optics::detailStandards[0], 999, "identify"},      {optics::detailStandards[0], 5000, "inspect"},
      {optics::detailStandards[1], 19.9f, nullptr},       {optics::detailStandards[1], 40, "outline"},
      {optics::detailStandards[1], 124.9f, "discern"},    {optics::detailStandards[1], 1500, "scrutinise"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.standard.year) + " " + std::to_string(c.ppm));
    const optics::DetailLevel* level = optics::highestLevelReached(c.standard, c.ppm);
    if (c.level == nullptr) {
      EXPECT_EQ(level, nullptr);
    } else {
      // ASSERT leaves the test here, before a null level is dereferenced below.
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->name, c.level);
    }
  }
}

}  // namespace
