#include "report/side_view_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "report/markup_text.hpp"
#include "report/scale_bar.hpp"

namespace report {
namespace {

constexpr double canvasWidth = 800;
// The drawing's box: the view is clipped to it, the ground is its bottom.
constexpr double boxLeft = 20;
constexpr double boxRight = 780;
constexpr double boxTop = 84;
// The ground is at most this far down: the picture is as tall as a scene
// that fills the width needs, below the title lines, and no taller.
constexpr double lowestGroundY = 470;
constexpr double lowestDrawingHeight = 120;
// Below the ground: the labels, the dimension line, the scale bar.
constexpr double belowGround = 130;
constexpr double mastX = 120;
// Room kept right of the farthest thing drawn, and above the tallest.
constexpr double marginAcross = 1.12;
constexpr double marginUp = 1.12;
// The farthest ground seen is drawn when it is at most this many times the
// rest of the picture; farther, it is only named.
constexpr double farthestGroundShownUpTo = 2;
constexpr double scaleBarBelowGround = 104;
constexpr double scaleBarLongestPx = 160;

constexpr std::string_view backgroundColour = "#ffffff";
constexpr std::string_view viewColour = "#dfe8f1";
constexpr std::string_view edgeColour = "#44546a";
constexpr std::string_view groundColour = "#8c7b62";
constexpr std::string_view blindColour = "#e15759";
constexpr std::string_view personColour = "#9c9c9c";
constexpr std::string_view targetColour = "#f28e2b";
constexpr std::string_view slantColour = "#4e79a7";
constexpr std::string_view inkColour = "#222222";

struct Point {
  double x;
  double y;
};

// World lengths (across from the mast's foot, up from the ground) to canvas
// coordinates.
struct Scale {
  double pixelsPerUnit;
  double groundY;
  double x(double across) const { return mastX + across * pixelsPerUnit; }
  double y(double up) const { return groundY - up * pixelsPerUnit; }
  Point at(double across, double up) const { return {x(across), y(up)}; }
};

std::string coordinate(double x) { return fixedNumber(x, 2); }
std::string length(double x, Rounding rounding = Rounding::Nearest) { return figureText(x, 2, rounding); }
std::string angle(double degrees) { return figureText(degrees, 1, Rounding::Nearest); }

Scale scaleFor(const optics::MountingGeometry& g) {
  const optics::MountedCamera& c = g.camera;
  double across = c.groundDistance;
  if (g.ground) across = std::max(across, g.ground->nearest);
  if (g.ground && g.ground->farthest && *g.ground->farthest <= farthestGroundShownUpTo * across)
    across = std::max(across, *g.ground->farthest);
  const double up = std::max({c.mountingHeight, c.targetHeight, c.personHeight}) * marginUp;
  // Directly below with nothing beyond: as wide as half the height.
  across = std::max(across * marginAcross, up / 2);
  const double pixelsPerUnit = std::min((boxRight - mastX) / across, (lowestGroundY - boxTop) / up);
  // A far target under a low mast still leaves room for the height's label.
  return Scale{pixelsPerUnit, boxTop + std::max(up * pixelsPerUnit, lowestDrawingHeight)};
}

Point direction(double degreesBelowHorizontal) {
  const double radians = degreesBelowHorizontal * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians)};
}

// How far along `step` a ray from `from` runs before it leaves the box.
double exitParameter(Point from, Point step, double groundY) {
  double t = 1e9;
  if (step.x > 0) t = std::min(t, (boxRight - from.x) / step.x);
  if (step.x < 0) t = std::min(t, (boxLeft - from.x) / step.x);
  if (step.y > 0) t = std::min(t, (groundY - from.y) / step.y);
  if (step.y < 0) t = std::min(t, (boxTop - from.y) / step.y);
  return std::max(t, 0.0);
}

Point rayEnd(Point from, double degreesBelowHorizontal, double groundY) {
  const Point step = direction(degreesBelowHorizontal);
  const double t = exitParameter(from, step, groundY);
  return {from.x + step.x * t, from.y + step.y * t};
}

// The part of a convex polygon on the side of one box edge where `inside` holds.
template <typename Inside, typename Cross>
std::vector<Point> clippedBy(const std::vector<Point>& polygon, Inside inside, Cross cross) {
  std::vector<Point> result;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i];
    const Point b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) result.push_back(a);
    if (inside(a) != inside(b)) result.push_back(cross(a, b));
  }
  return result;
}

// The view as a polygon inside the box: the wedge between the two edges, out
// to an arc well beyond the box, cut by each side of the box in turn.
std::vector<Point> viewPolygon(Point lens, double upperDeg, double lowerDeg, double groundY) {
  constexpr int arcSteps = 24;
  constexpr double arcRadius = 4 * canvasWidth;
  std::vector<Point> polygon{lens};
  for (int i = 0; i <= arcSteps; ++i) {
    const Point d = direction(upperDeg + (lowerDeg - upperDeg) * i / arcSteps);
    polygon.push_back({lens.x + d.x * arcRadius, lens.y + d.y * arcRadius});
  }
  const auto atX = [](double x) {
    return [x](Point a, Point b) { return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  const auto atY = [](double y) {
    return [y](Point a, Point b) { return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  polygon = clippedBy(
      polygon, [](Point p) { return p.x >= boxLeft; }, atX(boxLeft));
  polygon = clippedBy(
      polygon, [](Point p) { return p.x <= boxRight; }, atX(boxRight));
  polygon = clippedBy(
      polygon, [](Point p) { return p.y >= boxTop; }, atY(boxTop));
  return clippedBy(
      polygon, [groundY](Point p) { return p.y <= groundY; }, atY(groundY));
}

void appendLine(std::string& svg, std::string_view id, Point a, Point b, std::string_view attributes) {
  append(svg, "<line");
  if (!id.empty()) append(svg, " id=\"", id, "\"");
  append(svg, " x1=\"", coordinate(a.x), "\" y1=\"", coordinate(a.y), "\" x2=\"", coordinate(b.x), "\" y2=\"",
         coordinate(b.y), "\" ", attributes, "/>\n");
}

void appendText(std::string& svg, Point at, std::string_view anchor, std::string_view text,
                std::string_view extra = {}, std::string_view size = "13") {
  append(svg, "<text x=\"", coordinate(at.x), "\" y=\"", coordinate(at.y), "\" text-anchor=\"", anchor,
         "\" font-size=\"", size, "\"", extra, ">", text, "</text>\n");
}

// A measured length with end ticks: the mast's height, the ground distance.
void appendDimension(std::string& svg, Point a, Point b) {
  const std::string attributes = "stroke=\"" + std::string(inkColour) + "\" stroke-width=\"1\"";
  appendLine(svg, {}, a, b, attributes);
  const bool upright = a.x == b.x;
  for (const Point end : {a, b}) {
    const Point from = upright ? Point{end.x - 4, end.y} : Point{end.x, end.y - 4};
    const Point to = upright ? Point{end.x + 4, end.y} : Point{end.x, end.y + 4};
    appendLine(svg, {}, from, to, attributes);
  }
}

void appendScaleBar(std::string& svg, const std::string& ids, const Scale& scale, const std::string& unit) {
  const double bar = scaleBarLength(scaleBarLongestPx / scale.pixelsPerUnit);
  const double y = scale.groundY + scaleBarBelowGround;
  const Point left{boxLeft, y};
  const Point right{boxLeft + bar * scale.pixelsPerUnit, y};
  append(svg, "<g stroke=\"", inkColour, "\" stroke-width=\"2\">");
  appendLine(svg, ids + "scale-bar", left, right, {});
  for (const Point end : {left, right}) appendLine(svg, {}, {end.x, end.y - 5}, {end.x, end.y + 5}, {});
  append(svg, "</g>\n");
  appendText(svg, {right.x + 8, y + 4.5}, "start", fixedNumber(bar, 12) + " " + unit);
}

void appendGround(std::string& svg, const std::string& ids, const optics::MountingGeometry& g,
                  const Scale& scale, const std::string& unit) {
  append(svg, "<rect x=\"", coordinate(boxLeft), "\" y=\"", coordinate(scale.groundY), "\" width=\"",
         coordinate(boxRight - boxLeft), "\" height=\"8\" fill=\"#efe9df\"/>\n");
  appendLine(svg, ids + "ground", {boxLeft, scale.groundY}, {boxRight, scale.groundY},
             "stroke=\"" + std::string(groundColour) + "\" stroke-width=\"2\"");
  const double blindEnd = g.ground ? std::min(scale.x(g.ground->nearest), boxRight) : boxRight;
  if (blindEnd > mastX) {
    append(svg, "<rect id=\"", ids, "blind-zone\" x=\"", coordinate(mastX), "\" y=\"",
           coordinate(scale.groundY - 3), "\" width=\"", coordinate(blindEnd - mastX),
           "\" height=\"6\" fill=\"", blindColour, "\"/>\n");
  }
  const std::string blindText = !g.ground ? std::string("no ground seen")
                                : g.ground->nearest > 0
                                    ? "blind zone " + length(g.ground->nearest, Rounding::Up) + " " + unit
                                    : std::string("no blind zone");
  appendText(svg, {mastX + 4, scale.groundY + 24}, "start", blindText, " fill=\"#b03a3c\"");
  if (!g.ground) return;
  const std::optional<double>& farthest = g.ground->farthest;
  const std::string seen = farthest ? "ground seen to " + length(*farthest, Rounding::Down) + " " + unit
                                    : "ground seen to the horizon";
  // Named at the right end of the row below the ground; marked on it when
  // it falls inside the picture.
  const bool drawn = farthest && scale.x(*farthest) <= boxRight;
  if (drawn) {
    const double x = scale.x(*farthest);
    appendLine(svg, {}, {x, scale.groundY - 7}, {x, scale.groundY + 7},
               "stroke=\"" + std::string(edgeColour) + "\"");
  }
  appendText(svg, {boxRight, scale.groundY + 24}, "end", drawn ? seen : seen + " &#8594;");
}

void appendPerson(std::string& svg, const std::string& ids, const optics::MountingGeometry& g,
                  const Scale& scale, const std::string& unit) {
  const optics::MountedCamera& c = g.camera;
  const double x = scale.x(c.groundDistance);
  const double tall = c.personHeight * scale.pixelsPerUnit;
  const double width = std::clamp(tall * 0.16, 3.0, 18.0);
  if (tall > 0) {
    append(svg, "<line id=\"", ids, "person\" x1=\"", coordinate(x), "\" y1=\"", coordinate(scale.groundY),
           "\" x2=\"", coordinate(x), "\" y2=\"", coordinate(scale.groundY - tall), "\" stroke=\"",
           personColour, "\" stroke-opacity=\"0.75\" stroke-width=\"", coordinate(width), "\"/>\n");
    append(svg, "<circle cx=\"", coordinate(x), "\" cy=\"", coordinate(scale.groundY - tall + width * 0.7),
           "\" r=\"", coordinate(width * 0.7), "\" fill=\"", personColour, "\"/>\n");
  }
  const Point target = scale.at(c.groundDistance, c.targetHeight);
  append(svg, "<circle id=\"", ids, "target\" cx=\"", coordinate(target.x), "\" cy=\"", coordinate(target.y),
         "\" r=\"5\" fill=\"", targetColour, "\" stroke=\"", inkColour, "\" stroke-width=\"1\"/>\n");
  // Right of the person where there is room, the person's label beside the
  // head; else left, on the side of the target away from the slant line,
  // which comes in from the left, and above the ground.
  constexpr double lineSpacing = 17;
  const bool roomRight = target.x + 150 < boxRight;
  const double labelX = roomRight ? x + width + 6 : x - width - 6;
  const std::string_view anchor = roomRight ? "start" : "end";
  double targetLabelY = target.y + 4.5;
  double personLabelY = 0;
  if (roomRight) {
    const double headLabelY = scale.groundY - tall + 4.5;
    personLabelY = headLabelY <= targetLabelY ? std::min(headLabelY, targetLabelY - lineSpacing)
                                              : std::max(headLabelY, targetLabelY + lineSpacing);
  } else {
    const double away = target.y >= scale.y(c.mountingHeight) ? 1 : -1;
    targetLabelY += away * lineSpacing;
    personLabelY = targetLabelY + away * lineSpacing;
    const double sinking = std::max(targetLabelY, personLabelY) - (scale.groundY - 6);
    if (sinking > 0) {
      targetLabelY -= sinking;
      personLabelY -= sinking;
    }
  }
  appendText(svg, {labelX, targetLabelY}, anchor, "target " + length(c.targetHeight) + " " + unit);
  appendText(svg, {labelX, personLabelY}, anchor,
             std::string(g.personInView ? "whole person " : "person ") + length(c.personHeight) + " " + unit);
}

// "22.6° down", "45.0° up", "level".
std::string downOrUp(double degrees) {
  const std::string shown = angle(std::abs(degrees));
  if (shown == angle(0)) return "level";
  return shown + (degrees > 0 ? "&#176; down" : "&#176; up");
}

std::string statusLine(const optics::MountingGeometry& g) {
  std::string line = g.targetInView ? "Target in view" : "Target outside the view";
  line += g.personInView ? ", whole person in view" : ", person not seen whole";
  if (!g.withinMaxAngle) line += ", steeper than allowed";
  return line;
}

}  // namespace

std::string sideViewSvg(const SideViewPicture& picture) {
  const optics::MountingGeometry& g = picture.geometry;
  const optics::MountedCamera& c = g.camera;
  const Scale scale = scaleFor(g);
  const std::string ids = escapedMarkup(picture.idPrefix);
  const std::string unit = escapedMarkup(picture.unitName);
  const std::string width = fixedNumber(canvasWidth, 0);
  const std::string height = fixedNumber(scale.groundY + belowGround, 2);
  const Point lens = scale.at(0, c.mountingHeight);
  const Point target = scale.at(c.groundDistance, c.targetHeight);
  const double upperDeg = g.tiltDeg - c.verticalAngleDeg / 2;
  const double lowerDeg = g.tiltDeg + c.verticalAngleDeg / 2;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
         "\" viewBox=\"0 0 ", width, ' ', height, "\" font-family=\"sans-serif\" fill=\"", inkColour,
         "\">\n");
  append(svg, "<title>", escapedMarkup(picture.title), "</title>\n");
  append(svg, "<rect width=\"", width, "\" height=\"", height, "\" fill=\"", backgroundColour, "\"/>\n");

  append(svg, "<polygon id=\"", ids, "view\" points=\"");
  for (const Point p : viewPolygon(lens, upperDeg, lowerDeg, scale.groundY))
    append(svg, coordinate(p.x), ',', coordinate(p.y), ' ');
  append(svg, "\" fill=\"", viewColour, "\"/>\n");
  const std::string edge = "stroke=\"" + std::string(edgeColour) + "\" stroke-width=\"1.5\"";
  appendLine(svg, ids + "upper-edge", lens, rayEnd(lens, upperDeg, scale.groundY), edge);
  appendLine(svg, ids + "lower-edge", lens, rayEnd(lens, lowerDeg, scale.groundY), edge);
  appendLine(svg, ids + "axis", lens, rayEnd(lens, g.tiltDeg, scale.groundY),
             edge + " stroke-dasharray=\"8 5\"");

  appendGround(svg, ids, g, scale, unit);
  appendPerson(svg, ids, g, scale, unit);

  appendLine(svg, ids + "mast", {mastX, scale.groundY}, lens, "stroke=\"#5a5a5a\" stroke-width=\"5\"");
  append(svg, "<rect id=\"", ids, "camera\" x=\"-7\" y=\"-6\" width=\"24\" height=\"12\" rx=\"2\" fill=\"",
         inkColour, "\" transform=\"translate(", coordinate(lens.x), ' ', coordinate(lens.y), ") rotate(",
         coordinate(g.tiltDeg), ")\"/>\n");
  appendLine(svg, ids + "slant", lens, target,
             "stroke=\"" + std::string(slantColour) + "\" stroke-width=\"2\"");
  const Point middle{(lens.x + target.x) / 2, (lens.y + target.y) / 2};
  appendText(svg, {middle.x + 6, middle.y - 8}, "start", "slant " + length(g.slantDistance) + " " + unit,
             " fill=\"#2d5a8a\"");
  // Above the upper edge, which may rise across it; where the box has no
  // room for that the title's line says the tilt alone.
  constexpr double tiltLabelEnd = 140;
  const double rise = upperDeg < 0 ? tiltLabelEnd * std::tan(-upperDeg * std::numbers::pi / 180) : 0;
  const double tiltLabelY = lens.y - 12 - rise;
  if (tiltLabelY >= boxTop + 12)
    appendText(svg, {lens.x + 22, tiltLabelY}, "start", "tilt " + downOrUp(g.tiltDeg));

  appendDimension(svg, {mastX - 12, scale.groundY}, {mastX - 12, lens.y});
  // Two lines: the room left of the mast is narrow.
  const double middleY = (scale.groundY + lens.y) / 2;
  appendText(svg, {mastX - 18, middleY - 4}, "end", "height");
  appendText(svg, {mastX - 18, middleY + 12}, "end", length(c.mountingHeight) + " " + unit);
  if (c.groundDistance > 0) {
    appendDimension(svg, {mastX, scale.groundY + 40}, {target.x, scale.groundY + 40});
    appendText(svg, {(mastX + target.x) / 2, scale.groundY + 56}, "middle",
               "distance " + length(c.groundDistance) + " " + unit);
  }
  appendScaleBar(svg, ids, scale, unit);

  appendText(svg, {boxLeft, 30}, "start", escapedMarkup(picture.title), " font-weight=\"bold\"", "17");
  appendText(svg, {boxLeft, 50}, "start",
             "Height " + length(c.mountingHeight) + " " + unit + ", tilt " + downOrUp(g.tiltDeg) +
                 ", vertical angle of view " + angle(c.verticalAngleDeg) + "&#176;, target " +
                 downOrUp(g.angleToTargetDeg));
  appendText(svg, {boxLeft, 68}, "start", statusLine(g));
  svg += "</svg>\n";
  return svg;
}

void writeSideViewSvg(std::ostream& out, const SideViewPicture& picture) {
  const std::string svg = sideViewSvg(picture);
  out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
}

}  // namespace report
