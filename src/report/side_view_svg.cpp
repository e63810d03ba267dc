/*
 * Draws a mounted camera, its mast, its view and the person it looks at from the side, as one SVG
 * string. A single scale is worked out first, and world lengths go through it to canvas
 * coordinates. Shapes and labels collect in a shared drawing, whose placer remembers the room
 * already used. A label avoids only what the placer was told of earlier, so the heading and the
 * shapes near a label must be registered before it. Shapes are written first, then labels, then
 * the heading, so that text lies on top.
 */
#include "report/side_view_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "report/label_placement.hpp"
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
constexpr double lowestGroundY = 250;
constexpr double lowestDrawingHeight = 120;
// Below the ground: the labels, the dimension line, the scale bar.
constexpr double belowGround = 100;
constexpr double mastX = 120;
// Room kept right of the farthest thing drawn, and above the tallest.
constexpr double marginAcross = 1.12;
constexpr double marginUp = 1.12;
// The farthest ground seen is drawn when it is at most this many times the
// rest of the picture; farther, it is only named.
constexpr double farthestGroundShownUpTo = 2;
constexpr double scaleBarBelowGround = 84;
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
  // SVG's y grows downwards, so heights are subtracted from the ground: with 20 pixels a unit and
  // the ground at 250, a point 3 up lies at y = 190.
  double pixelsPerUnit;
  double groundY;
  double x(double across) const { return mastX + across * pixelsPerUnit; }
  double y(double up) const { return groundY - up * pixelsPerUnit; }
  Point at(double across, double up) const { return {x(across), y(up)}; }
};

std::string coordinate(double x) { return fixedNumber(x, 2); }
std::string length(double x, Rounding rounding = Rounding::Nearest) { return figureText(x, 2, rounding); }
std::string angle(double degrees) { return figureText(degrees, 1, Rounding::Nearest); }

// Finds how much must fit across and up, then takes the smaller of the two scales so that both do.
// Mast 4, target at 10, ground seen from 6 to 18: 18 is within twice 10, so across is 18 * 1.12 =
// 20.16 and up is 4 * 1.12 = 4.48. The width allows 660 / 20.16 = 32.7 pixels a unit, the height
// 166 / 4.48 = 37.1; 32.7 wins and the ground lies near y = 230.7.
Scale scaleFor(const optics::MountingGeometry& g) {
  const optics::MountedCamera& c = g.camera;
  double across = c.groundDistance;
  if (g.ground) across = std::max(across, g.ground->nearest);
  // The limit is measured against the target and the nearest ground only, since across does not
  // yet hold the farthest.
  if (g.ground && g.ground->farthest && *g.ground->farthest <= farthestGroundShownUpTo * across)
    across = std::max(across, *g.ground->farthest);
  // The target or the person may stand higher than the camera, so the tallest of the three sets
  // the height.
  const double up = std::max({c.mountingHeight, c.targetHeight, c.personHeight}) * marginUp;
  // Directly below with nothing beyond: as wide as half the height.
  across = std::max(across * marginAcross, up / 2);
  const double pixelsPerUnit = std::min((boxRight - mastX) / across, (lowestGroundY - boxTop) / up);
  // A far target under a low mast still leaves room for the height's label.
  return Scale{pixelsPerUnit, boxTop + std::max(up * pixelsPerUnit, lowestDrawingHeight)};
}

// A unit vector in canvas terms, where down is positive y: 30 degrees gives (0.866, 0.5) and -30
// gives (0.866, -0.5). Because its length is 1, distances along it are pixels.
Point direction(double degreesBelowHorizontal) {
  const double radians = degreesBelowHorizontal * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians)};
}

// How far along `step` a ray from `from` runs before it leaves the box.
double exitParameter(Point from, Point step, double groundY) {
  // Each side of the box the ray heads for lowers this start value, and the nearest side wins. A
  // zero component is skipped, so nothing divides by zero; the tiny cosine left at 90 degrees
  // gives a huge distance that loses to the ground's.
  double t = 1e9;
  if (step.x > 0) t = std::min(t, (boxRight - from.x) / step.x);
  if (step.x < 0) t = std::min(t, (boxLeft - from.x) / step.x);
  if (step.y > 0) t = std::min(t, (groundY - from.y) / step.y);
  if (step.y < 0) t = std::min(t, (boxTop - from.y) / step.y);
  // A start on or past the side it heads for gives zero or less; the ray then ends where it begins
  // instead of running backwards.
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
  // Walks the edges in order, keeping each inside corner and adding a point where an edge changes
  // side. The crossing is asked for only when the two ends lie on different sides, so its divisor
  // is not zero. An empty polygon skips the loop and the remainder by its size.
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
  // At 3200 pixels the straight pieces between the arc's points also stay well outside the box, so
  // none of them shows as a cut corner.
  constexpr double arcRadius = 4 * canvasWidth;
  std::vector<Point> polygon{lens};
  // Running to arcSteps inclusive gives 25 points, the first exactly on the upper edge and the
  // last exactly on the lower one.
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
  // Each cut works on the result of the one before. The four sides are those exitParameter uses,
  // so the filled view ends where the lines of its edges end.
  polygon = clippedBy(
      polygon, [](Point p) { return p.x >= boxLeft; }, atX(boxLeft));
  polygon = clippedBy(
      polygon, [](Point p) { return p.x <= boxRight; }, atX(boxRight));
  polygon = clippedBy(
      polygon, [](Point p) { return p.y >= boxTop; }, atY(boxTop));
  return clippedBy(
      polygon, [groundY](Point p) { return p.y <= groundY; }, atY(groundY));
}

constexpr double labelSize = 13;

// The drawing and its labels: every line drawn is kept by the placer, and
// every label goes where it covers none of them and no other label; one
// that finds no room is said on the row of the scale bar.
struct Drawing {
  std::string svg;
  // Kept apart from the shapes so that all labels can be written after them, whatever order the
  // calls came in.
  std::string labels;
  LabelPlacer placer{{0, 0, canvasWidth, 1e9}};
  // Labels that found no room, in the order they were tried; sideViewSvg writes them out at the
  // end.
  std::vector<std::string> notes;

  // Writes the line and registers it with the placer in one step, so a line drawn here is an
  // obstacle for later labels. The id and the attributes go in as they are and must already be
  // valid markup; an empty id leaves the attribute out.
  void line(std::string_view id, Point a, Point b, std::string_view attributes, double width) {
    append(svg, "<line");
    if (!id.empty()) append(svg, " id=\"", id, "\"");
    append(svg, " x1=\"", coordinate(a.x), "\" y1=\"", coordinate(a.y), "\" x2=\"", coordinate(b.x),
           "\" y2=\"", coordinate(b.y), "\" stroke-width=\"", fixedNumber(width, 2), "\" ", attributes,
           "/>\n");
    placer.addLine(a.x, a.y, b.x, b.y, width);
  }
  // Escapes the content but not extra, which is ready markup starting with its own space. The
  // placer hears nothing from here: a caller with a fixed spot has to add the box itself.
  void text(const LabelSpot& at, std::string_view content, std::string_view extra = {},
            double size = labelSize) {
    append(labels, "<text x=\"", coordinate(at.x), "\" y=\"", coordinate(at.y), "\" font-size=\"",
           fixedNumber(size, 1), "\"");
    if (at.anchor != TextAnchor::Start) append(labels, " text-anchor=\"", anchorName(at.anchor), "\"");
    append(labels, extra, ">", escapedMarkup(content), "</text>\n");
  }
  // Returns false when no spot was free; the content is then in the notes, so callers need not
  // handle the failure.
  bool label(std::string_view content, std::span<const LabelSpot> spots, std::string_view extra = {}) {
    if (const std::optional<LabelSpot> spot = placer.place(content, labelSize, spots)) {
      text(*spot, content, extra);
      return true;
    }
    notes.emplace_back(content);
    return false;
  }
};

// Spots on both sides of a line, at points along it from the middle out.
std::vector<LabelSpot> spotsAlong(Point a, Point b) {
  // Seven points, two gaps and four anchors make 56 candidates. The spots below the line get 10
  // more than those above, because y is the text's baseline and the letters rise from it towards
  // the line.
  std::vector<LabelSpot> spots;
  for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8}) {
    const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    for (const double gap : {8.0, 24.0}) {
      spots.push_back({p.x + 4, p.y - gap, TextAnchor::Start});
      spots.push_back({p.x - 4, p.y + gap + 10, TextAnchor::End});
      spots.push_back({p.x, p.y - gap, TextAnchor::Middle});
      spots.push_back({p.x, p.y + gap + 10, TextAnchor::Middle});
    }
  }
  return spots;
}

// A measured length with end ticks: the mast's height, the ground distance.
void appendDimension(Drawing& d, Point a, Point b) {
  const std::string attributes = "stroke=\"" + std::string(inkColour) + "\"";
  d.line({}, a, b, attributes, 1);
  // Exact comparison works because callers build both ends of an upright line from the same
  // expression. The ticks run across the line, 4 pixels to each side.
  const bool upright = a.x == b.x;
  for (const Point end : {a, b}) {
    const Point from = upright ? Point{end.x - 4, end.y} : Point{end.x, end.y - 4};
    const Point to = upright ? Point{end.x + 4, end.y} : Point{end.x, end.y + 4};
    d.line({}, from, to, attributes, 1);
  }
}

void appendScaleBar(Drawing& d, const std::string& ids, const Scale& scale, const std::string& unit) {
  // The longest bar allowed is turned into world units first: at 50 pixels a unit that is 3.2,
  // which gives a bar of 2, drawn 100 pixels long.
  const double bar = scaleBarLength(scaleBarLongestPx / scale.pixelsPerUnit);
  const double y = scale.groundY + scaleBarBelowGround;
  const Point left{boxLeft, y};
  const Point right{boxLeft + bar * scale.pixelsPerUnit, y};
  const std::string ink = "stroke=\"" + std::string(inkColour) + "\"";
  d.line(ids + "scale-bar", left, right, ink, 2);
  for (const Point end : {left, right}) d.line({}, {end.x, end.y - 5}, {end.x, end.y + 5}, ink, 2);
  // Twelve decimals with the trailing zeros dropped show 0.2 as 0.2 and still keep the digits of
  // very short bars.
  const std::string text = fixedNumber(bar, 12) + " " + unit;
  const LabelSpot spot{right.x + 8, y + 4.5, TextAnchor::Start};
  // This label has one fixed spot and does not ask for a place, so its box is added by hand to
  // keep later labels off it.
  d.placer.addBox(textBox(spot.x, spot.y, spot.anchor, text, labelSize));
  d.text(spot, text, " id=\"" + ids + "scale-bar-label\"");
}

void appendGround(Drawing& d, const std::string& ids, const optics::MountingGeometry& g, const Scale& scale,
                  const std::string& unit) {
  append(d.svg, "<rect x=\"", coordinate(boxLeft), "\" y=\"", coordinate(scale.groundY), "\" width=\"",
         coordinate(boxRight - boxLeft), "\" height=\"8\" fill=\"#efe9df\"/>\n");
  d.line(ids + "ground", {boxLeft, scale.groundY}, {boxRight, scale.groundY},
         "stroke=\"" + std::string(groundColour) + "\"", 2);
  // With no ground in view the whole stretch from the mast to the right edge is blind. A nearest
  // distance of zero puts the end at the mast, and no bar is drawn.
  const double blindEnd = g.ground ? std::min(scale.x(g.ground->nearest), boxRight) : boxRight;
  if (blindEnd > mastX) {
    append(d.svg, "<rect id=\"", ids, "blind-zone\" x=\"", coordinate(mastX), "\" y=\"",
           coordinate(scale.groundY - 3), "\" width=\"", coordinate(blindEnd - mastX),
           "\" height=\"6\" fill=\"", blindColour, "\"/>\n");
    d.placer.addBox({mastX, scale.groundY - 3, blindEnd, scale.groundY + 3});
  }
  const std::string blindText = !g.ground ? std::string("no ground seen")
                                : g.ground->nearest > 0
                                    ? "blind zone " + length(g.ground->nearest, Rounding::Up) + " " + unit
                                    : std::string("no blind zone");
  // The two rows lie on either side of the distance's dimension line, which runs 40 below the
  // ground with its own label near 56.
  const std::array<LabelSpot, 2> blindSpots = {{{mastX + 4, scale.groundY + 20, TextAnchor::Start},
                                                {mastX + 4, scale.groundY + 70, TextAnchor::Start}}};
  d.label(blindText, blindSpots, " fill=\"#b03a3c\"");
  if (!g.ground) return;
  const std::optional<double>& farthest = g.ground->farthest;
  const std::string seen = farthest ? "ground seen to " + length(*farthest, Rounding::Down) + " " + unit
                                    : "ground seen to the horizon";
  // Named at the right end of the row below the ground; marked on it when
  // it falls inside the picture.
  const bool drawn = farthest && scale.x(*farthest) <= boxRight;
  // The test is on the canvas, not on scaleFor's limit: a tall mast leaves spare width. With mast
  // 10 and target at 5 there are 14.8 pixels a unit and room for 44.5 units, so ground seen to 40
  // is marked although it is more than twice 5.
  if (drawn) {
    const double x = scale.x(*farthest);
    d.line({}, {x, scale.groundY - 7}, {x, scale.groundY + 7}, "stroke=\"" + std::string(edgeColour) + "\"",
           1);
  }
  const std::array<LabelSpot, 2> seenSpots = {
      {{boxRight, scale.groundY + 20, TextAnchor::End}, {boxRight, scale.groundY + 70, TextAnchor::End}}};
  // The arrow says that the ground goes on past the right edge; the horizon gets it too, having no
  // distance to mark.
  d.label(drawn ? seen : seen + " \u2192", seenSpots);
}

void appendPerson(Drawing& d, const std::string& ids, const optics::MountingGeometry& g, const Scale& scale) {
  const optics::MountedCamera& c = g.camera;
  const double x = scale.x(c.groundDistance);
  const double tall = c.personHeight * scale.pixelsPerUnit;
  // The body is 16 % of the height, held between 3 and 18 pixels: a person 57.6 pixels tall is
  // drawn 9.2 wide.
  const double width = std::clamp(tall * 0.16, 3.0, 18.0);
  if (tall > 0) {
    append(d.svg, "<line id=\"", ids, "person\" x1=\"", coordinate(x), "\" y1=\"", coordinate(scale.groundY),
           "\" x2=\"", coordinate(x), "\" y2=\"", coordinate(scale.groundY - tall), "\" stroke=\"",
           personColour, "\" stroke-opacity=\"0.75\" stroke-width=\"", coordinate(width), "\"/>\n");
    // The head's centre lies one radius below the top, so the circle just reaches the person's
    // full height and adds nothing to it.
    append(d.svg, "<circle cx=\"", coordinate(x), "\" cy=\"", coordinate(scale.groundY - tall + width * 0.7),
           "\" r=\"", coordinate(width * 0.7), "\" fill=\"", personColour, "\"/>\n");
    d.placer.addBox({x - width / 2, scale.groundY - tall, x + width / 2, scale.groundY});
  }
  const Point target = scale.at(c.groundDistance, c.targetHeight);
  append(d.svg, "<circle id=\"", ids, "target\" cx=\"", coordinate(target.x), "\" cy=\"",
         coordinate(target.y), "\" r=\"5\" fill=\"", targetColour, "\" stroke=\"", inkColour,
         "\" stroke-width=\"1\"/>\n");
  d.placer.addBox({target.x - 6, target.y - 6, target.x + 6, target.y + 6});
}

// Run separately from appendPerson, after the mast, the slant line and the dimensions are
// registered, so that these labels keep clear of them too. The width is worked out as appendPerson
// does it; change both together.
void appendPersonLabels(Drawing& d, const optics::MountingGeometry& g, const Scale& scale,
                        const std::string& unit) {
  const optics::MountedCamera& c = g.camera;
  const Point target = scale.at(c.groundDistance, c.targetHeight);
  const double tall = c.personHeight * scale.pixelsPerUnit;
  const double width = std::clamp(tall * 0.16, 3.0, 18.0);
  std::vector<LabelSpot> spots;
  // Gaps count from half the body's width, so that a label beside the target also clears the
  // person.
  for (const double gap : {width / 2 + 6, width / 2 + 22}) {
    for (const LabelSpot& spot : spotsAround(target.x, target.y, gap, labelSize)) spots.push_back(spot);
  }
  d.label("target " + length(c.targetHeight) + " " + unit, spots);
  spots.clear();
  const Point head{target.x, scale.groundY - tall};
  for (const double gap : {width / 2 + 6, width / 2 + 22, width / 2 + 38}) {
    for (const LabelSpot& spot : spotsAround(head.x, head.y, gap, labelSize)) spots.push_back(spot);
  }
  d.label(std::string(g.personInView ? "whole person " : "person ") + length(c.personHeight) + " " + unit,
          spots);
}

// "22.6° down", "45.0° up", "level".
std::string downOrUp(double degrees) {
  const std::string shown = angle(std::abs(degrees));
  // Compares the rounded text, not the number, so that 0.04 degrees reads as level and not as 0.0
  // degrees down.
  if (shown == angle(0)) return "level";
  return shown + (degrees > 0 ? "\u00b0 down" : "\u00b0 up");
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
  // Escaped once here, because the ids are joined into the markup without further escaping.
  const std::string ids = escapedMarkup(picture.idPrefix);
  const std::string unit = escapedMarkup(picture.unitName);
  const std::string width = fixedNumber(canvasWidth, 0);
  const std::string height = fixedNumber(scale.groundY + belowGround, 2);
  const Point lens = scale.at(0, c.mountingHeight);
  const Point target = scale.at(c.groundDistance, c.targetHeight);
  // Angles count downwards from the horizontal, so the upper edge has the smaller one: tilt 20
  // with an angle of view of 50 gives -5, slightly upwards, and 45.
  const double upperDeg = g.tiltDeg - c.verticalAngleDeg / 2;
  const double lowerDeg = g.tiltDeg + c.verticalAngleDeg / 2;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
         "\" viewBox=\"0 0 ", width, ' ', height, "\" font-family=\"DejaVu Sans, sans-serif\" fill=\"",
         inkColour, "\">\n");
  append(svg, "<title>", escapedMarkup(picture.title), "</title>\n");
  append(svg, "<rect width=\"", width, "\" height=\"", height, "\" fill=\"", backgroundColour, "\"/>\n");

  Drawing d;
  append(d.svg, "<polygon id=\"", ids, "view\" points=\"");
  for (const Point p : viewPolygon(lens, upperDeg, lowerDeg, scale.groundY))
    append(d.svg, coordinate(p.x), ',', coordinate(p.y), ' ');
  append(d.svg, "\" fill=\"", viewColour, "\"/>\n");
  const std::string edge = "stroke=\"" + std::string(edgeColour) + "\"";
  d.line(ids + "upper-edge", lens, rayEnd(lens, upperDeg, scale.groundY), edge, 1.5);
  d.line(ids + "lower-edge", lens, rayEnd(lens, lowerDeg, scale.groundY), edge, 1.5);
  d.line(ids + "axis", lens, rayEnd(lens, g.tiltDeg, scale.groundY), edge + " stroke-dasharray=\"8 5\"", 1.5);

  // The three lines of the heading, which no label may cover.
  const std::string subtitle = "Height " + length(c.mountingHeight) + " " + unit + ", tilt " +
                               downOrUp(g.tiltDeg) + ", vertical angle of view " + angle(c.verticalAngleDeg) +
                               "\u00b0, target " + downOrUp(g.angleToTargetDeg);
  const std::string status = statusLine(g);
  // A long title is set smaller, so that it stays on the picture.
  const double titleSize =
      std::clamp(17 * (canvasWidth - 2 * boxLeft) / textWidth(picture.title, 17, true), 12.0, 17.0);
  // The heading is reserved now but written at the very end; positions and sizes here must match
  // those final calls.
  d.placer.addBox(textBox(boxLeft, 30, TextAnchor::Start, picture.title, titleSize, true));
  d.placer.addBox(textBox(boxLeft, 50, TextAnchor::Start, subtitle, labelSize));
  d.placer.addBox(textBox(boxLeft, 68, TextAnchor::Start, status, labelSize));

  // Drawn before the mast and the slant line, which therefore lie over the person.
  appendPerson(d, ids, g, scale);
  d.line(ids + "mast", {mastX, scale.groundY}, lens, "stroke=\"#5a5a5a\"", 5);
  // The body is drawn round the origin, turned there and then moved to the lens, so it tilts about
  // the lens. A positive SVG rotation is clockwise, which turns the front down just as a positive
  // tilt does.
  append(d.svg, "<rect id=\"", ids, "camera\" x=\"-7\" y=\"-6\" width=\"24\" height=\"12\" rx=\"2\" fill=\"",
         inkColour, "\" transform=\"translate(", coordinate(lens.x), ' ', coordinate(lens.y), ") rotate(",
         coordinate(g.tiltDeg), ")\"/>\n");
  d.placer.addBox({lens.x - 10, lens.y - 10, lens.x + 20, lens.y + 10});
  d.line(ids + "slant", lens, target, "stroke=\"" + std::string(slantColour) + "\"", 2);
  appendDimension(d, {mastX - 12, scale.groundY}, {mastX - 12, lens.y});
  // A target directly below the camera has no distance to measure, so both the dimension line and
  // its label are left out.
  const bool distanceShown = c.groundDistance > 0;
  if (distanceShown) appendDimension(d, {mastX, scale.groundY + 40}, {target.x, scale.groundY + 40});
  // The first labels are placed in here, so the shapes above must be registered by now. From here
  // on an earlier label has the first choice and later ones make way.
  appendGround(d, ids, g, scale, unit);
  appendScaleBar(d, ids, scale, unit);

  appendPersonLabels(d, g, scale, unit);
  d.label("slant " + length(g.slantDistance) + " " + unit, spotsAlong(lens, target), " fill=\"#2d5a8a\"");
  {
    // Near the lens, above the upper edge or below the lower one.
    std::vector<LabelSpot> spots;
    for (const double along : {40.0, 80.0, 120.0}) {
      const Point up = rayEnd(lens, upperDeg, scale.groundY);
      // Inside this loop the name hides the function length(). A ray that ends at the lens has
      // length zero and is skipped before the division.
      const double length = std::hypot(up.x - lens.x, up.y - lens.y);
      if (length <= 0) continue;
      // Capped at 1, so an edge shorter than the distance wanted offers its end point.
      const double t = std::min(1.0, along / length);
      spots.push_back({lens.x + (up.x - lens.x) * t, lens.y + (up.y - lens.y) * t - 8, TextAnchor::Start});
    }
    for (const LabelSpot& spot : spotsAround(lens.x, lens.y, 24, labelSize)) spots.push_back(spot);
    d.label("tilt " + downOrUp(g.tiltDeg), spots);
  }
  {
    // Left of the mast: its height, on two lines where one does not fit.
    const double middleY = (scale.groundY + lens.y) / 2;
    const std::string heightText = length(c.mountingHeight) + " " + unit;
    const std::array<LabelSpot, 3> spots = {{{mastX - 18, middleY + 12, TextAnchor::End},
                                             {mastX - 18, scale.groundY - 8, TextAnchor::End},
                                             {mastX - 18, lens.y + 16, TextAnchor::End}}};
    if (const std::optional<LabelSpot> spot = d.placer.place(heightText, labelSize, spots)) {
      d.text(*spot, heightText);
      const std::array<LabelSpot, 1> above = {{{spot->x, spot->y - 19, TextAnchor::End}}};
      // The word is a bonus: without room above the figure it is dropped and the figure stands
      // alone. A figure without room goes to the notes with its word.
      if (d.placer.place("height", labelSize, above)) d.text(above[0], "height");
    } else {
      d.notes.push_back("height " + heightText);
    }
  }
  if (distanceShown) {
    const double middleX = (mastX + target.x) / 2;
    const std::array<LabelSpot, 4> spots = {{{middleX, scale.groundY + 56, TextAnchor::Middle},
                                             {target.x, scale.groundY + 56, TextAnchor::Start},
                                             {target.x + 8, scale.groundY + 44, TextAnchor::Start},
                                             {mastX, scale.groundY + 56, TextAnchor::Start}}};
    d.label("distance " + length(c.groundDistance) + " " + unit, spots);
  }
  // What found no room, on the scale bar's row, right of it.
  double noteX = boxLeft + 240;
  // The notes start at x = 260. The scale bar ends at 180 at the latest, which leaves its own
  // label room in between. Notes run on to the right, each moved on by its measured width and 18
  // pixels.
  for (const std::string& note : d.notes) {
    const std::array<LabelSpot, 1> spot = {
        {{noteX, scale.groundY + scaleBarBelowGround + 4.5, TextAnchor::Start}}};
    d.text(spot[0], note);
    noteX += textWidth(note, labelSize) + 18;
  }

  svg += d.svg;
  svg += d.labels;
  // The buffer is used again for the heading; without clearing it the labels already added would
  // be written twice.
  d.labels.clear();
  d.text({boxLeft, 30, TextAnchor::Start}, picture.title, " font-weight=\"bold\"", titleSize);
  d.text({boxLeft, 50, TextAnchor::Start}, subtitle);
  d.text({boxLeft, 68, TextAnchor::Start}, status);
  svg += d.labels;
  svg += "</svg>\n";
  return svg;
}

}  // namespace report
