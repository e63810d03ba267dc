// teleopt-calc plan's report: the summary line's wording, the heading and
// the basis the report states, the summary table's columns, the texts of a
// camera's page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calc_run.hpp"

using cli_test::lines;
using cli_test::runCalc;
namespace fs = std::filesystem;

namespace {

struct SummaryCase {
  const char* rows;  // after the header id,hfov,resolution,height,distance,ppm
  const char* summary;
};

// 50 px/m at 10 m for a camera 90° wide with 1000 pixels: 50 passes, 60 fails.
const SummaryCase summaryCases[] = {
    {"a,90,1000x1000,1.6,10,60\n", "0 of 1 camera meets its level; 1 fails: a"},
    {"a,90,1000x1000,1.6,10,50\n", "1 of 1 camera meets its level"},
    {"a,90,1000x1000,1.6,10,50\nb,90,1000x1000,1.6,10,60\n", "1 of 2 cameras meets its level; 1 fails: b"},
    {"a,90,1000x1000,1.6,10,60\nb,90,1000x1000,1.6,10,60\n", "0 of 2 cameras meet their level; 2 fail: a, b"},
    {"a,90,1000x1000,1.6,10,50\nb,90,1000x1000,1.6,10,50\n", "2 of 2 cameras meet their level"},
};

TEST(PlanReport, SummaryLineAgreesWithItsCounts) {
  for (const SummaryCase& c : summaryCases) {
    const auto run =
        runCalc({"plan", "--batch", "-"}, std::string("id,hfov,resolution,height,distance,ppm\n") + c.rows);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_FALSE(out.empty()) << c.rows;
    EXPECT_EQ(out.back().empty() ? out[out.size() - 2] : out.back(), c.summary) << c.rows;
  }
}

class PlanReportFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("plan-report-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string report(std::vector<std::string> args, const std::string& batch) {
    const fs::path html = dir_ / "site.html";
    args.insert(args.begin(), {"plan", "--batch", "-", "--html", html.string()});
    const auto run = runCalc(args, batch);
    EXPECT_LE(run.status, 1) << run.err;
    std::ifstream file(html);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

const std::string site =
    "id,location,zone,format,resolution,lens,height,distance,level,tilt\n"
    "gate-1,Main gate,North,1/2.8,1920x1080,12,4,12,identify,\n"
    "dock-3,Dock 3,South,1/2.7,2688x1520,6,5,8,recognise,5\n";

TEST_F(PlanReportFile, HeadingStatesTheBasisAsAsked) {
  const std::string html = report({"--standard", "2015", "--title", "North depot CCTV", "--site-name",
                                   "North depot, Leeds", "--designer", "A. Smith", "--revision", "B"},
                                  site);
  for (const char* part : {"<h1>North depot CCTV</h1>", "<dt>Site</dt><dd>North depot, Leeds</dd>",
                           "<dt>Designer</dt><dd>A. Smith</dd>", "<dt>Revision</dt><dd>B</dd>",
                           "<dt>Standard</dt><dd>EN 62676-4:2015</dd>", "<dt>Date</dt><dd>2",
                           "Basis of the verdicts", "<dt>Target</dt>", "1.60 m above the ground",
                           "<dt>Lens model</dt>", "<dt>Not checked</dt><dd>light and IR range, compression",
                           // Each level asked with its rules, as the cameras were judged.
                           "<dd>identify: the face, recognise: the face</dd>",
                           "at most: identify 15.0\u00b0, recognise 30.0\u00b0</dd>"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  EXPECT_EQ(html.find("<dt>Design margin</dt>"), std::string::npos);
  const std::string margin = report({"--standard", "2014", "--margin", "10"}, site);
  EXPECT_NE(margin.find("<dt>Design margin</dt><dd>a camera passes with at least 10 % more density"),
            std::string::npos);
  // Without a title, the batch names the plan; 2014 is the IEC edition.
  const std::string plain = report({"--standard", "2014"}, site);
  EXPECT_NE(plain.find("<h1>Camera plan: standard input</h1>"), std::string::npos);
  EXPECT_NE(plain.find("<dd>IEC 62676-4:2014</dd>"), std::string::npos);
  EXPECT_EQ(plain.find("<dt>Designer</dt>"), std::string::npos);
}

TEST_F(PlanReportFile, SummaryTableShowsTheLocationAndTheColumnsAsked) {
  const std::string html = report({"--standard", "2014", "--show", "zone"}, site);
  EXPECT_NE(html.find("<th>Camera</th><th>location</th><th>zone</th><th>Lens</th><th>Tilt</th>"),
            std::string::npos);
  // dock-3 fails first: tilted 5° down it loses the face 23.0° below; the fix, last, aims it.
  EXPECT_NE(html.find("<td>Dock 3</td><td>South</td><td class=\"lens\">6 mm</td><td "
                      "class=\"figure\">5.0\u00b0 down</td>"),
            std::string::npos);
  EXPECT_NE(html.find("a tilt of 23.0 deg down aims at it</td></tr>"), std::string::npos);
  const std::string without = report({"--standard", "2014"}, site);
  EXPECT_EQ(without.find("<th>zone</th>"), std::string::npos);
}

TEST_F(PlanReportFile, CameraPageSaysEachThingOnce) {
  const std::string html = report({"--standard", "2014"}, site);
  // Aimed at the target, its direction is the tilt: said once.
  EXPECT_NE(html.find("<td>11.3\u00b0 down, aimed at the target</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>5.0\u00b0 down; the target 23.0\u00b0 down</td>"), std::string::npos);
  // A stream of no common aspect is named by its size, not as a ratio to one.
  EXPECT_NE(html.find("read in the aspect of the 2688x1520 stream"), std::string::npos);
  EXPECT_EQ(html.find(":1,"), std::string::npos);
}

}  // namespace
