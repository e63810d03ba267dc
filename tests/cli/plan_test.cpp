// teleopt-calc plan: hand-worked cameras through the JSON output, the text
// output's summary line and exit status, and the views written for a batch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "calc_run.hpp"

using cli_test::CalcRun;
using cli_test::lines;
using cli_test::runCalc;
namespace fs = std::filesystem;

namespace {

// A null, a flag and a number share one double so that a table can list them side by side;
// expectFigures picks the comparison from the expected value first and the JSON type second.
struct Expected {
  const char* field;
  double value;  // NAN: null; for flags 1 is true and 0 false
};

// Each figure in the JSON row: null, a flag, or a number within 1e-9 of it.
void expectFigures(const nlohmann::json& row, const std::vector<Expected>& figures) {
  for (const Expected& figure : figures) {
    // Puts the field's name in the failure message, as the checks below do not mention it.
    SCOPED_TRACE(figure.field);
    // Must come before the lookup: indexing a const JSON object by a key it lacks is undefined
    // behaviour. A failed assertion leaves this helper but not the calling test, which goes on to
    // its next checks.
    ASSERT_TRUE(row.contains(figure.field));
    const nlohmann::json& value = row[figure.field];
    // Comes first because NAN equals nothing, so a comparison with it could not succeed.
    if (std::isnan(figure.value)) {
      EXPECT_TRUE(value.is_null()) << value;
    } else if (value.is_boolean()) {
      // A flag has to be tested as a boolean: it is not a number in JSON, and would fail the check
      // for one below.
      EXPECT_EQ(value.get<bool>(), figure.value != 0);
    } else {
      ASSERT_TRUE(value.is_number()) << value;
      // The tolerance is relative above 1 and absolute below: 232 may be off by 2.32e-7, an
      // expected 0 by 1e-9.
      EXPECT_NEAR(value.get<double>(), figure.value, 1e-9 * std::max(1.0, std::abs(figure.value)));
    }
  }
}

struct WorkedCamera {
  const char* what;
  // Without the command and --json, which the test puts in front.
  std::vector<std::string> args;
  const char* verdict;
  // Just the fields that matter to the case; others in the row go unchecked.
  std::vector<Expected> figures;
};

// Worked by hand from H, d, t, the angles and the pixels across: s, α, z,
// the width 2 z tan(h/2) or z w / f, and the density over it.
const std::vector<WorkedCamera> workedCameras = {
    {"level ground: the lens at face height, 20 m wide at 10 m, 50 px/m exactly",
     {"--hfov", "90", "--resolution", "1000x1000", "--height", "1.6", "--distance", "10", "--ppm", "50"},
     "pass",
     {{"slant_distance_m", 10},
      {"angle_down_deg", 0},
      {"axial_distance_m", 10},
      {"field_width_m", 20},
      {"ppm", 50},
      {"margin_percent", 0},
      {"blind_zone_m", 1.6},  // θ + v/2 = 45°: H / tan 45°
      {"farthest_ground_m", NAN},
      {"to_horizon", 1},
      {"person_in_view", 1}}},
    {"steep: 45° down, over the largest angle of 40°",
     {"--hfov", "90", "--resolution", "1000x1000", "--height", "6.6", "--distance", "5", "--ppm", "50",
      "--max-angle", "40"},
     "fail",
     {{"slant_distance_m", 5 * std::sqrt(2.0)},
      {"angle_down_deg", 45},
      {"ppm", 1000 / (10 * std::sqrt(2.0))},
      {"density_reached", 1},
      {"within_max_angle", 0},
      {"blind_zone_m", 0},         // the lower edge, θ + v/2, is straight down
      {"farthest_ground_m", NAN},  // the upper edge, θ − v/2, is level
      {"to_horizon", 1}}},
    {"looking up: the target above the lens, no ground in view; 100 px/m judges a whole person, whose feet "
     "are 26.6° down, out of a view from 90° up to level",
     {"--hfov", "90", "--resolution", "1000x1000", "--height", "1", "--target-height", "3", "--distance", "2",
      "--ppm", "100"},
     "fail",
     {{"angle_down_deg", -45},
      {"person_in_view", 0},
      {"slant_distance_m", 2 * std::sqrt(2.0)},
      {"ppm", 1000 / (4 * std::sqrt(2.0))},
      {"ground_seen", 0},
      {"blind_zone_m", NAN}}},
    {"fixed tilt: the target 45° down is outside a view 30° either side of the horizontal",
     {"--hfov", "90", "--vfov", "60", "--resolution", "1000x1000", "--height", "6.6", "--distance", "5",
      "--tilt", "0", "--ppm", "50"},
     "fail",
     {{"target_in_view", 0},
      {"axial_distance_m", 5},
      {"ppm", 100},
      {"blind_zone_m", 6.6 / std::tan(M_PI / 6)}}},
    {"varifocal that passes only towards tele: 20 px/m a mm, 200 asked, so 10 mm",
     {"--format", "4.8x3.6", "--resolution", "1920x1440", "--lens", "2.8-12", "--height", "1.6", "--distance",
      "20", "--ppm", "200"},
     "pass",
     {{"focal_length_mm", 10}, {"ppm", 200}, {"varifocal_reaches", 1}, {"focal_length_needed_mm", 10}}},
    {"varifocal too short even at tele: 240 px/m at 12 mm, the 16 mm of the series proposed",
     {"--format", "4.8x3.6", "--resolution", "1920x1440", "--lens", "2.8-12", "--height", "1.6", "--distance",
      "20", "--ppm", "250", "--lenses", "2.8,4,8,12,16,25"},
     "fail",
     {{"focal_length_mm", 12},
      {"ppm", 240},
      {"varifocal_reaches", 0},
      {"focal_length_needed_mm", 12.5},
      {"lens_proposed_mm", 16}}},
    {"given by angle and too wide: 10 m wide at 10 m is 2 atan(0.5)",
     {"--hfov", "90", "--resolution", "1000x1000", "--height", "1.6", "--distance", "10", "--ppm", "100"},
     "fail",
     {{"ppm", 50}, {"margin_percent", -50}, {"widest_hfov_deg", 2 * std::atan(0.5) * 180 / M_PI}}},
    {"feet: the face at 5.25 ft by default, 50 px/ft is 164 px/m, recognise of the 2014 set",
     {"--units", "feet", "--standard", "2014", "--hfov", "90", "--resolution", "1000x1000", "--height",
      "5.25", "--distance", "10", "--level", "recognise"},
     "pass",
     {{"target_height_ft", 5.25}, {"slant_distance_ft", 10}, {"ppf", 50}, {"ppm", 50 / 0.3048}}},
};

// The verdict, the exit status and the figures are checked together. For the varifocal cases 1920
// pixels over 4.8 mm at 20 m make 20 px/m for each millimetre, so 250 px/m needs 12.5 mm; the lens
// ends at 12 mm and gives 240, and 16 is the next in the series.
TEST(Plan, HandWorkedCameras) {
  for (const WorkedCamera& camera : workedCameras) {
    // Names the case in words in a failure, as the loop has no index to show.
    SCOPED_TRACE(camera.what);
    std::vector<std::string> args = {"plan", "--json"};
    args.insert(args.end(), camera.args.begin(), camera.args.end());
    const CalcRun run = runCalc(args);
    // A camera that fails its level is a result and not an error, so standard error stays empty
    // for both verdicts. Stopping here also keeps an error from reaching the parser, which would
    // throw.
    ASSERT_EQ(run.err, "");
    // One camera prints one JSON object, so the whole output parses as the row.
    const nlohmann::json row = nlohmann::json::parse(run.out);
    EXPECT_EQ(row["verdict"], camera.verdict);
    // The status follows the verdict, 0 for a pass and 1 for a fail. The conversion to a string
    // compares the characters; two char pointers would be compared by address.
    EXPECT_EQ(run.status, std::string(camera.verdict) == "pass" ? 0 : 1);
    expectFigures(row, camera.figures);
  }
}

// The rules a verdict holds to, each on a camera worked by hand: the figures,
// and the words that say why and how to mend it.
struct RuledCamera {
  const char* what;
  std::vector<std::string> args;
  const char* verdict;
  // Read by expectFigures, with the same use of NAN, 1 and 0 as in the worked cameras.
  std::vector<Expected> figures;
  // Compared whole, so both the wording and the rounding of the figures inside it are fixed.
  std::vector<std::pair<const char*, const char*>> texts;  // field, text; nullptr: null
};

const std::vector<RuledCamera> ruledCameras = {
    {"a face 67° down fails recognise's 30°: stand at 1.9 / tan 30° = 3.291 m, or mount at 1.6 + 0.806 "
     "tan 30° = 2.065 m",
     {"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4", "--height", "3.5", "--distance",
      "0.806", "--level", "recognise", "--standard", "2014"},
     "fail",
     {{"angle_down_deg", std::atan(1.9 / 0.806) * 180 / M_PI},
      {"angle_limit_deg", 30},
      {"within_max_angle", 0},
      {"density_reached", 1}},
     {{"judged", "face"},
      {"reason", "the target is seen more steeply than the largest angle"},
      {"fix", "seen 67.0 deg down, over 30 deg: stand at 3.30 m or more, or mount at 2.06 m or lower"}}},
    {"a face straight below, 2.4 m down, is 90° down: only a step away, 2.4 / tan 30° = 4.157 m, mends it; "
     "no mounting height does",
     {"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4", "--height", "4", "--distance", "0",
      "--level", "recognise", "--standard", "2014"},
     "fail",
     {{"angle_down_deg", 90}, {"target_in_view", 1}, {"density_reached", 1}, {"within_max_angle", 0}},
     {{"fix", "seen 90.0 deg down, over 30 deg: stand at 4.16 m or more"}}},
    {"tilted straight down at a face level with the lens: the face is in the plane of the lens, no density",
     {"--hfov", "90", "--vfov", "60", "--resolution", "1000x1000", "--height", "1.6", "--distance", "10",
      "--tilt", "90", "--ppm", "250"},
     "fail",
     {{"axial_distance_m", 0}, {"ppm", 0}, {"density_reached", 0}, {"target_in_view", 0}},
     {{"level_reached", nullptr},
      {"fix", "the face is out of view at 90.0 deg down tilt: a tilt of 0.0 deg down aims at it"}}},
    {"--max-angle in place of the level's own: the same face within 70°",
     {"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4", "--height", "3.5", "--distance",
      "0.806", "--level", "recognise", "--standard", "2014", "--max-angle", "70"},
     "pass",
     {{"angle_limit_deg", 70}, {"max_angle_deg", 70}},
     {{"fix", nullptr}}},
    {"detect judges the whole person: at level tilt, 50° high, the feet 2 m away are 38.7° down, out; "
     "halfway to the head (5.7° up) frames it",
     {"--hfov", "90", "--vfov", "50", "--resolution", "1000x1000", "--height", "1.6", "--distance", "2",
      "--tilt", "0", "--level", "detect", "--standard", "2014"},
     "fail",
     {{"target_in_view", 1}, {"person_in_view", 0}, {"angle_limit_deg", NAN}},
     {{"judged", "person"},
      {"fix",
       "the whole person is out of view at 0.0 deg down tilt: a tilt of 16.5 deg down "
       "frames it"}}},
    {"identify on the same camera judges the face, in view: 1000 px over 4 m is 250 px/m",
     {"--hfov", "90", "--vfov", "50", "--resolution", "1000x1000", "--height", "1.6", "--distance", "2",
      "--tilt", "0", "--level", "identify", "--standard", "2014"},
     "pass",
     {{"ppm", 250}, {"margin_percent", 0}, {"angle_limit_deg", 15}},
     {{"judged", "face"}, {"warnings", nullptr}}},
    {"a 104° lens without --vfov: the vertical angle is a distortion-free guess, warned",
     {"--hfov", "104", "--resolution", "1920x1080", "--height", "3", "--distance", "10", "--level", "detect",
      "--standard", "2014"},
     "pass",
     {{"angle_v_deg", 2 * std::atan(std::tan(52 * M_PI / 180) * 1080 / 1920) * 180 / M_PI}},
     {{"warnings",
       "the vertical angle 71.5 deg is worked out for a lens without distortion; a lens this wide "
       "sees less: give --vfov"}}},
    {"the same with the datasheet's 54.4° high: no warning",
     {"--hfov", "104", "--vfov", "54.4", "--resolution", "1920x1080", "--height", "3", "--distance", "10",
      "--level", "detect", "--standard", "2014"},
     "pass",
     {{"angle_v_deg", 54.4}},
     {{"warnings", nullptr}}},
    {"margin 10 %: 210 px/m asked needs 231 at 20 m, 11.55 mm; set at 11.6 mm, 232 px/m, +10.48 %",
     {"--format", "4.8x3.6", "--resolution", "1920x1440", "--lens", "2.8-12", "--height", "1.6", "--distance",
      "20", "--ppm", "210", "--margin", "10"},
     "pass",
     {{"focal_length_needed_mm", 11.55},
      {"focal_length_mm", 11.6},
      {"ppm", 232},
      {"margin_percent", (232.0 / 210 - 1) * 100},
      {"margin", 10}},
     {{"fix", nullptr}}},
    {"identify reached but not its 10 % margin: 8 mm at sqrt(10.5² + 2.4²) = 10.771 m gives 254.5 px/m, "
     "+1.8 %; 275 px/m needs 8.644 mm",
     {"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "8", "--height", "4", "--distance", "10.5",
      "--level", "identify", "--standard", "2014", "--lenses", "2.8,4,6,8,12", "--margin", "10"},
     "fail",
     {{"density_reached", 0}, {"lens_proposed_mm", 12}},
     {{"level_reached", "identify"},
      {"fix", "short of the 10 % design margin; needs 8.65 mm: a 12 mm lens passes"}}},
    {"margin 10 % on a fixed 8 mm: 275 px/m needs 9.821 mm, so 12 of the series",
     {"--format", "1/2.8", "--resolution", "1920x1080", "--lens", "8e-0", "--height", "4", "--distance", "12",
      "--level", "identify", "--standard", "2014", "--lenses", "2.8,4,6,8,12", "--margin", "10"},
     "fail",
     {{"lens_mm", 8}, {"lens_proposed_mm", 12}},
     {{"fix", "needs 9.83 mm: a 12 mm lens passes"}}},
};

// As in the test above, with the texts added. The rules differ by level: detect judges the whole
// person and has no angle limit, identify and recognise judge the face within 15° and 30°. So one
// camera, 2 m from its target at level tilt, fails detect because the feet are out of view and
// passes identify at exactly 250 px/m.
TEST(Plan, EachRuleOnAHandWorkedCamera) {
  for (const RuledCamera& camera : ruledCameras) {
    SCOPED_TRACE(camera.what);
    std::vector<std::string> args = {"plan", "--json"};
    args.insert(args.end(), camera.args.begin(), camera.args.end());
    const CalcRun run = runCalc(args);
    // Advice and warnings are part of the row, so nothing goes to standard error even when a
    // warning is given.
    ASSERT_EQ(run.err, "");
    const nlohmann::json row = nlohmann::json::parse(run.out);
    EXPECT_EQ(row["verdict"], camera.verdict);
    // A missing field ends this call early, but the texts below are still checked.
    expectFigures(row, camera.figures);
    for (const auto& [field, text] : camera.texts) {
      SCOPED_TRACE(field);
      // The key has to be there even when its text is null: the row says that there is no fix
      // rather than leaving the field out.
      ASSERT_TRUE(row.contains(field));
      // A null pointer cannot be read as a string, so it is handled apart from the comparison.
      if (text == nullptr) {
        EXPECT_TRUE(row[field].is_null()) << row[field];
      } else {
        EXPECT_EQ(row[field], text);
      }
    }
  }
}

// The density falls a hair short of 500 through floating point alone. A plain comparison would
// fail the camera, and the margin of about -1e-14 % would print with a minus sign.
TEST(Plan, APassAtTheLimitPrintsNoNegativeMargin) {
  // 500 px/m asked at 2.7 m on 1920 px over 4.8 mm needs 500 · 2.7 · 4.8 / 1920
  // = 3.375 mm: the density worked out from it is 499.99999999999994.
  const std::vector<std::string> args = {"plan",   "--format", "4.8x3.6",  "--resolution", "1920x1440",
                                         "--lens", "3.375",    "--height", "1.6",          "--distance",
                                         "2.7",    "--ppm",    "500"};
  const CalcRun text = runCalc(args);
  EXPECT_EQ(text.status, 0);
  const std::vector<std::string> out = lines(text.out);
  // The camera's line is the second one, so two lines are needed before it is read.
  ASSERT_GE(out.size(), 2u);
  // Finding the text at position 0 means the line starts with it: a camera given by options has no
  // name in front, unlike a row of a batch.
  EXPECT_EQ(out[1].rfind("PASS ", 0), 0u) << out[1];
  // The sign is part of the check, since a tiny negative margin would come out as -0.0.
  EXPECT_NE(out[1].find(" 500.0 px/m    +0.0 %"), std::string::npos) << out[1];
  std::vector<std::string> json = args;
  json.emplace_back("--json");
  const nlohmann::json row = nlohmann::json::parse(runCalc(json).out);
  EXPECT_EQ(row["verdict"], "pass");
  // JSON carries the margin unrounded, so the value itself must not be below zero, not just its
  // printed form.
  EXPECT_GE(row["margin_percent"].get<double>(), 0);
}

// The needed length works out at 250 · 12.2376 · 5.60299 / 1920 = 8.93 mm. The 8 of the series is
// shorter, so 12 is the first lens that passes.
TEST(Plan, AFailingLensGetsTheFocalLengthNeededAndTheSeriesLensThatPasses) {
  // 1/2.8 inch read as 16:9 from the resolution: 6.4286 mm across the
  // diagonal, 5.60299 mm wide. 8 mm at s = sqrt(12² + 2.4²) = 12.2376 m gives
  // 1920 · 8 / (s · 5.60299) = 224.01 px/m; identify needs 250 s 5.60299 / 1920 mm.
  const CalcRun json = runCalc({"plan", "--json", "--format", "1/2.8", "--resolution", "1920x1080", "--lens",
                                "8", "--height", "4", "--distance", "12", "--level", "identify", "--standard",
                                "2014", "--lenses", "2.8,4,6,8,12"});
  const nlohmann::json row = nlohmann::json::parse(json.out);
  EXPECT_EQ(row["lens_proposed_mm"], 12);
  // An optical format of 1/2.8 inch is taken as 18 / 2.8 mm across the diagonal; the width is the
  // 16 of a 16:9 triangle's share of it.
  const double width = 18 / 2.8 * 16 / std::hypot(16.0, 9.0);
  // The lens at 4 m is 2.4 m above a face at the default 1.6 m.
  const double slant = std::hypot(12.0, 2.4);
  EXPECT_NEAR(row["ppm"].get<double>(), 1920 * 8 / (slant * width), 1e-9);
  EXPECT_NEAR(row["focal_length_needed_mm"].get<double>(), 250 * slant * width / 1920, 1e-9);
  // 224 px/m is short of identify's 250 but over the 125 of recognise, so the level below is the
  // one reached.
  EXPECT_EQ(row["level_reached"], "recognise");
}

// Every row ends differently: gate-1 passes, gate-2 lacks density, the yard is seen too steeply
// and has a name unfit for a file, and dock-3 has a height that is not a number. The text test and
// the views test both count on these rows, so a change here touches both.
const std::string site =
    "id,location,format,resolution,lens,height,distance,level\n"
    "gate-1,Main gate,1/2.8,1920x1080,12,4,12,identify\n"
    "gate-2,Side gate,1/2.8,1920x1080,8,4,12,identify\n"
    "../yard,Yard,1/2.8,1920x1080,4,6,6,recognise\n"
    "dock-3,Dock,1/2.8,1920x1080,6,6.5x,18,detect\n";

TEST(Plan, TextIsOneLineACameraThenTheSummary) {
  const CalcRun run = runCalc({"plan", "--batch", "-", "--standard", "2014"}, site);
  // A row in error counts as a camera that fails, so the status is 1 and not the 2 of a batch that
  // cannot be read.
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> out = lines(run.out);
  // One line ahead of the cameras, four for the cameras and the summary make six.
  ASSERT_GE(out.size(), 6u);
  // Blind zones rounded up: 4 / tan(11.31° + 7.47°) and 4 / tan(11.31° + 11.14°).
  // Faces 11.31° down, within identify's 15°; the yard's 36.3° is over
  // recognise's 30°: 4.4 / tan 30° = 7.621 m away, or 1.6 + 6 tan 30° = 5.06 m up.
  EXPECT_EQ(
      out[1],
      "gate-1:         PASS identify     asked, identify     reached   336.0 px/m   +34.4 %  11.3 deg down "
      "(max 15)  face in view       slant  12.24 m  blind zone  11.76 m");
  // 224.01 / 250 is 10.4 % short. The lens needed, 8.928 mm, is shown rounded up; no series of
  // lenses was given, so none is proposed.
  EXPECT_EQ(
      out[2],
      "gate-2:         FAIL identify     asked, recognise    reached   224.0 px/m   -10.4 %  11.3 deg down "
      "(max 15)  face in view       slant  12.24 m  blind zone   9.68 m; needs 8.93 mm");
  // Density is 47.3 % over the 125 asked and the camera still fails, on its angle alone. The fix
  // rounds 7.621 m up and 5.064 m down, so that both positions pass.
  EXPECT_EQ(
      out[3],
      "../yard:        FAIL recognise    asked, recognise    reached   184.2 px/m   +47.3 %  36.3 deg down "
      "(max 30)  face in view       slant   7.44 m  blind zone   3.79 m; seen 36.3 deg down, over 30 deg: "
      "stand at 7.63 m or more, or mount at 5.06 m or lower");
  // The bad row keeps its place in the output and names the column and the text it could not read.
  EXPECT_EQ(out[4], "dock-3:         height: not a number: \"6.5x\"");
  // The three failures include the one in error, and the names follow the order of the batch.
  EXPECT_EQ(out[5], "1 of 4 cameras meets its level; 3 fail (1 in error): gate-2, ../yard, dock-3");

  // A name longer than its column has a line of its own; its figures stay in their columns.
  const CalcRun longer = runCalc({"plan", "--batch", "-", "--standard", "2014"},
                                 "id,format,resolution,lens,height,distance,level\n"
                                 "north-car-park-entrance,1/2.8,1920x1080,12,4,12,identify\n");
  const std::vector<std::string> named = lines(longer.out);
  ASSERT_GE(named.size(), 3u);
  EXPECT_EQ(named[1], "north-car-park-entrance:");
  // The name column is 16 characters wide. The long-named camera has gate-1's figures, so its
  // second line must equal gate-1's with the name replaced by spaces.
  EXPECT_EQ(named[2], std::string(16, ' ') + out[1].substr(16));
}

// 1000 pixels over 20 ft are 50 px/ft, and divided by 0.3048 that is 164.0 px/m, 31.2 % over
// recognise's 125. The levels are judged per metre even when lengths are in feet. The square
// picture makes the vertical angle 90° as well, so the blind zone equals the height, and without
// --vfov the warning follows.
TEST(Plan, FeetGivePxPerFootBesidePxPerMetre) {
  // The face at its default 5.25 ft, level with the lens: 20 ft wide at 10 ft.
  const CalcRun run =
      runCalc({"plan", "--batch", "-", "--units", "feet", "--standard", "2014"},
              "id,hfov,resolution,height,distance,level\nf-1,90,1000x1000,5.25,10,recognise\n");
  const std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(
      out[1],
      "f-1:            PASS recognise    asked, recognise    reached   164.0 px/m (  50.0 px/ft)   +31.2 %   "
      "0.0 deg down (max 30)  face in view       slant  10.00 ft  blind zone   5.25 ft; warning: the "
      "vertical angle 90.0 deg is worked out for a lens without distortion; a lens this wide sees less: "
      "give --vfov");
}

// The near camera sees 4 ft across at 2 ft, so 250 px/ft; the far one 20 ft at 10 ft, so 50. The
// feet of the person nearby are 69° down, far below a view that ends at 25°.
TEST(Plan, ColumnsStayAlignedWhateverTheWordsAndFigures) {
  // A whole person out of view, the longest words of their column, and
  // densities of two widths in px/ft.
  const CalcRun run = runCalc({"plan", "--batch", "-", "--units", "feet", "--standard", "2014"},
                              "id,hfov,vfov,resolution,height,distance,tilt,level\n"
                              "near,90,50,1000x1000,5.25,2,0,detect\n"
                              "far,90,50,1000x1000,5.25,10,,recognise\n");
  const std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_NE(out[1].find("820.2 px/m ( 250.0 px/ft)"), std::string::npos) << out[1];
  // The single space before slant shows that these words fill their column to its full width.
  EXPECT_NE(out[1].find("person out of view slant"), std::string::npos) << out[1];
  for (const char* column : {" px/ft)", " slant ", " blind zone "}) {
    SCOPED_TRACE(column);
    // Equal positions mean aligned columns. On a mismatch both lines are printed under each other
    // to show the shift.
    EXPECT_EQ(out[1].find(column), out[2].find(column)) << out[1] << "\n" << out[2];
  }
}

// Both cameras give 50 px/m, against 50 and 40 asked, so a density equal to the one asked passes.
TEST(Plan, ExitStatusZeroOnlyWhenEveryCameraPasses) {
  EXPECT_EQ(
      runCalc({"plan", "--batch", "-", "--standard", "2014"},
              "id,hfov,resolution,height,distance,ppm\na,90,1000x1000,1.6,10,50\nb,90,1000x1000,1.6,10,40\n")
          .status,
      0);
  // A missing column is a fault of the whole batch rather than of one camera, so it gives status 2
  // and a message, unlike a bad cell, which fails its row.
  const CalcRun usage =
      runCalc({"plan", "--batch", "-"}, "id,hfov,resolution,distance,ppm\na,90,1000x1000,10,50\n");
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("no column height"), std::string::npos) << usage.err;
}

TEST(Plan, SummaryListsTwentyFailingCamerasAndCountsTheRest) {
  std::string batch = "id,hfov,resolution,height,distance,ppm\n";
  // At 50 px/m against 60 asked, all 25 cameras fail.
  for (int i = 1; i <= 25; ++i) batch += "cam-" + std::to_string(i) + ",90,1000x1000,1.6,10,60\n";
  const CalcRun run = runCalc({"plan", "--batch", "-"}, batch);
  const std::vector<std::string> out = lines(run.out);
  // The summary is the last line with text; the split may leave an empty string after the final
  // newline.
  const std::string& summary = out.back().empty() ? out[out.size() - 2] : out.back();
  EXPECT_EQ(summary.rfind("0 of 25 cameras meet their level; 25 fail: cam-1, cam-2, ", 0), 0u) << summary;
  EXPECT_NE(summary.find("cam-20 and 5 more"), std::string::npos) << summary;
  // The list must stop at twenty names; 25 less 20 leaves the 5 in the count above.
  EXPECT_EQ(summary.find("cam-21"), std::string::npos) << summary;
}

TEST(Plan, ViewsAreNamedByTheCameraAndStayInTheirDirectory) {
  // The process number keeps test processes that run side by side out of each other's files.
  const fs::path dir = fs::path(testing::TempDir()) / ("plan-views-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process number may have left, since leftover files
  // would upset the list of names.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Not created here, so the command must make it, while its parent is made above to hold the
  // report.
  const fs::path views = dir / "views";
  const CalcRun run = runCalc({"plan", "--batch", "-", "--standard", "2014", "--svg-dir", views.string(),
                               "--html", (dir / "site.html").string()},
                              site);
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(views))
    names.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // A camera that fails still gets its side and top views; dock-3, in error, gets none. The slash
  // in ../yard becomes an underscore, as does the leading dot.
  EXPECT_EQ(names, (std::vector<std::string>{"_._yard-side.svg", "_._yard-top.svg", "gate-1-side.svg",
                                             "gate-1-top.svg", "gate-2-side.svg", "gate-2-top.svg"}));
  // This is where the yard's view would land if its name were joined to the directory as given.
  EXPECT_FALSE(fs::exists(dir / "yard-side.svg"));
  ASSERT_TRUE(fs::exists(dir / "site.html"));

  // Without a column of names a camera is line-N: in its text, its summary and its files alike.
  const fs::path unnamed = dir / "unnamed";
  // The variable hides the imported function of the same name, which is why the call below is
  // qualified.
  const CalcRun lines = runCalc({"plan", "--batch", "-", "--svg-dir", unnamed.string()},
                                "hfov,resolution,height,distance,ppm\n90,1000x1000,1.6,10,60\n");
  EXPECT_EQ(cli_test::lines(lines.out).at(1).rfind("line-2:", 0), 0u) << lines.out;
  EXPECT_NE(lines.out.find("; 1 fails: line-2\n"), std::string::npos) << lines.out;
  EXPECT_TRUE(fs::exists(unnamed / "line-2-side.svg"));
  EXPECT_TRUE(fs::exists(unnamed / "line-2-top.svg"));
  fs::remove_all(dir);
}

// The same batch runs with one job and with four. Rows may finish in another order with four, but
// must be written in the order of the batch.
TEST(Plan, ManyCoresGiveTheBytesOfOne) {
  // Enough rows for a few chunks, bad ones among them: the rows, the summary
  // and the report (its pictures in it) come out as one thread writes them.
  std::string batch = "id,format,resolution,lens,height,distance,level\n";
  // The remainders vary lens, height and distance so that neighbouring rows differ and a swapped
  // row shows. Heights become x at multiples of 97, which makes 15 rows in error; row 97 has an 11
  // mm lens, no readable height and a distance of 22.
  for (int i = 1; i <= 1500; ++i) {
    batch += "cam-" + std::to_string(i) + ",1/2.8,1920x1080," + std::to_string(4 + i % 9) + "," +
             (i % 97 == 0 ? "x" : std::to_string(3 + i % 4)) + "," + std::to_string(5 + i % 20) +
             ",identify\n";
  }
  const fs::path dir = fs::path(testing::TempDir()) / ("plan-jobs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<std::string> outputs;
  for (const char* jobs : {"1", "4"}) {
    // Separate directories keep the second report from overwriting the first.
    const fs::path into = dir / jobs;
    fs::create_directories(into);
    const CalcRun run = runCalc({"plan", "--batch", "-", "--standard", "2014", "--jobs", jobs, "--html",
                                 (into / "site.html").string()},
                                batch);
    EXPECT_EQ(run.status, 1);
    // The report's path differs between the runs, so the outputs match only if neither stream
    // mentions it.
    outputs.push_back(run.out + run.err);
  }
  // Stops here on a difference, as the reports are worth comparing once the text agrees.
  ASSERT_EQ(outputs[0], outputs[1]);
  const auto read = [](const fs::path& path) {
    std::ifstream in(path);
    // The empty braces are the end-of-stream iterator, so the whole file is read, line ends
    // included.
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(dir / "1" / "site.html"), read(dir / "4" / "site.html"));
  fs::remove_all(dir);
}

}  // namespace
