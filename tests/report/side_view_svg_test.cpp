/*
 * Draws a small table of mounted cameras as SVG side views and reads the pictures back with
 * regular expressions, comparing what was drawn with the geometry it came from. Elements are found
 * by id, so a prefix given to the drawing has to be given to each lookup as well. Lengths are
 * measured in pixels and divided by the scale found from the scale bar, so a wrong bar fails the
 * length checks too. The later tests look at the clipped view, the rounding of the labels and the
 * escaping of the title.
 */
#include "report/side_view_svg.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <string>

#include "optics/mounting.hpp"
#include "support/installed_tools.hpp"

using optics::MountedCamera;

namespace {

// The layout the header promises.
constexpr double mastX = 120;
// SVG's y grows downwards, so the lowest place allowed for the ground is an upper bound on its y.
constexpr double lowestGroundY = 250;

// The attributes of the element with this id, as numbers where they are.
std::map<std::string, std::string> element(const std::string& svg, const std::string& id) {
  // The id goes into the pattern as it is, so it must hold no regex metacharacters. The quote
  // straight after it keeps "scale-bar" from matching "scale-bar-label".
  const std::regex tag("<[a-z]+ [^>]*id=\"" + id + "\"[^>]*>");
  std::smatch match;
  if (!std::regex_search(svg, match, tag)) return {};
  std::map<std::string, std::string> attributes;
  // Kept in a named string because the regex iterators below point into it.
  const std::string text = match.str();
  const std::regex attribute("([a-z0-9-]+)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator();
       ++it)
    attributes[(*it)[1]] = (*it)[2];
  return attributes;
}

double number(const std::map<std::string, std::string>& attributes, const std::string& name) {
  const auto it = attributes.find(name);
  if (it == attributes.end()) {
    ADD_FAILURE() << "no attribute " << name;
    // NaN compares false with everything, so the checks that use it fail too while the test runs
    // on.
    return std::nan("");
  }
  return std::stod(it->second);
}

// Coordinates have two decimals: a difference of two is within this.
constexpr double coordinateStep = 0.011;

// Picture pixels per unit, read off the scale bar and its label, and how
// far a length measured with it may be off.
struct Ruler {
  double pixelsPerUnit;
  double barPx;

  // The first term is the rounding of the measured length itself, the second the bar's own
  // rounding, which grows with the length. With a 100 px bar at 20 px per unit, a length of 10 may
  // be off by 0.00055 + 0.0011 units.
  double tolerance(double length) const {
    return coordinateStep / pixelsPerUnit + std::abs(length) * coordinateStep / barPx;
  }
};

Ruler ruler(const std::string& svg, const std::string& unit, const std::string& prefix = {}) {
  const auto bar = element(svg, prefix + "scale-bar");
  std::smatch match;
  const std::regex label("<text [^>]*id=\"" + prefix + "scale-bar-label\"[^>]*>([0-9.]+) " + unit +
                         "</text>");
  if (!std::regex_search(svg, match, label)) {
    ADD_FAILURE() << "no scale bar label";
    return {std::nan(""), 1};
  }
  // The bar's drawn width over the number in its label is the scale: 100 px labelled 5 gives 20 px
  // per unit.
  const double barPx = number(bar, "x2") - number(bar, "x1");
  return {barPx / std::stod(match[1]), barPx};
}

std::string drawn(const MountedCamera& camera, const std::string& title, const std::string& unit,
                  const std::string& idPrefix = {}) {
  return report::sideViewSvg({optics::mountingGeometry(camera), title, unit, idPrefix});
}

struct Drawn {
  std::string name;
  MountedCamera camera;
  std::string unit;
};

MountedCamera camera(double H, double d, double t, std::optional<double> tilt, double v) {
  return MountedCamera{H, d, t, 1.8, tilt, 90, v, 1920, std::nullopt};
}

// The cases differ in where the view's edges meet the ground. The first one's upper edge rises
// above the horizon (tilt 22.6, half angle 30). The one looking up has even its lower edge 15
// degrees above it. In feet, the upper edge dips only about 0.24 degrees, so it lands thousands of
// feet away.
const Drawn drawnCameras[] = {
    {"level ground", camera(6.6, 12, 1.6, std::nullopt, 60), "m"},
    {"steep, blind past the feet", camera(10, 8, 2, std::nullopt, 10), "m"},
    {"looking up, no ground", camera(1, 1, 2, std::nullopt, 60), "m"},
    {"directly below", camera(5, 0, 1, std::nullopt, 40), "m"},
    {"tilt given", camera(6.6, 12, 1.6, 30.0, 20), "m"},
    {"feet, far ground", MountedCamera{20, 40, 5.25, 6, std::nullopt, 60, 40, 1920, std::nullopt}, "ft"},
};

// Every length drawn measures, against the scale bar, what the geometry
// says; the edges leave the lens at the view's angles.
TEST(SideViewSvg, DrawnToScale) {
  for (const Drawn& d : drawnCameras) {
    SCOPED_TRACE(d.name);
    const optics::MountingGeometry g = optics::mountingGeometry(d.camera);
    // Ids as several pictures in one page keep them apart.
    const std::string prefix = "cam-1-";
    const std::string svg = drawn(d.camera, d.name, d.unit, prefix);
    const Ruler r = ruler(svg, d.unit, prefix);
    const double k = r.pixelsPerUnit;
    const MountedCamera& c = d.camera;
    const double tolerance = coordinateStep;

    // The ground, and the picture ending 100 below it.
    const auto ground = element(svg, prefix + "ground");
    const double groundY = number(ground, "y1");
    EXPECT_EQ(number(ground, "y2"), groundY);
    EXPECT_LE(groundY, lowestGroundY);
    EXPECT_EQ(number(ground, "x1"), 20);
    EXPECT_EQ(number(ground, "x2"), 780);
    // The match points into svg, which outlives it. If nothing matched it is empty, and the
    // assertion on its size stops the test before it is indexed.
    const std::smatch size = [&] {
      std::smatch m;
      std::regex_search(svg, m, std::regex("<svg [^>]*height=\"([0-9.]+)\" viewBox=\"0 0 800 ([0-9.]+)\""));
      return m;
    }();
    ASSERT_EQ(size.size(), 3u);
    EXPECT_NEAR(std::stod(size[1]), groundY + 100, tolerance);
    EXPECT_EQ(size[1], size[2]);
    EXPECT_NEAR(number(element(svg, prefix + "scale-bar"), "y1"), groundY + 84, tolerance);

    const auto mast = element(svg, prefix + "mast");
    EXPECT_NEAR(number(mast, "x1"), mastX, tolerance);
    EXPECT_NEAR(number(mast, "y1"), groundY, tolerance);
    EXPECT_NEAR((groundY - number(mast, "y2")) / k, c.mountingHeight, r.tolerance(c.mountingHeight));

    const auto slant = element(svg, prefix + "slant");
    EXPECT_NEAR(number(slant, "x1"), mastX, tolerance);
    EXPECT_NEAR(number(slant, "y1"), number(mast, "y2"), tolerance);
    EXPECT_NEAR((number(slant, "x2") - mastX) / k, c.groundDistance, r.tolerance(c.groundDistance));
    EXPECT_NEAR((groundY - number(slant, "y2")) / k, c.targetHeight, r.tolerance(c.targetHeight));
    // Both ends' x and y are rounded, so the diagonal gets twice the tolerance of a single length.
    EXPECT_NEAR(
        std::hypot(number(slant, "x2") - number(slant, "x1"), number(slant, "y2") - number(slant, "y1")) / k,
        g.slantDistance, 2 * r.tolerance(g.slantDistance));

    const auto target = element(svg, prefix + "target");
    EXPECT_NEAR(number(target, "cx"), number(slant, "x2"), tolerance);
    EXPECT_NEAR(number(target, "cy"), number(slant, "y2"), tolerance);

    const auto person = element(svg, prefix + "person");
    EXPECT_NEAR(number(person, "x1"), number(target, "cx"), tolerance);
    EXPECT_NEAR(number(person, "y1"), groundY, tolerance);
    EXPECT_NEAR((number(person, "y1") - number(person, "y2")) / k, c.personHeight,
                r.tolerance(c.personHeight));

    const auto blind = element(svg, prefix + "blind-zone");
    // Three outcomes: no ground in view shades to the ground line's right end at 780, ground seen
    // from the mast's foot draws no rectangle at all, and anything else shades from the mast to
    // the nearest ground seen.
    if (!g.ground) {
      EXPECT_NEAR(number(blind, "x") + number(blind, "width"), 780, tolerance) << "the whole ground is blind";
    } else if (g.ground->nearest == 0) {
      EXPECT_TRUE(blind.empty());
    } else {
      EXPECT_NEAR(number(blind, "x"), mastX, tolerance);
      EXPECT_NEAR(number(blind, "width") / k, g.ground->nearest, r.tolerance(g.ground->nearest));
    }

    // With y growing downwards, atan2 gives positive angles below the horizontal, the same sign as
    // tiltDeg. Straight down is 90, and a lower edge at 110 points back behind the mast.
    const auto directionDeg = [](const std::map<std::string, std::string>& line) {
      return std::atan2(number(line, "y2") - number(line, "y1"), number(line, "x2") - number(line, "x1")) *
             180 / std::numbers::pi;
    };
    // Looser than the coordinates, since rounding turns a short line more than a long one: 0.011
    // px across a line of 12.6 px is already 0.05 degrees.
    EXPECT_NEAR(directionDeg(element(svg, prefix + "axis")), g.tiltDeg, 0.05);
    EXPECT_NEAR(directionDeg(element(svg, prefix + "upper-edge")), g.tiltDeg - c.verticalAngleDeg / 2, 0.05);
    EXPECT_NEAR(directionDeg(element(svg, prefix + "lower-edge")), g.tiltDeg + c.verticalAngleDeg / 2, 0.05);
  }
}

// The view is clipped to the drawing's box, and never reaches below the ground.
TEST(SideViewSvg, ViewStaysInsideTheBox) {
  for (const Drawn& d : drawnCameras) {
    const std::string svg = drawn(d.camera, d.name, d.unit);
    const double groundY = number(element(svg, "ground"), "y1");
    // A missing view or attribute gives an empty string here, which the count of at least three
    // corners then catches.
    const std::string points = element(svg, "view")["points"];
    const std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
    int count = 0;
    for (auto it = std::sregex_iterator(points.begin(), points.end(), pair); it != std::sregex_iterator();
         ++it) {
      const double x = std::stod((*it)[1]);
      const double y = std::stod((*it)[2]);
      EXPECT_TRUE(x >= 20 - 0.01 && x <= 780 + 0.01 && y >= 84 - 0.01 && y <= groundY + 0.01)
          << d.name << ": " << x << "," << y;
      ++count;
    }
    EXPECT_GE(count, 3) << d.name;
  }
}

// The figures a reader sees are rounded so that none promises more: the
// blind zone up, the farthest ground down.
TEST(SideViewSvg, LabelsRoundTheSafeWay) {
  // Blind 8.3910 m, farthest 11.9175 m, slant 11.3137 m.
  const std::string steep = drawn(camera(10, 8, 2, std::nullopt, 10), "s", "m");
  // The angle brackets pin the whole text of a label. 8.3910 goes up to 8.40 and 11.9175 down to
  // 11.91, while the slant of 11.3137 shows as 11.31.
  for (const char* label : {">blind zone 8.40 m<", ">ground seen to 11.91 m<", ">slant 11.31 m<", ">10.00 m<",
                            ">distance 8.00 m<", ">person 1.80 m<", ">target 2.00 m<"})
    EXPECT_NE(steep.find(label), std::string::npos) << label;
  // 4 / tan 45° is 4.000000000000001: still 4.00.
  const std::string edge = drawn(camera(4, 4, 1.6, 30.0, 30), "e", "m");
  // Tilt 30 and half of 30 put the lower edge at 45 degrees. A bare ceiling to two decimals would
  // make 4.01 of the floating-point excess.
  EXPECT_NE(edge.find(">blind zone 4.00 m<"), std::string::npos);
  const std::string up = drawn(camera(1, 1, 2, std::nullopt, 60), "u", "m");
  EXPECT_NE(up.find(">no ground seen<"), std::string::npos);
  EXPECT_NE(up.find("tilt 45.0\u00b0 up"), std::string::npos);
  const std::string below = drawn(camera(5, 0, 1, std::nullopt, 40), "b", "m");
  EXPECT_NE(below.find(">no blind zone<"), std::string::npos);
}

// Outside text is escaped and the file is well-formed XML.
TEST(SideViewSvg, TitleIsEscapedAndTheFileParses) {
  // The last character is a control character that XML 1.0 does not allow even as a reference, so
  // the expected title leaves it out.
  const std::string title = "gate-2 <north> & \"till\" 'yard'\x01";
  const std::string svg = drawn(camera(6.6, 12, 1.6, std::nullopt, 60), title, "m");
  EXPECT_NE(svg.find("<title>gate-2 &lt;north&gt; &amp; &quot;till&quot; &#39;yard&#39;</title>"),
            std::string::npos);
  EXPECT_EQ(svg.find("<north>"), std::string::npos);
  // Placed after the string checks, so those still run where the tool is missing.
  if (const std::string missing = testing_support::missingXmllint(); !missing.empty())
    GTEST_SKIP() << missing;
  EXPECT_EQ(testing_support::xmlProblems(svg), "");
}

}  // namespace
