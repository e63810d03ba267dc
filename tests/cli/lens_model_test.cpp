// Cameras as datasheets give them, lens and angle together: the lens model's
// centre and edge figures worked out by hand, the aspect a stream crops, and
// one field width for one camera in every command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "calc_run.hpp"

using nlohmann::json;

namespace {

constexpr double pi = std::numbers::pi;
double radians(double deg) { return deg * pi / 180; }

std::vector<json> runJsonRows(std::vector<std::string> args) {
  args.push_back("--json");
  const cli_test::CalcRun run = cli_test::runCalc(args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<json> rows;
  for (const std::string& line : cli_test::lines(run.out)) {
    if (!line.empty()) rows.push_back(json::parse(line));
  }
  return rows;
}

json runJson(const std::vector<std::string>& args) {
  const std::vector<json> rows = runJsonRows(args);
  return rows.empty() ? json{} : rows.front();
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string exactText(double x) {
  std::ostringstream text;
  text.precision(17);
  text << x;
  return text.str();
}

void expectNear(const json& value, double expected, double relative = 1e-12) {
  ASSERT_TRUE(value.is_number()) << value;
  EXPECT_NEAR(value.get<double>(), expected, std::abs(expected) * relative) << value;
}

// A 1/2.8 inch sensor read as 16:9 from a 1920x1080 stream: 6.428571 mm
// diagonal, 5.602986 mm wide.
const double sensorWidthMm = 18 / 2.8 * 16 / std::hypot(16.0, 9.0);
const std::vector<std::string> camera{"--format", "1/2.8", "--resolution", "1920x1080"};

TEST(LensModel, AVarifocalDatasheetsDoriTableIsTheCentreFigure) {
  // A 2.8-12 mm varifocal lens whose datasheet gives 105 to 26.5 degrees across.
  const std::vector<json> rows = runJsonRows(
      joined({"dori"}, joined(camera, {"--lens", "2.8-12", "--hfov", "105-26.5", "--standard", "2014"})));
  ASSERT_EQ(rows.size(), 2u);
  const struct {
    double lensMm;
    double hfovDeg;
  } ends[] = {{2.8, 105}, {12, 26.5}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(ends[i].lensMm);
    // Identify, 250 px/m, on the axis: 1920 x f / (250 x 5.602986); 3.84 m wide, 16.45 m tele.
    const double centre = 1920 * ends[i].lensMm / (250 * sensorWidthMm);
    expectNear(rows[i]["identify_m"], centre);
    expectNear(rows[i]["detect_m"], centre * 10);
    EXPECT_EQ(rows[i]["angle_h_deg"], ends[i].hfovDeg);
    // The same camera given by its angle alone is judged by the average across the width.
    const json byAngle = runJson(
        {"dori", "--hfov", exactText(ends[i].hfovDeg), "--resolution", "1920x1080", "--standard", "2014"});
    const double average = 1920 / (250 * 2 * std::tan(radians(ends[i].hfovDeg / 2)));
    expectNear(byAngle["identify_m"], average);
    if (i == 1) {
      // Tele: hardly any distortion, so the angle alone agrees within 3 %.
      EXPECT_NEAR(average / centre, 1, 0.03);
      EXPECT_NEAR(rows[i]["edge_identify_m"].get<double>() / centre, 1, 0.03);
    } else {
      // Wide: the average is 2.001 / (2 tan 52.5) = 77 % of the centre's, the edge less still.
      EXPECT_NEAR(average / centre, 0.7677, 0.0001);
      EXPECT_LT(rows[i]["edge_identify_m"].get<double>(), average);
    }
  }
}

TEST(LensModel, AStereographicLensEdgeAndOffAxisFiguresByHand) {
  // 5.602986 mm on 2.8 mm sees 4 atan(W / 4f) = 106.34 degrees as a stereographic
  // lens, r = 2f tan(θ/2): k 1/2 exactly.
  const double hfov = 4 * std::atan(sensorWidthMm / (4 * 2.8)) * 180 / pi;
  const double theta = radians(hfov / 2);
  const std::vector<std::string> lens{"--lens", "2.8", "--hfov", exactText(hfov)};
  const json density = runJson(joined({"density"}, joined(joined(camera, lens), {"--distance", "5"})));
  const double centre = 1920 * 2.8 / (sensorWidthMm * 5);
  expectNear(density["ppm"], centre, 1e-9);
  const double edge = centre * std::pow(std::cos(theta) / std::cos(theta / 2), 2);
  expectNear(density["ppm_edge"], edge, 1e-9);
  expectNear(density["field_width_m"], 10 * std::tan(theta), 1e-12);
  // 1920 x 2.8 / (5.602986 x 5) = 191.9 on the axis; (cos 53.15 / cos 26.58)² = 0.4495 of it at the edges.
  EXPECT_EQ(density["level_2014"], "recognise");
  const cli_test::CalcRun text =
      cli_test::runCalc(joined({"density"}, joined(joined(camera, lens), {"--distance", "5"})));
  EXPECT_NE(text.out.find("k = 0.500 (1 rectilinear, 0 equidistant)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("The density is     191.8 pixels per metre on the axis,      86.2 at the edges"),
            std::string::npos)
      << text.out;

  // plan: aimed at the target it is on the axis; tilted 20 degrees past it, the
  // target stands 20 degrees above the centre: tan(10) / (tan(20) / 2) of it.
  const std::vector<std::string> site{"--height", "4",       "--distance", "6",          "--target-height",
                                      "1.6",      "--level", "recognise",  "--standard", "2014"};
  const double slant = std::hypot(6.0, 2.4);
  const json aimed = runJson(joined({"plan"}, joined(joined(camera, lens), site)));
  expectNear(aimed["ppm"], 1920 * 2.8 / (sensorWidthMm * slant), 1e-9);
  expectNear(aimed["ppm_centre"], 1920 * 2.8 / (sensorWidthMm * slant), 1e-9);
  expectNear(aimed["ppm_edge"], 1920 * 2.8 / (sensorWidthMm * slant) * edge / centre, 1e-9);
  const double down = std::atan2(2.4, 6.0) * 180 / pi;
  const json tilted =
      runJson(joined({"plan"}, joined(joined(joined(camera, lens), site), {"--tilt", exactText(down + 20)})));
  const double z = slant * std::cos(radians(20));
  expectNear(tilted["axial_distance_m"], z, 1e-12);
  expectNear(tilted["ppm_centre"], 1920 * 2.8 / (sensorWidthMm * z), 1e-9);
  const double offAxis = std::tan(radians(10)) / (std::tan(radians(20)) / 2);
  expectNear(tilted["ppm"], 1920 * 2.8 / (sensorWidthMm * z) * offAxis, 1e-9);
  // What mends it is worked where the target stands too: identify's 250 px/m
  // there needs 250 z W / 1920 / 0.969 = 4.572 mm, so 4.6 mm of the series;
  // on the axis 4.430 mm would do, and 4.5 mm gives 246 px/m at the target.
  std::vector<std::string> identify = joined(joined(camera, lens), site);
  std::replace(identify.begin(), identify.end(), std::string("recognise"), std::string("identify"));
  const cli_test::CalcRun failing = cli_test::runCalc(joined(
      {"plan", "--json"}, joined(identify, {"--tilt", exactText(down + 20), "--lenses", "2.8,4.5,4.6,6"})));
  EXPECT_EQ(failing.status, 1) << failing.err;
  const json mended = json::parse(failing.out);
  EXPECT_EQ(mended["verdict"], "fail");
  expectNear(mended["focal_length_needed_mm"], 250 * z * sensorWidthMm / 1920 / offAxis, 1e-9);
  EXPECT_EQ(mended["lens_proposed_mm"], 4.6);
  // A lens with no angle is rectilinear: the edges are the centre.
  const json plain = runJson(joined({"density"}, joined(camera, {"--lens", "2.8", "--distance", "5"})));
  EXPECT_EQ(plain["ppm_edge"], plain["ppm"]);
  const json alone = runJson({"density", "--hfov", "90", "--resolution", "1920x1080", "--distance", "5"});
  EXPECT_TRUE(alone["ppm_edge"].is_null());
}

TEST(LensModel, ANamedFormatOfAnAspectIsCroppedAsTheSameSensorInMm) {
  const struct {
    std::vector<std::string> named;
    std::string millimetres;
    std::string resolution;
    const char* reading;
  } cases[] = {
      {{"--format", "1/2.8", "--aspect", "4:3"},
       "5.142857142857143x3.857142857142857",
       "1920x1080",
       "full width, height cropped"},
      {{"--format", "1/2", "--aspect", "4:3"}, "6.4x4.8", "1920x1080", "full width, height cropped"},
      {{"--format", "1/3", "--aspect", "16:9"},
       "5.229453222747296x2.941567437795354",
       "1440x1080",
       "full height, width cropped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.millimetres);
    const std::vector<std::string> rest{"--resolution", c.resolution, "--lens", "4", "--distance", "12"};
    const json named = runJson(joined(joined({"density"}, c.named), rest));
    const json sized = runJson(joined({"density", "--format", c.millimetres}, rest));
    EXPECT_EQ(named["sensor_reading"], c.reading);
    EXPECT_EQ(sized["sensor_reading"], c.reading);
    for (const char* field :
         {"sensor_width_mm", "sensor_height_mm", "field_width_m", "field_height_m", "ppm"})
      expectNear(named[field], sized[field].get<double>(), 1e-7);
  }
  // The 16:9 stream of a 4:3 1/2.8 inch sensor: 5.142857 x 2.892857 mm, 39.8 degrees high on 4 mm.
  const json fov = runJson({"fov", "--format", "1/2.8", "--aspect", "4:3", "--resolution", "1920x1080",
                            "--lens", "4", "--distance", "12"});
  expectNear(fov["angle_v_deg"], 2 * std::atan(18 / 2.8 * 0.6 * 0.75 / 8) * 180 / pi, 1e-7);
  EXPECT_NEAR(fov["angle_v_deg"].get<double>(), 39.8, 0.05);
}

TEST(LensModel, FovSeesTheFieldWidthEveryOtherCommandSees) {
  const std::vector<std::string> cameras[] = {
      camera,
      {"--format", "5.6x4.2", "--resolution", "1920x1080"},
      {"--format", "1/2.8", "--aspect", "4:3", "--resolution", "1920x1080"},
      joined(camera, {"--hfov", "105"}),
  };
  for (const std::vector<std::string>& c : cameras) {
    SCOPED_TRACE(testing::PrintToString(c));
    const std::vector<std::string> rest{"--lens", "2.8", "--distance", "12"};
    const json fov = runJson(joined(joined({"fov"}, c), rest));
    const json density = runJson(joined(joined({"density"}, c), rest));
    EXPECT_EQ(fov["field_width_m"], density["field_width_m"]);
    EXPECT_EQ(fov["field_height_m"], density["field_height_m"]);
  }
  // Without the stream, the interactive program's 32-bit figures for the 4:3 format.
  const cli_test::CalcRun classic =
      cli_test::runCalc({"fov", "--format", "1/2.8", "--lens", "4", "--distance", "12"});
  EXPECT_NE(classic.out.find("an area    15.429 metres wide by    11.571 metres high"), std::string::npos)
      << classic.out;
  const cli_test::CalcRun stream = cli_test::runCalc(
      {"fov", "--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4", "--distance", "12"});
  EXPECT_NE(stream.out.find("an area    16.809 metres wide by     9.455 metres high"), std::string::npos)
      << stream.out;
}

TEST(LensModel, RefusalsSayWhatIsMissingOrWhatToCheck) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"density", "--hfov", "130", "--resolution", "1920x1080", "--distance", "10"},
       "hfov: over 120 degrees wide a lens is far from distortion-free and its angle alone gives neither "
       "width nor density: give the sensor and the lens as well, for the lens model"},
      {{"plan", "--hfov", "130", "--resolution", "1920x1080", "--height", "3", "--distance", "5", "--ppm",
        "100"},
       "hfov: over 120 degrees wide a lens is far from distortion-free and its angle alone gives neither "
       "width nor density: give the sensor and the lens as well, for the lens model"},
      {joined(joined({"dori"}, camera), {"--lens", "12", "--hfov", "30"}),
       "hfov: the datasheet's 30 deg is wider than a 12 mm lens sees on this sensor even as an "
       "equidistant lens (26.8 deg): check the sensor, the lens and the angle, or give the angle alone"},
      // A tall stream under a strong barrel: k 0.372 makes 6.4 mm high on 1.2 mm 220 deg.
      {{"fov", "--format", "1/2.8", "--resolution", "1080x1920", "--lens", "1.2", "--hfov", "140",
        "--distance", "3"},
       "hfov: the lens model makes the vertical angle 220.4 deg, 180 or more: check the sensor, the lens and "
       "the angle, or give the vertical angle too"},
      {{"plan", "--format", "1/2.8", "--resolution", "1080x1920", "--lens", "1.2", "--hfov", "140",
        "--height", "3", "--distance", "3", "--ppm", "100"},
       "hfov: the lens model makes the vertical angle 220.4 deg, 180 or more: check the sensor, the lens and "
       "the angle, or give the vertical angle too"},
      {joined(joined({"density"}, camera), {"--hfov", "100", "--distance", "10"}),
       "lens: missing value: with a sensor, --hfov goes with the lens, for the lens model"},
      {joined(joined({"density"}, camera), {"--lens", "2.8-12", "--hfov", "105", "--distance", "10"}),
       "hfov: a varifocal lens takes the datasheet's angle at each end, such as 105-30"},
      {joined(joined({"dori"}, camera), {"--lens", "2.8-12", "--hfov", "105-"}),
       "hfov: a varifocal lens takes the datasheet's angle at each end, such as 105-30"},
      {joined(joined({"fov"}, camera), {"--lens", "2.8", "--hfov", "105-27", "--distance", "10"}),
       "hfov: an angle for each end goes with a varifocal lens"},
      {joined(joined({"plan"}, camera),
              {"--lens", "2.8-12", "--hfov", "105-27", "--height", "3", "--distance", "5", "--ppm", "100"}),
       "hfov: the lens model takes a fixed lens: a varifocal setting's angle is not on the datasheet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const cli_test::CalcRun run = cli_test::runCalc(c.args);
    // Values of the command line that do not go together: a bad command line.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string error = c.error;
    const std::string column = error.substr(0, error.find(':'));
    EXPECT_EQ(run.err, "teleopt-calc: --" + column + error.substr(column.size()) +
                           "\nRun with --help for more information.\n");
  }
}

}  // namespace
