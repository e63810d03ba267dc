/*
 * Checks how densities, margins and focal lengths are compared and rounded where they sit on or
 * just beside a limit. Each test runs through a table of worked cases, and SCOPED_TRACE tags a
 * failure with the row it came from. The tests share no state, so their order is free. One idea
 * joins them: a value short of a figure only by floating-point noise counts as reaching it, and
 * what is then printed must agree with that.
 */
#include <gtest/gtest.h>

#include <string>

#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/safe_figures.hpp"
#include "optics/units.hpp"

namespace {

using optics::UnitsMode;

// 249.99 stays at the level below 250, while 250 * (1 - 1e-10), about 249.999999975, counts as
// 250.
TEST(HighestLevelReached, AtLeastTheFigureOfEachLevel) {
  const struct {
    const optics::DetailStandard& standard;
    double ppm;
    const char* level;  // nullptr below the first
  } cases[] = {
      {optics::detailStandards[0], 12.4, nullptr},
      {optics::detailStandards[0], 12.5, "monitor"},
      {optics::detailStandards[0], 249.99, "recognise"},
      {optics::detailStandards[0], 250, "identify"},
      {optics::detailStandards[0], 250 * (1 - 1e-10), "identify"},
      {optics::detailStandards[0], 999, "identify"},
      {optics::detailStandards[0], 5000, "inspect"},
      {optics::detailStandards[1], 19.9, nullptr},
      {optics::detailStandards[1], 40, "outline"},
      {optics::detailStandards[1], 124.9, "discern"},
      {optics::detailStandards[1], 1500, "scrutinise"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.standard.year) + " " + std::to_string(c.ppm));
    const optics::DetailLevel* level = optics::highestLevelReached(c.standard.levels, c.ppm);
    if (c.level == nullptr) {
      EXPECT_EQ(level, nullptr);
    } else {
      // Ends the whole test, not just this row, because the next line dereferences the pointer.
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->name, c.level);
    }
  }
}

// Down and up mean towards minus and plus infinity, not towards zero: -10.39 goes to -10.4 and
// -10.3.
TEST(SafeRounding, ADensityThatReachesAFigureIsPrintedAsIt) {
  const struct {
    double x;
    int decimals;
    double down, up;
  } cases[] = {
      {249.99999999, 1, 250.0, 250.0},        // reaches 250 within the tolerance: never 249.9
      {250 * (1 - 0.9e-9), 1, 250.0, 250.0},  // at the very edge of the tolerance
      {249.95, 1, 249.9, 250.0},
      {4.000000000000001, 2, 4.0, 4.0},
      {8.928041527302167, 2, 8.92, 8.93},
      {0.0, 1, 0.0, 0.0},
      {-10.39, 1, -10.4, -10.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_DOUBLE_EQ(optics::roundedDown(c.x, c.decimals), c.down);
    EXPECT_DOUBLE_EQ(optics::roundedUp(c.x, c.decimals), c.up);
  }
  // One tolerance: whatever reaches a figure is never rounded below it.
  for (const double figure : {12.5, 125.0, 250.0, 1000.0}) {
    // For 250 this is about 249.99999975, which plain rounding down to a tenth would turn into
    // 249.9.
    const double edge = figure * (1 - 0.99e-9);
    ASSERT_TRUE(optics::reachesFigure(edge, figure));
    EXPECT_GE(optics::roundedDown(edge, 1), figure);
  }
}

TEST(DetailAsked, EachLevelJudgesItsOwnAndADensityAsTheLevelItReaches) {
  // The table points into this array by index, so a level inserted or moved in the standard shifts
  // the rows below.
  const auto& levels2014 = optics::detailStandards[0].levels;
  const struct {
    const char* what;
    const optics::DetailLevel* level;
    double ppm;
    // Empty when the caller sets no limit; a given angle replaces the level's own, as 20 does for
    // the 15 of identify.
    std::optional<double> given;
    optics::Judged judged;
    std::optional<double> limit;
  } cases[] = {
      {"detect: a whole person, any angle", &levels2014[1], 25, {}, optics::Judged::Person, {}},
      {"recognise: the face within 30", &levels2014[3], 125, {}, optics::Judged::Face, 30},
      {"identify: the face within 15", &levels2014[4], 250, {}, optics::Judged::Face, 15},
      {"identify, 20 given", &levels2014[4], 250, 20, optics::Judged::Face, 20},
      {"a person level with a limit given", &levels2014[2], 62.5, 40, optics::Judged::Person, 40},
      {"250 px/m as characterise", nullptr, 250, {}, optics::Judged::Face, 15},
      {"130 px/m as perceive", nullptr, 130, {}, optics::Judged::Face, 30},
      {"100 px/m as discern", nullptr, 100, {}, optics::Judged::Person, {}},
      {"5 px/m, below every level", nullptr, 5, {}, optics::Judged::Person, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const optics::DetailAsked asked = optics::detailAsked(c.level, c.ppm, c.given, 0);
    EXPECT_EQ(asked.judged, c.judged);
    // Compares optionals, so an empty limit matches only an empty one, not 0.
    EXPECT_EQ(asked.maxViewAngleDeg, c.limit);
  }
  // The margin is a percentage on top of the figure: 250 * 1.10 = 275.
  EXPECT_DOUBLE_EQ(optics::detailAsked(nullptr, 250, {}, 10).required(), 275);
}

TEST(JudgeDensity, APassNeverShowsLessThanTheMarginAsked) {
  const struct {
    double density, figure, margin;
    bool reaches;
    // Percent above the figure, rounded down to a tenth: 274 / 250 gives 9.6, and 224 / 250 gives
    // -10.4.
    double shown;
  } cases[] = {
      {250, 250, 0, true, 0},     {250 * (1 - 1e-12), 250, 0, true, 0},  // -4e-13 % would round down to -0.1
      {275, 250, 10, true, 10},   {275 * (1 - 1e-12), 250, 10, true, 10},
      {274, 250, 10, false, 9.6}, {224, 250, 0, false, -10.4},
      {300, 250, 0, true, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.density);
    const optics::DensityJudgement judged =
        optics::judgeDensity(c.density, optics::detailAsked(nullptr, c.figure, {}, c.margin));
    EXPECT_EQ(judged.reaches, c.reaches);
    EXPECT_NEAR(judged.marginPercent, c.shown, 1e-9);
    if (judged.reaches) {
      // Compared without slack, so a density that passes only through the tolerance must still
      // show the full margin, not 9.9 for 10.
      EXPECT_GE(judged.marginPercent, c.margin);
    }
  }
}

TEST(VarifocalSetting, RoundedUpToATenthWithinTheRange) {
  const struct {
    double shortestMm, longestMm, neededMm;
    bool reaches;
    // Checked on failure too: when even the tele end falls short, the setting is that end.
    double settingMm;
  } cases[] = {
      {2.8, 12, 11.25, true, 11.3},
      {2.8, 12, 10.000000000000002, true, 10.0},  // a setting worked out to 10 is 10
      {2.8, 12, 2, true, 2.8},                    // the wide end already gives more
      {2.8, 12, 11.96, true, 12},
      {2.8, 12.05, 12.01, true, 12.05},  // 12.1 is past the tele end: the end stop
      {2.8, 12, 12.05, false, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.neededMm);
    const optics::VarifocalSetting setting = optics::varifocalSetting(c.shortestMm, c.longestMm, c.neededMm);
    EXPECT_EQ(setting.reaches, c.reaches);
    EXPECT_DOUBLE_EQ(setting.settingMm, c.settingMm);
  }
}

TEST(ShortestLensReaching, TheFirstOfTheSeriesThatGivesTheDensity) {
  // 1920 pixels on 4.8 mm at 18 m: 22.22 px/m a mm, so identify needs 11.25 mm.
  optics::CameraView camera;
  camera.sensorWidthMm = 4.8;
  camera.sensorHeightMm = 3.6;
  camera.horizontalPixels = 1920;
  camera.verticalPixels = 1440;
  // Ascending, so the first lens that reaches is the shortest. 11.25 is exact as a float, which
  // keeps the 250 px/m row right on its limit.
  const float series[] = {2.8f, 4, 8, 11.25f, 12, 16};
  const struct {
    double ppm;
    // Points into the series, so the test checks which element was chosen. 250.1 px/m needs about
    // 11.255 mm and moves on to 12; 400 needs 18 mm, longer than the whole series, hence nullptr.
    const float* lens;
  } cases[] = {{250, &series[3]}, {250.1, &series[4]}, {60, &series[0]}, {80, &series[1]}, {400, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ppm);
    EXPECT_EQ(optics::shortestLensReaching(series, camera, c.ppm, 18, UnitsMode::Metric), c.lens);
  }
}

}  // namespace
