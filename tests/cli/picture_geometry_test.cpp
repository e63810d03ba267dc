// The pictures of fov, dori and density measured in the SVG's own
// coordinates against the numbers the same case prints: the far edge and
// every band edge straight across the axis, as wide as the field there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc_run.hpp"
#include "support/temporary_directory.hpp"

using cli_test::runCalc;

namespace {

// A triangle from the camera: its far edge's height and its two ends.
struct Edge {
  double y;
  double left;
  double right;
  std::string fill;
};

// Coordinates stay in SVG pixels here; widthOf and depthOf turn them into metres or feet.
struct Measured {
  std::vector<Edge> edges;  // in the order drawn
  // Each matched triangle overwrites it, so depths hold for every edge as long as the triangles
  // share one apex.
  double apexY = 0;
  // Stays 0 when the bar or its label is not matched, and would then be a divisor of zero in
  // widthOf and depthOf.
  double pixelsPerUnit = 0;  // from the scale bar
};

Measured measure(const std::string& svg) {
  Measured m;
  // Groups 1 and 2 are the apex, 3 and 4 the left end, 5 and 6 the right end, 7 the fill. A path
  // with more points or another order of attributes does not match and is left out of the edges.
  static const std::regex path(R"re(<path d="M(\S+) (\S+) L(\S+) (\S+) L(\S+) (\S+) Z" fill="([^"]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
    const std::smatch& p = *it;
    m.apexY = std::stod(p[2]);
    // Compares the printed text of the two heights, not their values, so 120.5 and 120.50 would
    // count as different.
    EXPECT_EQ(p[4], p[6]) << "a far edge that is not straight across: " << p[0];
    m.edges.push_back({std::stod(p[4]), std::stod(p[3]), std::stod(p[5]), p[7]});
  }
  // The bar is recognised by its height of 574 alone; moving it in the picture means changing this
  // pattern too.
  static const std::regex bar(R"re(<line x1="(\S+)" y1="574" x2="(\S+)" y2="574"/>)re");
  // The label is the text that follows a closed group. Its unit is not kept: the scale is per
  // metre or per foot, whichever the picture uses.
  static const std::regex barText(R"re(</g>\n<text [^>]*>(\S+) (m|ft)</text>)re");
  std::smatch b;
  std::smatch t;
  // A bar from 100 to 200 labelled 5 m gives 100 / 5 = 20 pixels a metre.
  if (std::regex_search(svg, b, bar) && std::regex_search(svg, t, barText))
    m.pixelsPerUnit = (std::stod(b[2]) - std::stod(b[1])) / std::stod(t[1]);
  return m;
}

double widthOf(const Edge& e, const Measured& m) { return (e.right - e.left) / m.pixelsPerUnit; }
// SVG heights grow downwards, so the apex has the larger y: an apex at 500 and an edge at 100 with
// 20 pixels a unit are 20 units apart.
double depthOf(const Edge& e, const Measured& m) { return (m.apexY - e.y) / m.pixelsPerUnit; }

TEST(PictureGeometry, TheFovFarEdgeIsAsWideAsTheFieldItsTitleGives) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"fov", "--format", "1/2.8", "--distance", "25", "--lens", "4"},
           {"fov", "--format", "1/3", "--distance", "80", "--lens", "2.8", "--units", "feet"},
           {"fov", "--format", "2/3", "--distance", "300", "--lens", "50"}}) {
    SCOPED_TRACE(args[2] + " " + args[4]);
    // The same arguments run twice, once for the numbers and once for the picture, so both
    // describe one camera.
    std::vector<std::string> json = args;
    json.push_back("--json");
    const nlohmann::json numbers = nlohmann::json::parse(runCalc(json).out);
    std::vector<std::string> drawn = args;
    drawn.insert(drawn.end(), {"--svg", "-"});
    const std::string svg = runCalc(drawn).out;
    const Measured m = measure(svg);
    ASSERT_FALSE(m.edges.empty());
    ASSERT_GT(m.pixelsPerUnit, 0);
    // A run in feet has no key in metres, so the inner lookup supplies the width in feet. With
    // neither key the width is 0 and the comparison below fails.
    const double width = numbers.value("field_width_m", numbers.value("field_width_ft", 0.0));
    const double distance = numbers.value("distance_m", numbers.value("distance_ft", 0.0));
    // Coordinates are written to 0.01 px.
    const double tolerance = 0.03 / m.pixelsPerUnit;
    // The whole field is drawn before anything else, so the first triangle is the one to measure.
    EXPECT_NEAR(widthOf(m.edges.front(), m), width, tolerance);
    EXPECT_NEAR(depthOf(m.edges.front(), m), distance, tolerance);
    // The title's width is the one drawn.
    static const std::regex title(R"re(font-weight="bold">.*, (\S+) x \S+ (m|ft) at )re");
    std::smatch t;
    ASSERT_TRUE(std::regex_search(svg, t, title)) << svg;
    // The title gives two decimals, so it may differ from the full figure by half of the last one.
    EXPECT_NEAR(std::stod(t[1]), width, 0.005);
  }
}

TEST(PictureGeometry, EachDoriBandEndsStraightAcrossAtItsLevelsDistance) {
  const std::vector<std::string> args = {"dori",      "--format", "1/2.8", "--resolution",
                                         "1920x1080", "--lens",   "4"};
  std::vector<std::string> json = args;
  json.push_back("--json");
  const nlohmann::json numbers = nlohmann::json::parse(runCalc(json).out);
  std::vector<std::string> drawn = args;
  drawn.insert(drawn.end(), {"--svg", "-"});
  const std::string svg = runCalc(drawn).out;
  const Measured m = measure(svg);
  // The field, then a band for each of the seven levels, farthest first.
  ASSERT_EQ(m.edges.size(), 9u);
  // Each name serves twice, as the stem of a JSON key and as the start of a label in the picture.
  // The order must be that of drawing, since bands are matched by index.
  const std::vector<std::string> levels = {"overview",     "outline",  "discern",   "perceive",
                                           "characterise", "validate", "scrutinise"};
  // Half the angle in radians: degrees times pi / 180, halved, is pi / 360.
  const double tanHalf = std::tan(numbers.at("angle_h_deg").get<double>() * std::numbers::pi / 360);
  const double tolerance = 0.03 / m.pixelsPerUnit;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    const double distance = numbers.at(levels[i] + "_m");
    // Index 0 is the field, so the band of level i is one further on.
    const Edge& band = m.edges[i + 1];
    EXPECT_NEAR(depthOf(band, m), distance, tolerance);
    // At distance d a field of angle h is 2 d tan(h / 2) wide; for 90° that is twice the distance.
    EXPECT_NEAR(widthOf(band, m), 2 * distance * tanHalf, 2 * tolerance);
    // The bracket and the space pin the name to the start of a text element, as a whole word.
    EXPECT_NE(svg.find(">" + levels[i] + " "), std::string::npos);
  }
  EXPECT_NE(svg.find(", 1500 px/m</text>"), std::string::npos);
  EXPECT_NE(svg.find(", 20 px/m</text>"), std::string::npos);
}

TEST(PictureGeometry, DensityMarksTheTargetDistanceAcrossTheField) {
  const std::string svg = runCalc({"density", "--format", "1/2.8", "--resolution", "1920x1080", "--lens", "4",
                                   "--distance", "12", "--svg", "-"})
                              .out;
  const Measured m = measure(svg);
  ASSERT_GT(m.pixelsPerUnit, 0);
  // The mark is told from other lines by its stroke colour; the search takes the first line drawn
  // with it.
  static const std::regex mark(R"re(<line x1="(\S+)" y1="(\S+)" x2="(\S+)" y2="(\S+)" stroke="#1f1f1f")re");
  std::smatch t;
  ASSERT_TRUE(std::regex_search(svg, t, mark)) << svg;
  EXPECT_EQ(t[2], t[4]);
  EXPECT_NEAR((m.apexY - std::stod(t[2])) / m.pixelsPerUnit, 12, 0.03 / m.pixelsPerUnit);
  // The density the command prints, beside the mark.
  const nlohmann::json numbers =
      nlohmann::json::parse(runCalc({"density", "--format", "1/2.8", "--resolution", "1920x1080", "--lens",
                                     "4", "--distance", "12", "--json"})
                                .out);
  const double ppm = numbers.at("ppm");
  // The label cuts the density down to one decimal instead of rounding it: 114.27 becomes 1142
  // tenths, then 114.2, printed as 114.200000 and cut one digit after the point.
  const std::string shown = std::to_string(std::floor(ppm * 10) / 10);
  EXPECT_NE(svg.find(">12 m: " + shown.substr(0, shown.find('.') + 2) + " px/m, discern"), std::string::npos)
      << svg;
}

// One picture a good row, named by its first passed-through cell made safe
// for a file name, else by its line; a name used before gets the line too.
TEST(PictureGeometry, SvgDirWritesOnePictureARowUnderASafeName) {
  const testing_support::TemporaryDirectory temporary("svg-dir");
  // The directory is not made here, so the command has to create it.
  const std::filesystem::path dir = temporary / "pictures";
  // The first name loses its leading dot, its slash and its space to underscores, and its second
  // dot stays: ../gate 1 gives _._gate_1. The third row has no camera and takes its line; the
  // fourth repeats the first name.
  const auto run =
      runCalc({"dori", "--batch", "-", "--batch-format", "jsonl", "--svg-dir", dir.string(), "--csv"},
              "{\"camera\":\"../gate 1\",\"format\":\"1/3\",\"resolution\":\"1280x960\",\"lens\":4}\n"
              "{\"camera\":\".profile\",\"format\":\"1/3\",\"resolution\":\"1280x960\",\"lens\":8}\n"
              "{\"format\":\"1/3\",\"resolution\":\"1280x960\",\"lens\":12}\n"
              "{\"camera\":\"../gate 1\",\"format\":\"1/3\",\"resolution\":\"1280x960\",\"lens\":16}\n"
              "{\"camera\":\"bad\",\"format\":\"1/3\",\"resolution\":\"1280x960\",\"lens\":0}\n");
  // The lens of 0 in the last row fails that row and sets the status, while the four good rows are
  // still drawn.
  EXPECT_EQ(run.status, 1) << run.err;
  std::set<std::string> names;
  // Directory order is unspecified; the set makes the comparison independent of it.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  EXPECT_EQ(names,
            (std::set<std::string>{"_._gate_1.svg", "_profile.svg", "line-3.svg", "_._gate_1-line-4.svg"}));
  // Each is its own row's picture.
  std::ifstream file(dir / "_._gate_1-line-4.svg");
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fourth row has a 16 mm lens and the first, of the same name, 4 mm, so this tells the two
  // pictures apart.
  EXPECT_NE(svg.find("16 mm lens"), std::string::npos);
}

}  // namespace
