/*
 * Checks the ground drawing by measuring the SVG itself: each camera is drawn, the markup is read
 * back with regular expressions, and the scale taken from the scale bar turns canvas positions
 * into metres. Those are compared with the geometry that optics::mountingGeometry and
 * optics::planeSeen give for the same camera. The lookups give an empty string or NaN when nothing
 * matches, so a missing element fails the comparison that uses it. A separate test covers how
 * LabelPlacer picks spots and how text is measured.
 */
#include "report/ground_view_svg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "optics/mounting.hpp"
#include "report/label_placement.hpp"
#include "report/markup_text.hpp"

using optics::MountedCamera;

namespace {

constexpr double mastX = 50;
constexpr double pixels = 1920;
constexpr double hfov = 60;

struct Level {
  const char* name;
  double pixelsPerMetre;
};
// Must stay in rising density: the test keeps the last level that the target's density meets, so
// 130 px/m gives recognise.
constexpr Level levels[] = {{"monitor", 12.5},  {"detect", 25},    {"observe", 62.5},
                            {"recognise", 125}, {"identify", 250}, {"inspect", 1000}};

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Where a level's density ends along the axis: pixels / (ppm 2 tan(h/2)).
double reach(double ppm) { return pixels / (ppm * 2 * std::tan(radians(hfov / 2))); }

std::string svgOf(const MountedCamera& camera) {
  // The "p-" at the end is the id prefix that the lookups below search for.
  report::GroundViewPicture picture{optics::mountingGeometry(camera), "cam", "m", {}, "p-"};
  for (const Level& level : levels)
    picture.bands.push_back({level.name, level.pixelsPerMetre, reach(level.pixelsPerMetre)});
  return report::groundViewSvg(picture);
}

std::string tagOf(const std::string& svg, const std::string& id) {
  std::smatch match;
  if (!std::regex_search(svg, match, std::regex("<[a-z]+ [^>]*id=\"" + id + "\"[^>]*>"))) return {};
  return match.str();
}

// The space before the name keeps x1 from matching inside a longer attribute name. A value with a
// unit or an exponent does not match and gives NaN.
double attribute(const std::string& tag, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(tag, match, std::regex(" " + name + "=\"(-?[0-9.]+)\""))) return std::nan("");
  return std::stod(match[1]);
}

struct Strip {
  std::string id;
  std::vector<std::pair<double, double>> points;
};

// Finds only paths whose d follows straight after the id. The id is kept without its "p-", and the
// points stay in drawing order.
std::vector<Strip> strips(const std::string& svg) {
  std::vector<Strip> found;
  const std::regex path("<path id=\"p-([a-z-]+)\" d=\"([^\"]*)\"");
  const std::regex pair("(-?[0-9.]+) (-?[0-9.]+)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
    Strip strip{(*it)[1], {}};
    // A named copy, because the regex iterator points into the string it searches and a temporary
    // would be gone by the first step.
    const std::string d = (*it)[2];
    for (auto p = std::sregex_iterator(d.begin(), d.end(), pair); p != std::sregex_iterator(); ++p)
      strip.points.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    found.push_back(strip);
  }
  return found;
}

struct Drawn {
  const char* what;
  MountedCamera camera;
  double planeHeight;  // the ground, or the target's level when no ground is seen
};

MountedCamera camera(double H, double d, double t, std::optional<double> tilt, double v) {
  return MountedCamera{H, d, t, 1.8, tilt, hfov, v, pixels, std::nullopt};
}

const Drawn drawnCameras[] = {
    {"aimed at a face", camera(4, 12, 1.6, std::nullopt, 34), 0},
    {"steep: the far edge close, the target in the blind zone", camera(6, 5, 1.6, 40.0, 20), 0},
    {"to the horizon: cut", camera(3, 10, 1.6, 2.0, 30), 0},
    {"looking up, no ground: the target's level", camera(2.5, 6, 3.2, -10.0, 15), 3.2},
    {"straight down: the ground behind the mast too", camera(5, 2, 1, 90.0, 40), 0},
};

// To scale: the target at its ground distance; each strip a trapezoid
// whose width at ground distance x is 2 (x cos θ + (H − p) sin θ) tan(h/2);
// no band on ground the camera does not see; the target's band is the
// level its density reaches.
TEST(GroundViewSvg, GroundSeenFromAboveToScale) {
  for (const Drawn& d : drawnCameras) {
    SCOPED_TRACE(d.what);
    const std::string svg = svgOf(d.camera);
    const optics::MountingGeometry g = optics::mountingGeometry(d.camera);
    const std::string bar = tagOf(svg, "p-scale-bar");
    std::smatch label;
    ASSERT_TRUE(std::regex_search(svg, label, std::regex("id=\"p-scale-bar-label\">([0-9.]+) m<")));
    // Canvas pixels per metre, from the drawing's own bar: 100 px labelled 5 m would give 20.
    const double k = (attribute(bar, "x2") - attribute(bar, "x1")) / std::stod(label[1]);
    const std::optional<optics::GroundSeen> seen = optics::planeSeen(g, d.planeHeight);
    ASSERT_TRUE(seen);
    // The left edge is the mast, or the ground seen behind it.
    const double mast = mastX + seen->behind * k;
    const std::string target = tagOf(svg, "p-target");
    const double centreY = attribute(target, "cy");
    EXPECT_NEAR(attribute(target, "cx"), mast + d.camera.groundDistance * k, 0.02);

    const double theta = radians(g.tiltDeg);
    // Negative when the plane lies above the camera: 2.5 - 3.2 = -0.7 for the one looking up. Its
    // tilt is negative too, so the product with the sine below stays positive.
    const double above = d.camera.mountingHeight - d.planeHeight;
    // No farthest point means the view reaches the horizon, so no band can end too far out.
    const double far = seen->farthest.value_or(std::numeric_limits<double>::infinity());
    // Ground behind the mast has negative distances, so 1.8 m behind puts the near limit at -1.8.
    const double near = seen->behind > 0 ? -seen->behind : seen->nearest;
    std::string bandAtTarget;
    int bands = 0;
    for (const Strip& strip : strips(svg)) {
      // Stops here on any other count, since the edges are read below by index.
      ASSERT_EQ(strip.points.size(), 4u) << strip.id;
      for (const auto& [x, y] : strip.points) {
        const double distance = (x - mast) / k;
        const double half =
            std::abs(distance * std::cos(theta) + above * std::sin(theta)) * std::tan(radians(hfov / 2)) * k;
        // The strip is symmetric about the line through the target, so one half-width serves the
        // corners on both sides.
        EXPECT_NEAR(std::abs(y - centreY), half, 0.05) << strip.id << " at " << distance;
      }
      // Other strips are checked for width only.
      if (strip.id.rfind("band-", 0) != 0) continue;
      ++bands;
      const double from = (strip.points[0].first - mast) / k;
      const double to = (strip.points[1].first - mast) / k;
      EXPECT_GE(from, near - 0.01) << strip.id;
      EXPECT_LE(to, far + 0.01) << strip.id;
      // Half open, so a target exactly on the edge two bands share belongs to the farther one
      // alone.
      if (from <= d.camera.groundDistance && d.camera.groundDistance < to) bandAtTarget = strip.id.substr(5);
    }
    EXPECT_GT(bands, 0);
    // A target out of view has no band to compare. The steep camera's stands at 5 m, short of the
    // near edge at 6 / tan 50° = 5.03 m.
    if (d.camera.groundDistance > near && d.camera.groundDistance < far) {
      const double density = pixels / optics::fieldWidthAt(g.axialDistance, hfov);
      std::string reached;
      for (const Level& level : levels) {
        if (density >= level.pixelsPerMetre) reached = level.name;
      }
      // Below the lowest level both names stay empty, so this also checks that no band covers such
      // a target.
      EXPECT_EQ(bandAtTarget, reached);
    }
    // The near edge's width, and the target's ground distance, as labels.
    const std::string nearWidth =
        report::figureText(
            2 * (seen->nearest * std::cos(theta) + above * std::sin(theta)) * std::tan(radians(hfov / 2)), 2,
            report::Rounding::Nearest) +
        " m wide";
    if (seen->nearest > 0) {
      EXPECT_NE(svg.find(">" + nearWidth + "<"), std::string::npos) << nearWidth;
    }
    EXPECT_NE(svg.find(">target " +
                       report::figureText(d.camera.groundDistance, 2, report::Rounding::Nearest) + " m<"),
              std::string::npos);
  }
}

// A placed label takes its room: the next one at the same spot moves on,
// and a spot across a line is never taken.
TEST(LabelPlacer, EachLabelTakesTheFirstFreeSpot) {
  report::LabelPlacer placer({0, 0, 400, 200});
  placer.addLine(0, 100, 400, 100);
  const std::vector<report::LabelSpot> spots = {
      {50, 104, report::TextAnchor::Start},  // across the line
      {50, 80, report::TextAnchor::Start},
      {50, 60, report::TextAnchor::Start},
      {390, 60, report::TextAnchor::Start},  // off the canvas
  };
  const auto first = placer.place("first label", 12, spots);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->y, 80);
  const auto second = placer.place("second label", 12, spots);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->y, 60);
  // The first two labels hold y 80 and 60, the line blocks 104, and x 390 leaves only 10 before
  // the edge.
  EXPECT_FALSE(placer.place("third", 12, spots));
  // DejaVu Sans: H is 0.752 em, i 0.278 em.
  EXPECT_DOUBLE_EQ(report::textWidth("Hi", 10), 10.3);
  // The degree sign counts once, as a full em, though it is two bytes in UTF-8; C is 0.698 em.
  EXPECT_DOUBLE_EQ(report::textWidth("\u00b0C", 10), 10 + 6.98);
}

}  // namespace
