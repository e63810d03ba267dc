// Pixel density, DORI distances and the lens for a density, against figures
// worked out by hand: both sets of levels, feet and metres, named optical
// formats, WxH sizes and a changed aspect.
#include "optics/detail_levels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc_run.hpp"
#include "optics/pixel_density.hpp"
#include "optics/units.hpp"

using nlohmann::json;

namespace {

json runJson(std::vector<std::string> args) {
  args.push_back("--json");
  const cli_test::CalcRun run = cli_test::runCalc(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return json::parse(run.out);
}

// Exactly the float the output wrote.
float exactly(const json& value) { return cli_test::readFloat(value.dump()); }

void expectNear(const json& value, double expected) {
  ASSERT_TRUE(value.is_number()) << value;
  EXPECT_NEAR(value.get<double>(), expected, std::abs(expected) * 2e-6) << value;
}

TEST(Density, PixelsPerMetreAndTheLevelReachedInBothSets) {
  const struct {
    std::vector<std::string> args;
    double ppm;
    const char* level2014;  // nullptr: below the first level
    const char* level2025;
  } cases[] = {
      // 1920 px over 10 m x 6.4 / 8 = 8 m.
      {{"--format", "1/2", "--resolution", "1920x1080", "--lens", "8", "--distance", "10"},
       240,
       "recognise",
       "perceive"},
      // A level holds at its figure exactly: 2000 px over 8 m is 250.
      {{"--format", "b", "--resolution", "2000x1500", "--lens", "8", "--distance", "10"},
       250,
       "identify",
       "characterise"},
      // 1/2.8 inch: diagonal 18 / 2.8 mm, 4:3, so 5.142857 mm wide; 12 m x 5.142857 / 4 = 15.43 m.
      {{"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4", "--distance", "12"},
       1920 / 15.428571,
       "observe",
       "discern"},
      // 1/1.8 inch is above 1/2 inch: diagonal 16 / 1.8 = 8.888889 mm, 7.111111 mm wide.
      {{"--format", "1/1.8", "--resolution", "3072x2048", "--lens", "12", "--distance", "30"},
       3072 / (30 * 7.111111 / 12),
       "recognise",
       "perceive"},
      // WxH in mm: 20 m x 5.6 / 8 = 14 m.
      {{"--format", "5.6x3.1", "--resolution", "3840x2160", "--lens", "8", "--distance", "20"},
       3840 / 14.0,
       "identify",
       "characterise"},
      // 16:9 on the 1/2 inch diagonal of 8 mm: 8 x 16 / sqrt(337) = 6.972604 mm wide.
      {{"--format", "1/2", "--aspect", "16:9", "--resolution", "1920x1080", "--lens", "8", "--distance",
        "10"},
       1920 / (10 * 6.972604 / 8),
       "recognise",
       "perceive"},
      // 640 px over 64 m is 10: below monitor (12.5) and overview (20).
      {{"--format", "1/2", "--resolution", "640x480", "--lens", "4", "--distance", "40"},
       10,
       nullptr,
       nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"density"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const json result = runJson(args);
    expectNear(result["ppm"], c.ppm);
    EXPECT_EQ(result["level_2014"], c.level2014 ? json(c.level2014) : json());
    EXPECT_EQ(result["level_2025"], c.level2025 ? json(c.level2025) : json());
  }
}

TEST(Density, InFeetTheDistancesAreFeetAndTheLevelsStillPixelsPerMetre) {
  // 10 ft = 3048 mm; 3048 x 6.4 / 8 = 2438.4 mm = 8 ft across: 240 per foot,
  // 787.4 per metre.
  const json result = runJson({"density", "--format", "1/2", "--resolution", "1920x1080", "--lens", "8",
                               "--distance", "10", "--units", "feet"});
  expectNear(result["field_width_ft"], 8);
  expectNear(result["ppf"], 240);
  expectNear(result["ppm"], 1920 / 2.4384);
  EXPECT_EQ(result["level_2014"], "identify");
  EXPECT_EQ(result["level_2025"], "validate");
  EXPECT_FALSE(result.contains("field_width_m"));
}

TEST(Dori, TheFarthestDistanceOfEachLevelAndNotOneStepFarther) {
  const struct {
    std::vector<std::string> args;
    optics::UnitsMode units;
    float pixels, sensorWidthMm, lensMm;
    std::vector<std::pair<const char*, double>> distances;  // by hand: pixels x lens / (width x level)
  } cases[] = {
      {{"--format", "1/2", "--resolution", "1920x1080", "--lens", "8"},
       optics::UnitsMode::Metric,
       1920,
       6.4f,
       8,
       {{"overview_m", 120},
        {"outline_m", 60},
        {"discern_m", 30},
        {"perceive_m", 19.2},
        {"characterise_m", 9.6},
        {"validate_m", 4.8},
        {"scrutinise_m", 1.6}}},
      {{"--format", "1/2", "--resolution", "1920x1080", "--lens", "8", "--standard", "2014"},
       optics::UnitsMode::Metric,
       1920,
       6.4f,
       8,
       {{"monitor_m", 192},
        {"detect_m", 96},
        {"observe_m", 38.4},
        {"recognise_m", 19.2},
        {"identify_m", 9.6},
        {"inspect_m", 2.4}}},
      // The same in feet: metres / 0.3048.
      {{"--format", "1/2", "--resolution", "1920x1080", "--lens", "8", "--standard", "2014", "--units",
        "feet"},
       optics::UnitsMode::Imperial,
       1920,
       6.4f,
       8,
       {{"monitor_ft", 192 / 0.3048}, {"identify_ft", 9.6 / 0.3048}, {"inspect_ft", 2.4 / 0.3048}}},
      // 1/2.8 inch, 5.142857 mm wide: 1920 x 4 / 5.142857 = 1493.33 m at 1 px/m.
      {{"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4"},
       optics::UnitsMode::Metric,
       1920,
       18.0f / 2.8f * 0.8f,
       4,
       {{"overview_m", 1493.3333 / 20}, {"perceive_m", 1493.3333 / 125}, {"scrutinise_m", 1493.3333 / 1500}}},
      {{"--format", "5.6x3.1", "--resolution", "3840x2160", "--lens", "8", "--standard", "2014"},
       optics::UnitsMode::Metric,
       3840,
       5.6f,
       8,
       {{"detect_m", 3840 * 8 / (5.6 * 25)}, {"identify_m", 3840 * 8 / (5.6 * 250)}}},
      {{"--format", "1/2.8", "--aspect", "16:9", "--resolution", "1920x1080", "--lens", "4"},
       optics::UnitsMode::Metric,
       1920,
       5.602986f,
       4,
       {{"discern_m", 1920 * 4 / (5.602986 * 80)}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"dori"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const json result = runJson(args);
    EXPECT_FLOAT_EQ(exactly(result["sensor_width_mm"]), c.sensorWidthMm);
    for (const auto& [field, expected] : c.distances) {
      SCOPED_TRACE(field);
      expectNear(result[field], expected);
      // Through the density at a typed distance: the level holds at the
      // distance given and fails one float farther.
      const std::string levelName = std::string(field).substr(0, std::string(field).find('_'));
      const optics::DetailStandard* standard =
          optics::findDetailStandard(result["standard"].get<std::string>());
      ASSERT_NE(standard, nullptr);
      const float figure = optics::findDetailLevel(*standard, levelName)->pixelsPerMetre;
      const float distance = exactly(result[field]);
      const auto density = [&](float at) {
        return optics::pixelsPerMetreAt(c.pixels, exactly(result["sensor_width_mm"]), c.lensMm,
                                        optics::lengthToMillimetres(at, c.units));
      };
      EXPECT_GE(density(distance), figure);
      EXPECT_LT(density(std::nextafter(distance, std::numeric_limits<float>::infinity())), figure);
    }
  }
}

TEST(LensFor, TheFocalLengthNeededTheShortestStandardLensAndTheVarifocal) {
  const struct {
    std::vector<std::string> args;
    double focalMm;
    const char* lensMm;  // the output's text; nullptr for none
    double lensPpm;
    const char* reaches;  // "true", "false", nullptr: no varifocal given
    double settingMm;
  } cases[] = {
      // 250 x 30000 x 6.4 / (1000 x 1280) = 37.5 mm; the 1/2 inch series goes 25, 50.
      {{"--format", "1/2", "--resolution", "1280x960", "--distance", "30", "--ppm", "250"},
       37.5,
       "50",
       1280 * 50 / (30 * 6.4),
       nullptr,
       0},
      // Shorter than the varifocal's shortest: that setting reaches it.
      {{"--format", "1/2", "--resolution", "1280x960", "--distance", "30", "--ppm", "250", "--varifocal",
        "40-100"},
       37.5,
       "50",
       1280 * 50 / (30 * 6.4),
       "true",
       40},
      // A named format has no series: no standard lens, the varifocal answers.
      {{"--format", "1/2.8", "--resolution", "1920x1080", "--distance", "18", "--level", "identify",
        "--standard", "2014", "--varifocal", "2.8-12"},
       250 * 18 * 5.142857 / 1920,
       nullptr,
       0,
       "false",
       0},
      {{"--format", "1/2.8", "--resolution", "1920x1080", "--distance", "18", "--level", "identify",
        "--standard", "2014", "--varifocal", "2.8-13.5"},
       250 * 18 * 5.142857 / 1920,
       nullptr,
       0,
       "true",
       250 * 18 * 5.142857 / 1920},
      {{"--format", "1/2.8", "--resolution", "1920x1080", "--distance", "18", "--ppm", "250", "--lenses",
        "16,2.8,4,12,6,8"},
       250 * 18 * 5.142857 / 1920,
       "16",
       1920 * 16 / (18 * 5.142857),
       nullptr,
       0},
      // Feet: 100 ft = 30480 mm; 125 x 30480 x 6.4 / (1000 x 1920) = 12.7 mm, so 16 mm.
      {{"--format", "1/2", "--resolution", "1920x1080", "--distance", "100", "--level", "perceive", "--units",
        "feet"},
       12.7,
       "16",
       1920 * 16 / (30.48 * 6.4),
       nullptr,
       0},
      // 16:9 on 1/2 inch, 6.972604 mm wide: 250 x 10000 x 6.972604 / 1920000 = 9.0787 mm, so 12 mm.
      {{"--format", "1/2", "--aspect", "16:9", "--resolution", "1920x1080", "--distance", "10", "--ppm",
        "250"},
       250 * 10 * 6.972604 / 1920,
       "12",
       1920 * 12 / (10 * 6.972604),
       nullptr,
       0},
      {{"--format", "3.6x2.7", "--resolution", "2560x1440", "--distance", "25", "--level", "validate"},
       500 * 25 * 3.6 / 2560,
       nullptr,
       0,
       nullptr,
       0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"lens-for"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const json result = runJson(args);
    expectNear(result["focal_length_mm"], c.focalMm);
    if (c.lensMm == nullptr) {
      EXPECT_TRUE(result["lens_mm"].is_null());
      EXPECT_TRUE(result["lens_ppm"].is_null());
    } else {
      EXPECT_EQ(result["lens_mm"].dump(), c.lensMm);
      expectNear(result["lens_ppm"], c.lensPpm);
    }
    if (c.reaches == nullptr) {
      EXPECT_TRUE(result["varifocal_reaches"].is_null());
    } else {
      EXPECT_EQ(result["varifocal_reaches"].dump(), c.reaches);
      if (std::string(c.reaches) == "true") {
        expectNear(result["varifocal_setting_mm"], c.settingMm);
      } else {
        EXPECT_TRUE(result["varifocal_setting_mm"].is_null());
      }
    }
  }
}

TEST(LensFor, TheFocalLengthIsTheShortestThatReachesTheDensity) {
  const json result = runJson(
      {"lens-for", "--format", "1/2.8", "--resolution", "1920x1080", "--distance", "18", "--ppm", "250"});
  const float needed = exactly(result["focal_length_mm"]);
  const float width = exactly(result["sensor_width_mm"]);
  EXPECT_GE(optics::pixelsPerMetreAt(1920, width, needed, 18000), 250);
  EXPECT_LT(optics::pixelsPerMetreAt(1920, width, std::nextafter(needed, 0.0f), 18000), 250);
}

TEST(DetailCommands, RefuseWhatNoLensAnswers) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      // 20 px/m at 2 m from 3840 px: 0.05 mm.
      {{"lens-for", "--format", "1/2.8", "--resolution", "3840x2160", "--distance", "2", "--ppm", "20"},
       "distance: the focal length needed is below 1 mm: any lens gives this detail here"},
      // 1000 px/m at 100 m on 1/2 inch needs 333 mm, beyond the series.
      {{"lens-for", "--format", "1/2", "--resolution", "1920x1080", "--distance", "100", "--ppm", "1000"},
       "distance: no standard lens is long enough for this detail here"},
      {{"lens-for", "--format", "1/2", "--resolution", "1920x1080", "--distance", "10", "--level",
        "identify"},
       "level: not a level of the 2025 set (overview, outline, discern, perceive, characterise, validate, "
       "scrutinise): \"identify\"; it is a 2014 level: run with --standard 2014"},
      {{"density", "--format", "1/2", "--resolution", "1920.5x1080", "--lens", "8", "--distance", "10"},
       "resolution: pixels must be whole numbers from 1 to 1000000: \"1920.5x1080\""},
      {{"dori", "--format", "1/2", "--resolution", "1920x1080", "--lens", "0.5"},
       "lens: a lens must be 1 to 400 mm: \"0.5\""},
      {{"dori", "--format", "5.6x3.1", "--aspect", "16:9", "--resolution", "1920x1080", "--lens", "8"},
       "aspect: an aspect goes with a named format, not with WxH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--csv");
    const cli_test::CalcRun run = cli_test::runCalc(args);
    EXPECT_EQ(run.status, 1);
    // The error row names the column; standard error says it all.
    const std::string error = c.error;
    const std::string column = error.substr(0, error.find(':'));
    const std::vector<std::string> lines = cli_test::lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    const bool named = lines[1].find("," + column + ": ") != std::string::npos ||
                       lines[1].find(",\"" + column + ": ") != std::string::npos;
    EXPECT_TRUE(named) << lines[1];
    EXPECT_EQ(run.err, "teleopt-calc: --" + column + error.substr(column.size()) + "\n");
  }
}

}  // namespace
