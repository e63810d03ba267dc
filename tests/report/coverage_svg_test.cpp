#include "report/coverage_svg.hpp"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/installed_tools.hpp"
#include "support/source_paths.hpp"
#include "support/temporary_directory.hpp"

using report::CoveragePicture;
using report::writeCoverageSvg;
namespace fs = std::filesystem;

namespace {

// The layout the header promises: the camera at (300, 544), the fan scaled to
// just fit a 560 x 480 box above it.
constexpr double apexX = 300;
constexpr double apexY = 544;
constexpr double boxWidth = 560;
constexpr double boxHeight = 480;

const std::string background = "#ffffff";
const std::string fanFill = "#dfe8f1";
const std::string camera = "#1f1f1f";
const std::string ink = "#222222";
const std::array<std::string, 3> bandColour = {"#4e79a7", "#f28e2b", "#e15759"};

struct Point {
  int x;
  int y;
};

// Where a point at a distance along the axis, a fraction of the field's
// half-width across it (positive to the right), lies on the canvas: the field
// is 2 d tan(angle / 2) wide at every distance d.
struct Geometry {
  double pixelsPerUnit;
  double tanHalf;

  explicit Geometry(const report::CoveragePicture& picture)
      : tanHalf(std::tan(picture.horizontalAngleDeg * std::numbers::pi / 360)) {
    pixelsPerUnit = std::min(boxHeight, boxWidth / (2 * tanHalf)) / picture.range;
  }
  Point at(double distance, double across) const {
    const double depth = distance * pixelsPerUnit;
    return {static_cast<int>(std::floor(apexX + across * depth * tanHalf)),
            static_cast<int>(std::floor(apexY - depth))};
  }
};

std::string svgText(const report::CoveragePicture& picture) {
  std::ostringstream out;
  report::writeCoverageSvg(out, picture);
  return out.str();
}

bool succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::optional<std::string> output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
  if (pclose(pipe) != 0) return std::nullopt;
  return text;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path colourScript() { return testing_support::sourceDirectory() / "tests/cli/png_colour.py"; }

// Debian's python3-pil serves the system interpreter, which a python3
// earlier on PATH (pyenv, a virtual environment) may not be.
std::optional<std::string> pythonWithPil() {
  for (const std::string python : {"python3", "/usr/bin/python3"}) {
    if (succeeds(python + " -c 'import PIL'")) return python;
  }
  return std::nullopt;
}

// Writes the picture to a fresh directory, checks it with xmllint and
// renders it with rsvg-convert.
class CoveragePictureTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& missing : {testing_support::missingXmllint(),
                                       testing_support::missingProgram("rsvg-convert", "librsvg2-bin")}) {
      if (!missing.empty()) GTEST_SKIP() << missing;
    }
    python_ = pythonWithPil();
    if (!python_) GTEST_SKIP() << "python3 with PIL is missing (Debian python3-pil)";
  }

  // Renders the picture, and gives the PNG's size followed by the colour of
  // each point; fails the test if the file is not well-formed or not drawn.
  std::vector<std::string> render(const report::CoveragePicture& picture, const std::vector<Point>& points) {
    const fs::path svg = directory_ / "coverage.svg";
    const fs::path png = directory_ / "coverage.png";
    {
      std::ofstream file(svg);
      report::writeCoverageSvg(file, picture);
    }
    EXPECT_TRUE(succeeds("xmllint --noout " + quoted(svg))) << "not well-formed:\n" << svgText(picture);
    EXPECT_TRUE(succeeds("rsvg-convert -o " + quoted(png) + ' ' + quoted(svg))) << "not drawn";
    std::string command = *python_ + ' ' + quoted(colourScript()) + ' ' + quoted(png);
    for (const Point& point : points)
      command += ' ' + std::to_string(point.x) + ' ' + std::to_string(point.y);
    std::vector<std::string> lines;
    std::istringstream text(output(command).value_or(""));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  std::optional<std::string> python_;
  const testing_support::TemporaryDirectory directory_{"coverage-svg"};
};

// Three bands, the farthest reaching past the range: each ring shows only
// its own band, nothing is drawn beyond the range or outside the angle.
TEST_F(CoveragePictureTest, EachBandFillsItsOwnRingOfTheFan) {
  const report::CoveragePicture picture{
      "1/2, 1920 x 1080, 4 mm, 2025", 60, 50, "m", {{"far", 80}, {"middle", 30}, {"near", 10}}};
  const Geometry geometry(picture);
  const int barPx = static_cast<int>(10 * geometry.pixelsPerUnit);
  struct Sample {
    const char* where;
    Point point;
    std::string colour;
  };
  // Samples lie left of the middle: the label leaders run on the right.
  const std::vector<Sample> samples = {
      {"far band, clipped to the range", geometry.at(49, -0.95), bandColour[0]},
      {"far band only", geometry.at(35, -0.3), bandColour[0]},
      {"middle band, just short of its edge", geometry.at(29.5, -0.5), bandColour[1]},
      {"near band, close to the edge", geometry.at(5, -0.9), bandColour[2]},
      {"in front of the camera", geometry.at(1.5, 0), bandColour[2]},
      {"the camera", geometry.at(0, 0), camera},
      {"outside the angle", geometry.at(30, -1.2), background},
      {"beyond the range", geometry.at(51.5, 0.6), background},
      // A 10 m bar from x = 20, then a gap before its label.
      {"scale bar middle", {20 + barPx / 2, 574}, ink},
      {"scale bar end", {20 + barPx - 2, 574}, ink},
      {"after the scale bar", {20 + barPx + 4, 574}, background},
  };
  std::vector<Point> points;
  for (const Sample& sample : samples) points.push_back(sample.point);
  const std::vector<std::string> colours = render(picture, points);
  ASSERT_EQ(colours.size(), samples.size() + 1);
  EXPECT_EQ(colours[0], "800x600");
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(colours[i + 1], samples[i].colour)
        << samples[i].where << " at " << samples[i].point.x << ", " << samples[i].point.y;
  }

  const std::string svg = svgText(picture);
  for (const char* label :
       {">far 80 m<", ">middle 30 m<", ">near 10 m<", ">10 m<", ">1/2, 1920 x 1080, 4 mm, 2025<"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
}

// The widest lenses still fit: the fan is scaled down to the box's width,
// and the scale bar follows the scale (200 ft here, a round length).
TEST_F(CoveragePictureTest, AWideFanFitsTheCanvas) {
  const report::CoveragePicture picture{"fov", 170, 50, "ft", {}};
  const Geometry geometry(picture);
  const int barEnd = 20 + static_cast<int>(200 * geometry.pixelsPerUnit);
  const std::vector<std::string> colours = render(picture, {geometry.at(45, -0.8),
                                                            geometry.at(45, 0.8),
                                                            geometry.at(25, 0),
                                                            geometry.at(25, -1.2),
                                                            geometry.at(70, 0),
                                                            {barEnd - 2, 574},
                                                            {barEnd + 4, 574}});
  EXPECT_EQ(colours, (std::vector<std::string>{"800x600", fanFill, fanFill, fanFill, background, background,
                                               ink, background}));
}

// Inputs a caller should not send still give a file that parses and draws,
// with no infinity or NaN written into it.
TEST_F(CoveragePictureTest, DegenerateInputsStillGiveAValidPicture) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const std::vector<report::CoveragePicture> cases = {
      {"no bands", 60, 10, "m", {}},
      {"a tiny angle", 0.001, 10, "m", {{"level", 5}}},
      {"no angle", 0, 10, "m", {{"level", 5}}},
      {"a band at the camera", 60, 10, "m", {{"level", 0}, {"other", 4}}},
      {"no range, bands at zero", 60, 0, "m", {{"level", 0}}},
      {"no range, no bands", 60, 0, "m", {}},
      {"past a half turn", 250, 10, "m", {{"level", 5}}},
      {"not numbers", nan, infinity, "m", {{"level", nan}, {"other", infinity}, {"last", -3}}},
      {"a huge range", 60, 1e300, "m", {{"level", 1e299}}},
      {"a tiny range", 60, 1e-300, "m", {{"level", 1e-301}}},
      {R"(Tom & Jerry <"1/2"> 'quoted')", 60, 10, "ft & <in>", {{"a<b & \"c\"", 5}}},
      {std::string("control \x01\x1f characters"), 60, 10, "m", {{"bell\a", 5}}},
  };
  for (const report::CoveragePicture& picture : cases) {
    SCOPED_TRACE(picture.title);
    const std::vector<std::string> colours = render(picture, {{0, 599}});
    EXPECT_EQ(colours, (std::vector<std::string>{"800x600", background}));
    std::string svg = svgText(picture);
    std::transform(svg.begin(), svg.end(), svg.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
  }
}

TEST(CoverageSvgTest, TextIsEscapedForXml) {
  const std::string svg = svgText({R"(Tom & Jerry <"1/2"> 'x')", 60, 10, "m", {{"a<b", 5}}});
  EXPECT_NE(svg.find(">Tom &amp; Jerry &lt;&quot;1/2&quot;&gt; &#39;x&#39;<"), std::string::npos);
  EXPECT_NE(svg.find(">a&lt;b 5 m<"), std::string::npos);
}

// A stream set up for a decimal comma must not turn 12.5 into 12,5.
TEST(CoverageSvgTest, NumbersAreWrittenTheSameWhateverTheStreamsLocale) {
  struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  const report::CoveragePicture picture{"1/3", 47.3, 62.5, "m", {{"detect", 62.5}, {"identify", 6.25}}};
  std::ostringstream comma;
  comma.imbue(std::locale(std::locale::classic(), new DecimalComma));
  report::writeCoverageSvg(comma, picture);
  EXPECT_EQ(comma.str(), svgText(picture));
  EXPECT_NE(comma.str().find(">identify 6.25 m<"), std::string::npos);
}

}  // namespace
