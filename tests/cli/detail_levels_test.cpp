// Density, DORI distances and the lens for a level: every boundary the same
// in the three commands, printed figures that still reach the level when
// typed back, and cameras as datasheets give them, worked out by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "calc_run.hpp"
#include "support/temporary_directory.hpp"

using nlohmann::json;

namespace {

json runJson(std::vector<std::string> args) {
  args.push_back("--json");
  const cli_test::CalcRun run = cli_test::runCalc(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return json::parse(run.out);
}

std::string runText(const std::vector<std::string>& args) {
  const cli_test::CalcRun run = cli_test::runCalc(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The number after `before` on the line of `key` in a text output.
std::string printedAfter(const std::string& text, const std::string& key, const std::string& before) {
  for (const std::string& line : cli_test::lines(text)) {
    if (line.find(key) == std::string::npos) continue;
    std::size_t at = line.find(before);
    if (at == std::string::npos) continue;
    at += before.size();
    while (line[at] == ' ') ++at;
    return line.substr(at, line.find(' ', at) - at);
  }
  ADD_FAILURE() << "no '" << key << "' line in\n" << text;
  return "0";
}

void expectNear(const json& value, double expected) {
  ASSERT_TRUE(value.is_number()) << value;
  EXPECT_NEAR(value.get<double>(), expected, std::abs(expected) * 1e-12) << value;
}

TEST(DetailLevels, DensityDoriAndLensForAgreeOnEveryBoundary) {
  const struct {
    std::vector<std::string> camera;  // without the lens
    std::string lens;
    std::string standard;
    std::string units;
    std::string level;
    double distance;  // where the density is exactly the level's figure
  } cases[] = {
      // 1280 px over 14 x 6.4 / 2.8 = 32 m: 40 px/m exactly.
      {{"--format", "1/2", "--resolution", "1280x960"}, "2.8", "2025", "metres", "outline", 14},
      // 2000 px over 10 x 6.4 / 8 = 8 m: 250.
      {{"--format", "b", "--resolution", "2000x1500"}, "8", "2014", "metres", "identify", 10},
      // 1/2.8 inch, 16:9 from the stream: 3840 x 6 / (250 x 5.602985595800674 mm).
      {{"--format", "1/2.8", "--resolution", "3840x2160"},
       "6",
       "2014",
       "metres",
       "identify",
       3840 * 6 / (250 * 5.602985595800674)},
      // A decimal sensor: 1600 px over 6.4 x 6.4 / 6.4 m = 250.
      {{"--format", "6.4x4.8", "--resolution", "1600x1200"}, "6.4", "2025", "metres", "characterise", 6.4},
      // Feet: 1920 px, 1/3 inch (4.8 mm), 4 mm: 1920 x 4 / (4.8 x 125) m, in feet.
      {{"--format", "1/3", "--resolution", "1920x1440"},
       "4",
       "2014",
       "feet",
       "recognise",
       1920 * 4 / (4.8 * 125) / 0.3048},
      // 1/1.8 inch (16 / 1.8 diagonal, 4:3) at its scrutinise figure.
      {{"--format", "1/1.8", "--resolution", "3072x2304"},
       "12",
       "2025",
       "metres",
       "scrutinise",
       3072 * 12 / (1500 * 16 / 1.8 * 0.8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level + " " + c.camera[1]);
    const std::vector<std::string> run{"--units", c.units};
    const std::vector<std::string> withLens = joined(c.camera, {"--lens", c.lens});
    const std::vector<std::string> set{"--standard", c.standard};

    const json dori = runJson(joined(joined(joined({"dori"}, withLens), set), run));
    const std::string field = c.level + (c.units == "feet" ? "_ft" : "_m");
    expectNear(dori[field], c.distance);

    const json density =
        runJson(joined(joined(joined({"density"}, withLens), {"--distance", dori[field].dump()}), run));
    EXPECT_EQ(density["level_" + c.standard], c.level);

    const std::vector<std::string> lensFor = joined(
        joined(joined(joined({"lens-for"}, c.camera), {"--distance", dori[field].dump(), "--level", c.level}),
               set),
        run);
    const json needed = runJson(joined(lensFor, {"--lenses", "1," + c.lens + ",3000"}));
    expectNear(needed["focal_length_mm"], std::stod(c.lens));
    EXPECT_EQ(needed["lens_mm"].get<double>(), std::stod(c.lens)) << "the exact lens is the answer";

    // The printed figures, typed back in, still reach the level.
    const std::string printedDistance =
        printedAfter(runText(joined(joined(joined({"dori"}, withLens), set), run)), c.level, "up to");
    const json atPrinted =
        runJson(joined(joined(joined({"density"}, withLens), {"--distance", printedDistance}), run));
    EXPECT_EQ(atPrinted["level_" + c.standard], c.level) << printedDistance;

    const std::string distance = std::to_string(c.distance * 1.37);
    const std::string printedLens = printedAfter(
        runText(joined(
            joined(joined(joined({"lens-for"}, c.camera), {"--distance", distance, "--level", c.level}), set),
            run)),
        "needs a focal length", "of");
    const json withPrinted = runJson(joined(
        joined(joined(joined({"density"}, c.camera), {"--lens", printedLens, "--distance", distance}), run),
        {}));
    EXPECT_EQ(withPrinted["level_" + c.standard], c.level) << printedLens;
  }
}

TEST(DetailLevels, CamerasAsTheirDatasheetsGiveThem) {
  const struct {
    std::vector<std::string> args;  // density at a distance
    double fieldWidth;
    double fieldHeight;
    double ppm;
    const char* reading;
  } cases[] = {
      // 1/3 inch named, 2880x1620: 16:9 with its 6 mm diagonal, 5.2295 mm wide; at 10 m with 3.6 mm.
      {{"--format", "1/3", "--resolution", "2880x1620", "--lens", "3.6", "--distance", "10"},
       10 * 6 * 16 / std::hypot(16.0, 9.0) / 3.6,
       10 * 6 * 9 / std::hypot(16.0, 9.0) / 3.6,
       2880 / (10 * 6 * 16 / std::hypot(16.0, 9.0) / 3.6),
       "aspect from resolution"},
      // A 4:3 sensor of 5.6x4.2 mm streaming 1920x1080: full width, 3.15 mm high.
      {{"--format", "5.6x4.2", "--resolution", "1920x1080", "--lens", "4", "--distance", "10"},
       14,
       7.875,
       1920 / 14.0,
       "full width, height cropped"},
      // --aspect overrides the stream's: 1/2.8 at 4:3, 5.142857 mm wide, the 16:9 stream crops its height.
      {{"--format", "1/2.8", "--aspect", "4:3", "--resolution", "1920x1080", "--lens", "4", "--distance",
        "12"},
       12 * 18 / 2.8 * 0.8 / 4,
       12 * 18 / 2.8 * 0.8 * 9 / 16 / 4,
       1920 / (12 * 18 / 2.8 * 0.8 / 4),
       "full width, height cropped"},
      // 2.0 um pixels, 1920x1080: 3.84 x 2.16 mm; at 10 m with 4 mm, 9.6 m wide.
      {{"--pixel-pitch", "2", "--resolution", "1920x1080", "--lens", "4", "--distance", "10"},
       9.6,
       5.4,
       200,
       "pixels x pitch"},
      // 90 degrees wide at 10 m: 20 m, 2000 px: 100 px/m; high from the stream's aspect, 10 m.
      {{"--hfov", "90", "--resolution", "2000x1000", "--distance", "10"}, 20, 10, 100, "angle of view"},
      // With the datasheet's vertical angle: 2 x 10 x tan(30) high.
      {{"--hfov", "90", "--vfov", "60", "--resolution", "2000x1000", "--distance", "10"},
       20,
       20 * std::tan(M_PI / 6),
       100,
       "angle of view"},
      // A 1000 mm lens on 1/2 inch (6.4 mm) at 1 km: 6.4 m wide.
      {{"--format", "1/2", "--resolution", "1280x960", "--lens", "1000", "--distance", "1000"},
       6.4,
       4.8,
       200,
       "as named"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const json r = runJson(joined({"density"}, c.args));
    expectNear(r["field_width_m"], c.fieldWidth);
    expectNear(r["field_height_m"], c.fieldHeight);
    expectNear(r["ppm"], c.ppm);
    EXPECT_EQ(r["sensor_reading"], c.reading);
  }
  // The datasheet's DORI table from its angle: 87 degrees, 2688 px; detect at 25 px/m is
  // 2688 / (25 x 2 tan(43.5)).
  const json dori = runJson({"dori", "--hfov", "87", "--resolution", "2688x1520", "--standard", "2015"});
  expectNear(dori["detect_m"], 2688 / (25 * 2 * std::tan(43.5 * M_PI / 180)));
  EXPECT_EQ(dori["standard"], "2014");

  // Framing 5 m at 20 m on 1/2.8 inch (5.142857 mm) needs 20.57 mm: 16 mm still frames it all,
  // and a lens of exactly the focal length does too (6.4 mm wide, 6.4 m at 6.4 m).
  const json focal = runJson(
      {"focal", "--format", "1/2.8", "--distance", "20", "--width", "5", "--lenses", "2.8,4,6,8,12,16,25"});
  EXPECT_EQ(focal["framing_lens_mm"], 16);
  const json exact = runJson(
      {"focal", "--format", "6.4x4.8", "--distance", "6.4", "--width", "6.4", "--lenses", "2.8,6.4,8"});
  EXPECT_EQ(exact["framing_lens_mm"].get<double>(), 6.4);
}

TEST(DetailLevels, AVarifocalLensGivesAWideAndATeleRow) {
  // 1/2 inch (6.4 mm), 1280 px, 2.8-12 mm at 14 m: 32 m and 7.4667 m wide.
  const cli_test::CalcRun run = cli_test::runCalc({"density", "--format", "1/2", "--resolution", "1280x960",
                                                   "--lens", "2.8-12", "--distance", "14", "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = cli_test::lines(run.out);
  ASSERT_EQ(rows.size(), 3u) << run.out;
  // 40 px/m exactly at the wide end, 171.4 at the tele end.
  EXPECT_NE(rows[1].find(",as named,2.8,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find(",detect,outline,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",as named,12,"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find(",171.42857142857142,recognise,perceive,"), std::string::npos) << rows[2];
  const cli_test::CalcRun dori = cli_test::runCalc(
      {"dori", "--format", "1/2", "--resolution", "1280x960", "--lens", "2.8-12", "--json"});
  const std::vector<std::string> ends = cli_test::lines(dori.out);
  ASSERT_EQ(ends.size(), 2u) << dori.out;
  expectNear(json::parse(ends[0])["outline_m"], 14);
  expectNear(json::parse(ends[1])["outline_m"], 60);
}

TEST(DetailLevels, LensForAnswersWhereNoLensOrAnyLensDoes) {
  // 250 px/m at 120 m on 2/3 inch 16:9 (11 mm diagonal, 9.5871 mm wide) needs 74.9 mm.
  const json none = runJson({"lens-for", "--format", "2/3", "--resolution", "3840x2160", "--distance", "120",
                             "--ppm", "250", "--lenses", "2.8,4,6,8,12,16,25,50"});
  expectNear(none["focal_length_mm"], 250 * 120 * 11 * 16 / std::hypot(16.0, 9.0) / 3840);
  EXPECT_TRUE(none["lens_mm"].is_null());
  // 3840 px at 2 m for 250 px/m: 2 x atan(3840 / 1000) wide.
  expectNear(none["widest_angle_h_deg"], 2 * std::atan(3840 / (2 * 250 * 120.0)) * 180 / M_PI);
  const std::string text = runText({"lens-for", "--format", "1/2.8", "--resolution", "3840x2160",
                                    "--distance", "2", "--ppm", "20", "--lenses", "2.8,4"});
  EXPECT_NE(text.find("Any lens of 1 mm or more reaches it"), std::string::npos) << text;
  EXPECT_NE(text.find("is    2.8 mm"), std::string::npos) << text;
  // A varifocal lens is set as an installer sets it: 6.566 mm needed, set at 6.6.
  const std::vector<std::string> varifocal = {"lens-for",  "--format",   "1/2.8", "--resolution",
                                              "3840x2160", "--distance", "18",    "--level",
                                              "identify",  "--standard", "2014",  "--varifocal"};
  const json set = runJson(joined(varifocal, {"2.8-12"}));
  EXPECT_EQ(set["varifocal_reaches"], true);
  EXPECT_DOUBLE_EQ(set["varifocal_setting_mm"].get<double>(), 6.6);
  const json shortLens = runJson(joined(varifocal, {"2.8-6"}));
  EXPECT_EQ(shortLens["varifocal_reaches"], false);
  EXPECT_TRUE(shortLens["varifocal_setting_mm"].is_null());
}

TEST(DetailLevels, AClientsOwnLadderFromAFile) {
  const testing_support::TemporaryDirectory dir("teleopt-levels");
  const std::string file = (dir / "site-rules.csv").string();
  {
    std::ofstream out(file);
    out << "level,px/m\nplate,300\nwatch,30\n";  // any order, a header
  }
  // 1280 px, 6.4 mm, 2.8 mm: 30 px/m up to 1280 x 2.8 / (6.4 x 30) m.
  const json dori =
      runJson({"dori", "--format", "1/2", "--resolution", "1280x960", "--lens", "2.8", "--levels", file});
  EXPECT_EQ(dori["standard"], "site-rules");
  expectNear(dori["watch_m"], 1280 * 2.8 / (6.4 * 30));
  expectNear(dori["plate_m"], 1280 * 2.8 / (6.4 * 300));
  const json lens = runJson({"lens-for", "--format", "1/2", "--resolution", "1280x960", "--distance", "2",
                             "--level", "plate", "--levels", file});
  expectNear(lens["focal_length_mm"], 300 * 2 * 6.4 / 1280);
  // plan: the face of a 300 px/m level is allowed 15 deg, as identify is,
  // unless the file's third column says otherwise; 30 px/m judges a person.
  {
    std::ofstream out(file);
    out << "name,px/m,max_angle\nplate,300\nwatch,30\nface,200,45\nlow,150,none\n";
  }
  for (const auto& [level, judged, limit] : {std::tuple{"plate", "face", 15.0},
                                             {"watch", "person", NAN},
                                             {"face", "face", 45.0},
                                             {"low", "face", NAN}}) {
    SCOPED_TRACE(level);
    const json row = json::parse(
        cli_test::runCalc({"plan", "--json", "--hfov", "60", "--vfov", "40", "--resolution", "1920x1080",
                           "--height", "4", "--distance", "5", "--level", level, "--levels", file})
            .out);
    EXPECT_EQ(row["judged"], judged);
    if (std::isnan(limit)) {
      EXPECT_TRUE(row["angle_limit_deg"].is_null()) << row["angle_limit_deg"];
    } else {
      expectNear(row["angle_limit_deg"], limit);
    }
  }
  {
    std::ofstream out(file);
    out << "plate,300,95\n";
  }
  EXPECT_EQ(cli_test::lines(cli_test::runCalc({"dori", "--format", "1/2", "--resolution", "1280x960",
                                               "--lens", "2.8", "--levels", file})
                                .err)
                .at(0),
            "teleopt-calc: --levels: " + file +
                ", line 1: max_angle must be above 0 and at most 90 degrees, or none: \"95\"");
  {
    std::ofstream out(file);
    out << "plate,300\nwatch,0\n";
  }
  const cli_test::CalcRun bad = cli_test::runCalc(
      {"dori", "--format", "1/2", "--resolution", "1280x960", "--lens", "2.8", "--levels", file});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(cli_test::lines(bad.err).at(0),
            "teleopt-calc: --levels: " + file + ", line 2: px/m must be above 0 and at most 1000000: \"0\"");
}

// What a levels file says, and how it is taken: a name in any case, a
// header only in words, every refusal saying what is wrong.
TEST(DetailLevels, LevelsFilesAsTheirWritersMeantThem) {
  const testing_support::TemporaryDirectory dir("teleopt-levels-read");
  const std::string file = (dir / "rules.csv").string();
  const struct {
    const char* text;
    const char* level;  // asked for with lens-for
    const char* error;  // after "--levels: FILE"; empty when it is read
  } cases[] = {
      {"Identify,250\nDetect,25\n", "identify", ""},
      {"Level,PX/M\nIdentify,250\n", "IDENTIFY", ""},
      {"detect,25O\nidentify,250\n", "identify", ", line 1: px/m must be a number: \"25O\""},
      {"a,1e308\n", "a", ", line 1: px/m must be above 0 and at most 1000000: \"1e308\""},
      {"a,inf\n", "a", ", line 1: px/m must be above 0 and at most 1000000: \"inf\""},
      {"a,nan\n", "a", ", line 1: px/m must be a number: \"nan\""},
      {"identify,250\nIDENTIFY,300\n", "identify",
       ", line 2: a second level named \"IDENTIFY\" (a name is read in any case, -ize as -ise)"},
      {"recognise,125\nrecognize,130\n", "recognise",
       ", line 2: a second level named \"recognize\" (a name is read in any case, -ize as -ise)"},
      {"a,25\nb,25\n", "a", ", line 2: a second level of \"25\" px/m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    {
      std::ofstream out(file);
      out << c.text;
    }
    const cli_test::CalcRun run =
        cli_test::runCalc({"lens-for", "--format", "1/2", "--resolution", "1280x960", "--distance", "2",
                           "--level", c.level, "--levels", file, "--json"});
    if (*c.error != '\0') {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(cli_test::lines(run.err).at(0), "teleopt-calc: --levels: " + file + c.error);
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    const json lens = json::parse(run.out);
    EXPECT_EQ(lens["level"], "identify");
    expectNear(lens["focal_length_mm"], 250 * 2 * 6.4 / 1280);
  }
  // A file that cannot be read says why, as a batch's does.
  const cli_test::CalcRun missing =
      cli_test::runCalc({"dori", "--format", "1/2", "--resolution", "1280x960", "--lens", "2.8", "--levels",
                         (dir / "nosuch.csv").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(
      cli_test::lines(missing.err).at(0),
      "teleopt-calc: --levels: cannot open " + (dir / "nosuch.csv").string() + ": No such file or directory");
}

TEST(DetailLevels, RefusalsNameTheOption) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"dori", "--format", "1/2", "--resolution", "1920x1080", "--lens", "0.5"},
       "lens: a lens must be 1 to 3000 mm: \"0.5\""},
      {{"dori", "--format", "5.6x3.1", "--aspect", "16:9", "--resolution", "1920x1080", "--lens", "8"},
       "aspect: an aspect goes with a named format, not with WxH"},
      {{"fov", "--format", "1e38x1e38", "--distance", "10", "--lens", "4"},
       "format: a sensor side is 0.5 to 100 mm: \"1e38x1e38\""},
      {{"dori", "--format", "1e-40x1e-40", "--resolution", "1920x1080", "--lens", "4"},
       "format: a sensor side is 0.5 to 100 mm: \"1e-40x1e-40\""},
      {{"fov", "--format", "1/0.0001", "--distance", "10", "--lens", "4"},
       "format: an optical format is 1/10 to 1/0.5 inch: \"1/0.0001\""},
      {{"dof", "--format", "1/3", "--distance", "10", "--lens", "4", "--fstop", "1000"},
       "fstop: an F-stop is 0.5 to 128: \"1000\""},
      {{"dof", "--format", "1/3", "--distance", "10", "--lens", "4", "--fstop", "2", "--coc", "1e30"},
       "coc: a circle of confusion is 0.0005 to 0.1 mm: \"1e30\""},
      {{"density", "--hfov", "90", "--lens", "4", "--resolution", "1920x1080", "--distance", "10"},
       "lens: with --hfov a lens needs the sensor too (--format or --pixel-pitch), for the lens model"},
      {{"density", "--hfov", "180", "--resolution", "1920x1080", "--distance", "10"},
       "hfov: an angle of view is above 0 and below 180 degrees"},
      {{"density", "--pixel-pitch", "0.1", "--resolution", "1920x1080", "--lens", "4", "--distance", "10"},
       "pixel-pitch: a pixel pitch is 0.5 to 50 um"},
      {{"density", "--format", "1/2", "--vfov", "50", "--resolution", "1920x1080", "--lens", "4",
        "--distance", "10"},
       "vfov: a vertical angle goes with --hfov"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const cli_test::CalcRun run = cli_test::runCalc(c.args);
    // A value the command line gives that cannot be read is a bad command line.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::string error = c.error;
    const std::string column = error.substr(0, error.find(':'));
    EXPECT_EQ(run.err, "teleopt-calc: --" + column + error.substr(column.size()) +
                           "\nRun with --help for more information.\n");
  }
}

}  // namespace
