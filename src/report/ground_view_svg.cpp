/*
 * Draws a plan view as SVG text in one pass. The levels are sorted highest first, then layoutFor
 * fixes the plane, the cut, the scale and the main positions, and a GroundView reads that layout
 * while it writes. Shapes collect in one buffer in painting order and labels in a second one that
 * is written over it; a figure that finds no free spot becomes a note under the scale bar. The
 * label placer knows only what was registered before a label asks for room, so the order of the
 * steps in write decides which labels get the better spots.
 */
#include "report/ground_view_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "report/label_placement.hpp"
#include "report/level_colours.hpp"
#include "report/markup_text.hpp"
#include "report/scale_bar.hpp"

namespace report {
namespace {

constexpr double canvasWidth = 800;
constexpr double mastX = 50;
constexpr double boxRight = 770;
// The drawing starts below the title lines, and is at most this tall; a
// long narrow field makes it lower.
constexpr double boxTop = 74;
constexpr double tallestDrawing = 160;
constexpr double rowSpacing = 17;
constexpr double labelSize = 12;
constexpr double titleSize = 16;
constexpr double descentBelow = 4;  // a label's descenders below its baseline
constexpr double scaleBarLongestPx = 160;
// Farther than this many times the rest, the far edge is only named.
constexpr double farEdgeShownUpTo = 2;

constexpr std::string_view groundColour = "#dfe8f1";
constexpr std::string_view blindColour = "#f4c7c3";
constexpr std::string_view edgeColour = "#44546a";
constexpr std::string_view targetColour = "#f28e2b";
constexpr std::string_view inkColour = "#222222";

std::string coordinate(double x) { return fixedNumber(x, 2); }

struct Point {
  double x;
  double y;
};

// What is drawn, in the world: the plane, its edges, the bands.
struct Layout {
  double planeHeight = 0;  // the ground, or the target's level when no ground is seen
  std::optional<optics::GroundSeen> seen;
  double nearEdge = 0;  // behind the mast (below 0) where the view reaches straight down
  double drawnTo = 0;   // the far edge, or the cut
  bool cut = false;     // the view goes on beyond drawnTo
  std::string cutBy;    // the level that ends at the cut
  double pixelsPerUnit = 1;
  double origin = 0;   // the ground distance drawn at the left edge: 0, the mast, or behind it
  double centreY = 0;  // the axis
  double rulerY = 0;   // the ground distances under the drawing
  double drawingRight = 0;
};

// The width grows with the depth along the axis, which turns negative far enough behind the mast.
// Clamping at 0 keeps the two sides of a strip from changing places there.
double widthAt(const optics::MountingGeometry& g, double planeHeight, double x) {
  return std::max(0.0,
                  optics::fieldWidthAt(optics::axialDepthAt(g, x, planeHeight), g.camera.horizontalAngleDeg));
}

// A level and its colour, which follows its place among the levels given,
// as in the coverage picture.
struct Band {
  GroundBand level;
  std::string_view colour;
};

std::vector<Band> highestFirst(const std::vector<GroundBand>& levels) {
  std::vector<Band> bands;
  bands.reserve(levels.size());
  // The colour is taken from the index before the sort, so a level keeps its colour wherever the
  // sort puts it.
  for (std::size_t i = 0; i < levels.size(); ++i) bands.push_back({levels[i], levelColour(i)});
  // Stable, so that levels with equal figures stay in the order given and the output does not
  // vary.
  std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
    return a.level.pixelsPerMetre > b.level.pixelsPerMetre;
  });
  return bands;
}

// Settles everything that depends on the whole picture before a line is written: first the plane,
// then how far to draw, then the scale and the heights that follow from it. The bands only
// influence where the drawing may be cut.
Layout layoutFor(const GroundViewPicture& picture, const std::vector<Band>& bands) {
  const optics::MountingGeometry& g = picture.geometry;
  const optics::MountedCamera& c = g.camera;
  Layout layout;
  layout.seen = g.ground;
  // Without ground in view the plane at the target's height stands in for it. From here on
  // layout.seen means the plane drawn, while g.ground still tells whether that plane is the
  // ground.
  if (!layout.seen) {
    layout.planeHeight = c.targetHeight;
    layout.seen = optics::planeSeen(g, c.targetHeight);
  }
  const double target = c.groundDistance;
  if (!layout.seen) {
    // Neither plane is seen, so there are no edges; the drawing only has to reach the target, and
    // the mounting height keeps its length above zero when the target is at the mast.
    layout.drawnTo = std::max(target, c.mountingHeight);
  } else {
    // Ground seen behind the mast is given as a positive length and becomes a negative distance
    // here; later code tells the cases apart by the sign of nearEdge.
    layout.nearEdge = layout.seen->behind > 0 ? -layout.seen->behind : layout.seen->nearest;
    // No farthest point means the view runs to the horizon; infinity lets the comparisons below
    // treat that as an ordinary far edge.
    const double far = layout.seen->farthest.value_or(std::numeric_limits<double>::infinity());
    // Where the lowest level ends for a target standing on the plane.
    double lowestEnd = 0;
    for (const Band& band : bands) {
      const double end = optics::groundDistanceAtDepth(g, band.level.axialReach, c.targetHeight);
      // A level without a finite end cannot set a cut. The strict comparison lets the first of two
      // equal ends give the name.
      if (std::isfinite(end) && end > lowestEnd) {
        lowestEnd = end;
        layout.cutBy = band.level.name;
      }
    }
    // With the target at 10, the near edge at 4, the mounting height 3 and the lowest level ending
    // at 15, wanted is max(15, 11, 5.2, 1.5) = 15 and rest is max(10, 4, 1.5) = 10.
    const double wanted = std::max({lowestEnd, target * 1.1, layout.nearEdge * 1.3, c.mountingHeight * 0.5});
    const double rest = std::max({target, layout.nearEdge, c.mountingHeight * 0.5});
    layout.drawnTo = far;
    if (far > wanted || far > farEdgeShownUpTo * rest) {
      // At most twice the rest is drawn, so a level ending at 30 with a rest of 10 is cut at 20.
      // The outer maximum keeps some of the plane visible beyond the near edge.
      layout.drawnTo = std::max(std::min(wanted, farEdgeShownUpTo * rest), layout.nearEdge * 1.3);
      layout.cut = layout.drawnTo < far;
      // A cut just short of the far edge hides the edge for nothing.
      if (far <= layout.drawnTo * 1.25) {
        // With a cut at 15 and the far edge at 18, 18 is within 15 * 1.25 = 18.75, so the drawing
        // runs on to the true edge.
        layout.drawnTo = far;
        layout.cut = false;
      }
    }
    // The name is dropped when no level has a finite end above 0 or the drawing stops short of
    // that end; the subtitle then gives a distance instead.
    if (!(lowestEnd > 0) || layout.drawnTo < lowestEnd) layout.cutBy.clear();
    // Keeps the far edge beyond the near one even when both are equal; the tiny addend covers a
    // near edge at 0, where the factor alone changes nothing.
    if (layout.drawnTo <= layout.nearEdge) layout.drawnTo = layout.nearEdge * 1.3 + 1e-9;
  }
  // From the mast, or from the ground seen behind it.
  layout.origin = std::min(0.0, layout.nearEdge);
  // The target may lie beyond the plane drawn and must still fit on the picture.
  const double farthest = std::max(layout.drawnTo, target);
  const double across = std::max(farthest - layout.origin, 1e-9);
  // The width changes linearly with distance until it is clamped at 0, so the larger of the two
  // end widths is the widest of all.
  double widest =
      std::max(widthAt(g, layout.planeHeight, layout.origin), widthAt(g, layout.planeHeight, farthest));
  // A field without width would divide by zero in the scale below.
  if (widest <= 0) widest = across;
  // The tighter of the two limits wins, so that both directions share one scale. For 20 units
  // across and 10 wide, 690 / 20 = 34.5 and 160 / 10 = 16 give 16 pixels per unit.
  layout.pixelsPerUnit = std::min((boxRight - 30 - mastX) / across, tallestDrawing / widest);
  // At least 40 pixels are set aside, so that a very narrow field still leaves room round the
  // axis. With a height of 160 the axis lies at 74 + 10 + 80 = 164 and the ruler at 268.
  const double drawingHeight = std::max(widest * layout.pixelsPerUnit, 40.0);
  layout.centreY = boxTop + 10 + drawingHeight / 2;
  layout.rulerY = boxTop + 20 + drawingHeight + 14;
  layout.drawingRight = mastX + across * layout.pixelsPerUnit;
  return layout;
}

class GroundView {
 public:
  // Keeps references to the picture, its geometry and the layout, so all of them must outlive the
  // view. The placer's canvas has no lower limit, because the height of the picture is known only
  // once everything is placed.
  GroundView(const GroundViewPicture& picture, const Layout& layout)
      : picture_(picture),
        g_(picture.geometry),
        layout_(layout),
        placer_({0, 0, canvasWidth, std::numeric_limits<double>::infinity()}),
        unit_(" " + picture.unitName) {}

  std::string write(const std::vector<Band>& bands);

 private:
  // With an origin of -2 and 16 pixels per unit, the mast at distance 0 lands at 50 + 32 = 82, not
  // at the left edge of the drawing.
  double x(double distance) const { return mastX + (distance - layout_.origin) * layout_.pixelsPerUnit; }
  double halfWidth(double distance) const {
    return widthAt(g_, layout_.planeHeight, distance) * layout_.pixelsPerUnit / 2;
  }
  std::string length(double value, Rounding rounding) const { return figureText(value, 2, rounding) + unit_; }

  void strip(double from, double to, std::string_view fill, std::string_view id);
  void line(Point a, Point b, std::string_view attributes, double width = 1);
  void text(const LabelSpot& spot, std::string_view content, double size = labelSize,
            std::string_view extra = {});
  void appendBands(const std::vector<Band>& bands);
  void appendEdges();
  void appendTarget();
  bool leaderLabel(std::string_view content, Point at, double clear, std::string_view extra = {});
  void appendTargetDot();
  void appendAxis();
  void appendLegendAndScale();
  void appendLegendBeside();
  std::string subtitle() const;

  const GroundViewPicture& picture_;
  const optics::MountingGeometry& g_;
  const Layout& layout_;
  LabelPlacer placer_;
  std::string unit_;
  std::string svg_;
  std::string labels_;  // written last, over everything drawn
  std::vector<std::string> notes_;
  // The lowest point that labels have reached so far; the legend starts below it, and in the end
  // it becomes the height of the picture.
  double bottom_ = 0;
  struct Legend {
    std::string text;
    std::string_view colour;
  };
  std::vector<Legend> legend_;
  bool legendBeside_ = false;
  double titleSize_ = titleSize;
};

constexpr double swatchSize = 12;

// Fills the trapezoid between two distances, symmetric about the axis. It is not registered with
// the placer, so labels may lie on the fill.
void GroundView::strip(double from, double to, std::string_view fill, std::string_view id) {
  const double a = halfWidth(from);
  const double b = halfWidth(to);
  append(svg_, "<path id=\"", escapedMarkup(picture_.idPrefix), escapedMarkup(id), "\" d=\"M",
         coordinate(x(from)), ' ', coordinate(layout_.centreY - a), " L", coordinate(x(to)), ' ',
         coordinate(layout_.centreY - b), " L", coordinate(x(to)), ' ', coordinate(layout_.centreY + b), " L",
         coordinate(x(from)), ' ', coordinate(layout_.centreY + a), " Z\" fill=\"", fill, "\"/>\n");
}

// Draws and registers in one step, so later labels keep off the line. Labels placed earlier are
// not checked: a caller who cannot rule out a clash asks lineIsFree first.
void GroundView::line(Point a, Point b, std::string_view attributes, double width) {
  append(svg_, "<line x1=\"", coordinate(a.x), "\" y1=\"", coordinate(a.y), "\" x2=\"", coordinate(b.x),
         "\" y2=\"", coordinate(b.y), "\" stroke-width=\"", fixedNumber(width, 2), "\" ", attributes, "/>\n");
  placer_.addLine(a.x, a.y, b.x, b.y, width);
}

// Only writes the label. Its room must already be reserved, by place or by addBox, or lie below
// all that was placed. The extra attributes go in as they are, while the content is escaped.
void GroundView::text(const LabelSpot& spot, std::string_view content, double size, std::string_view extra) {
  append(labels_, "<text x=\"", coordinate(spot.x), "\" y=\"", coordinate(spot.y), "\" font-size=\"",
         fixedNumber(size, 1), "\"");
  if (spot.anchor != TextAnchor::Start) append(labels_, " text-anchor=\"", anchorName(spot.anchor), "\"");
  append(labels_, extra, ">", escapedMarkup(content), "</text>\n");
  // What comes below the drawing starts below every label.
  bottom_ = std::max(bottom_, spot.y + descentBelow);
}

// Walks the levels from the highest down, each strip starting where the higher ones ended. With a
// near edge at 4 and ends at 6, 10 and 15, the strips are 4 to 6, 6 to 10 and 10 to 15. Needs
// layout_.seen to be set.
void GroundView::appendBands(const std::vector<Band>& bands) {
  const double target = g_.camera.targetHeight;
  const double far = layout_.seen->farthest.value_or(std::numeric_limits<double>::infinity());
  // Minus infinity leaves the first strip to start at the near edge, also when that lies behind
  // the mast.
  double start = -std::numeric_limits<double>::infinity();
  for (const Band& item : bands) {
    const GroundBand& band = item.level;
    const double end = optics::groundDistanceAtDepth(g_, band.axialReach, target);
    // The strip on the ground seen, and the part of it drawn.
    const double from = std::max(start, layout_.nearEdge);
    const double to = std::min(end, far);
    // Taking the maximum means a level that ends nearer than a higher one cannot pull the next
    // start back over ground already given.
    start = std::max(start, end);
    std::string entry = band.name + " " + fixedNumber(band.pixelsPerMetre, 1) + " px/m: ";
    if (to > from) {
      // The strip is clipped to what is drawn, but the legend keeps the true range and says when
      // it is cut or lies wholly beyond the cut.
      if (from < layout_.drawnTo)
        strip(from, std::min(to, layout_.drawnTo), item.colour, "band-" + band.name);
      // Behind the mast a distance is said as such, never as a negative one.
      const std::string start = from < 0 ? figureText(-from, 2, Rounding::Down) + unit_ + " behind the mast"
                                         : figureText(from, 2, Rounding::Up);
      entry += start;
      // The start is rounded up and the end down, so the range stated never claims more than the
      // level covers. The unit follows the last figure only, except that a start behind the mast
      // already carries its own.
      entry += std::isfinite(to) ? " to " + figureText(to, 2, Rounding::Down) + unit_
                                 : (from < 0 ? " on" : unit_ + " on");
      if (to > layout_.drawnTo) entry += from < layout_.drawnTo ? ", cut" : ", beyond the cut";
    } else {
      entry += g_.ground ? "not on the ground seen" : "not on the level seen";
    }
    legend_.push_back({std::move(entry), item.colour});
  }
}

// Draws the outline and then its labels, so the labels can avoid it. Needs layout_.seen to be set.
void GroundView::appendEdges() {
  const std::string edge = "stroke=\"" + std::string(edgeColour) + "\"";
  const double near = layout_.nearEdge;
  const double far = layout_.drawnTo;
  const Point nearTop{x(near), layout_.centreY - halfWidth(near)};
  const Point nearBottom{x(near), layout_.centreY + halfWidth(near)};
  const Point farTop{x(far), layout_.centreY - halfWidth(far)};
  const Point farBottom{x(far), layout_.centreY + halfWidth(far)};
  line(nearTop, farTop, edge, 1.5);
  line(nearBottom, farBottom, edge, 1.5);
  if (near != 0) line(nearTop, nearBottom, edge, 1.5);
  // A cut is not an edge of the view, hence the dashes.
  line(farTop, farBottom, layout_.cut ? edge + " stroke-dasharray=\"6 4\"" : edge, 1.5);

  // The widths, beside each edge's upper end, else below, else inside.
  const auto widthLabel = [&](double distance, Point top, Point bottom, bool outward) {
    const std::string content =
        length(widthAt(g_, layout_.planeHeight, distance), Rounding::Nearest) + " wide";
    // Away points out of the trapezoid: to the left at the near edge, to the right at the far one.
    // The spots are tried in the order listed.
    const double side = outward ? 5 : -5;
    const TextAnchor away = outward ? TextAnchor::Start : TextAnchor::End;
    const TextAnchor inward = outward ? TextAnchor::End : TextAnchor::Start;
    const std::array<LabelSpot, 11> spots = {{
        {top.x, top.y - 6, TextAnchor::Middle},
        {bottom.x, bottom.y + 15, TextAnchor::Middle},
        {top.x + side, top.y - 6, away},
        {bottom.x + side, bottom.y + 15, away},
        {top.x - side, top.y - 6, inward},
        {bottom.x - side, bottom.y + 15, inward},
        {top.x + side, (top.y + layout_.centreY) / 2 + 4, away},
        {top.x - side, top.y + 16, inward},
        {top.x - side, layout_.centreY - 8, inward},
        {top.x, top.y - 23, TextAnchor::Middle},
        {bottom.x, bottom.y + 32, TextAnchor::Middle},
    }};
    // Three stages: a spot beside the edge, then one farther off with a leader, then a note under
    // the scale bar, so the figure is not lost.
    if (const std::optional<LabelSpot> spot = placer_.place(content, labelSize, spots)) {
      text(*spot, content);
    } else if (!leaderLabel(content, top, 1)) {
      notes_.push_back(content);
    }
  };
  widthLabel(near, nearTop, nearBottom, false);
  widthLabel(far, farTop, farBottom, true);

  // The ground distances along a ruler under the drawing.
  const std::string ink = "stroke=\"" + std::string(inkColour) + "\"";
  line({x(std::min(0.0, near)), layout_.rulerY}, {x(far), layout_.rulerY}, ink);
  // Marks a distance on the ruler and tries three rows below it, with baselines 20, 37 and 54
  // under the ruler, each centred first. Ticks close together thus move their labels down rather
  // than overlap.
  const auto tick = [&](double distance, const std::string& content) {
    const double at = x(distance);
    line({at, layout_.rulerY - 4}, {at, layout_.rulerY + 4}, ink);
    std::vector<LabelSpot> spots;
    for (int row = 0; row < 3; ++row) {
      const double y = layout_.rulerY + 20 + row * rowSpacing;
      for (const TextAnchor anchor : {TextAnchor::Middle, TextAnchor::Start, TextAnchor::End})
        spots.push_back({at, y, anchor});
    }
    if (const std::optional<LabelSpot> spot = placer_.place(content, labelSize, spots)) {
      text(*spot, content);
      bottom_ = std::max(bottom_, spot->y);
    } else {
      notes_.push_back(content);
    }
  };
  // The mast comes first and so has first choice of the spots; the far edge, last, takes what is
  // left.
  tick(0, "mast");
  // Rounded up here and down at the far edge, so the figures stay within the range seen.
  if (near > 0) tick(near, "near edge " + length(near, Rounding::Up));
  // Straight down the view reaches behind the mast: no blind zone at all.
  if (near < 0) tick(near, length(-near, Rounding::Down) + " behind");
  if (layout_.cut) {
    tick(far, "drawn to " + length(far, Rounding::Down));
  } else {
    tick(far, "far edge " + length(far, Rounding::Down));
  }
}

void GroundView::appendTargetDot() {
  const Point at{x(g_.camera.groundDistance), layout_.centreY};
  append(svg_, "<circle id=\"", escapedMarkup(picture_.idPrefix), "target\" cx=\"", coordinate(at.x),
         "\" cy=\"", coordinate(at.y), "\" r=\"5\" fill=\"", targetColour, "\" stroke=\"", inkColour,
         "\" stroke-width=\"1\"/>\n");
  // One pixel more than the dot's radius on each side, to take in its outline.
  placer_.addBox({at.x - 6, at.y - 6, at.x + 6, at.y + 6});
}

// A label near a point, else farther off with a leader to it; `clear`:
// the half side of the square kept round the point.
bool GroundView::leaderLabel(std::string_view content, Point at, double clear, std::string_view extra) {
  for (const double gap : {clear + 3, clear + 20, clear + 37, clear + 54, clear + 71}) {
    // At size 12 a spot beside the point has its baseline 4.32 below it, within the target's first
    // gap of 9, and is skipped; the one above lies 9 + 3 = 12 away and is tried.
    for (const LabelSpot& spot : spotsAround(at.x, at.y, gap, labelSize)) {
      // Beside the point the axis or the edge may run through the label.
      if (spot.y - at.y < gap && at.y - spot.y < gap) continue;
      const bool above = spot.y < at.y;
      // The leader stops just under the descenders of a label above, or just over the capitals of
      // one below.
      const Point end{spot.x, above ? spot.y + 4 : spot.y - labelSize - 1};
      // The leader starts outside the square kept clear, whatever its direction.
      const double length = std::hypot(end.x - at.x, end.y - at.y);
      // Half the diagonal of the square widened by 2, so that a leader running into a corner
      // clears it too: for 6 this is 8 * 1.414, about 11.3.
      const double out = (clear + 2) * std::sqrt(2.0);
      const Point start{at.x + (end.x - at.x) * out / length, at.y + (end.y - at.y) * out / length};
      const bool leader = gap > clear + 3;
      // Must come before place, which registers the label's own box: the leader ends so close to a
      // label above it that it would then count as crossing it.
      if (leader && !placer_.lineIsFree(start.x, start.y, end.x, end.y)) continue;
      const std::array<LabelSpot, 1> one = {spot};
      if (!placer_.place(content, labelSize, one)) continue;
      // Drawn only once the label has its spot, so a failed try leaves no stray leader behind.
      if (leader) line(start, end, "stroke=\"#666666\"", 0.75);
      text(spot, content, labelSize, extra);
      return true;
    }
  }
  return false;
}

void GroundView::appendTarget() {
  const double distance = g_.camera.groundDistance;
  const std::string content = "target " + length(distance, Rounding::Nearest);
  // The white stroke painted under the letters keeps the label readable on the coloured strips.
  if (!leaderLabel(content, {x(distance), layout_.centreY}, 6,
                   " stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\""))
    notes_.push_back(content);
}

// Right of the drawing, one level a row, where the drawing leaves room.
void GroundView::appendLegendBeside() {
  double widest = 0;
  for (const Legend& item : legend_) widest = std::max(widest, textWidth(item.text, labelSize));
  // The column ends 12 short of the right side. Entries 300 wide put the swatches at 471, and a
  // drawing ending at 370 leaves more than the 40 asked for. Otherwise nothing is written here and
  // the legend goes below the drawing.
  const double left = canvasWidth - 12 - swatchSize - 5 - widest;
  if (legend_.empty() || left < layout_.drawingRight + 40) return;
  legendBeside_ = true;
  double y = boxTop + 12;
  for (const Legend& item : legend_) {
    append(svg_, "<rect x=\"", coordinate(left), "\" y=\"", coordinate(y - 10),
           "\" width=\"12\" height=\"12\" fill=\"", item.colour, "\"/>\n");
    text({left + 17, y, TextAnchor::Start}, item.text);
    // Each row is reserved to the canvas edge, which keeps the edge and target labels placed later
    // out of the legend.
    placer_.addBox({left - 2, y - 12, canvasWidth, y + 4});
    bottom_ = std::max(bottom_, y);
    y += rowSpacing + 2;
  }
}

void GroundView::appendLegendAndScale() {
  bottom_ = std::max(bottom_, layout_.rulerY);
  // Swatch and text, as many to a row as the width takes.
  double y = bottom_ + 24;
  double at = 20;
  for (const Legend& item : legend_) {
    if (legendBeside_) break;
    const double width = 18 + textWidth(item.text, labelSize) + 22;
    // Entries with 200 of text take 240 each, so three fit in a row. The test on 20 keeps an entry
    // wider than the row from leaving an empty row before it.
    if (at > 20 && at + width > canvasWidth - 10) {
      at = 20;
      y += rowSpacing + 2;
    }
    append(svg_, "<rect x=\"", coordinate(at), "\" y=\"", coordinate(y - 10),
           "\" width=\"12\" height=\"12\" fill=\"", item.colour, "\"/>\n");
    text({at + 17, y, TextAnchor::Start}, item.text);
    at += width;
  }
  if (!legend_.empty() && !legendBeside_) y += rowSpacing + 8;

  // The limit is turned into the picture's unit first, 160 / 16 = 10 units, and the length chosen
  // is turned back into pixels for drawing.
  const double bar = scaleBarLength(scaleBarLongestPx / layout_.pixelsPerUnit);
  const double right = 20 + bar * layout_.pixelsPerUnit;
  append(svg_, "<g stroke=\"", inkColour, "\" stroke-width=\"2\"><line id=\"",
         escapedMarkup(picture_.idPrefix), "scale-bar\" x1=\"20\" y1=\"", coordinate(y), "\" x2=\"",
         coordinate(right), "\" y2=\"", coordinate(y), "\"/>");
  for (const double end : {20.0, right})
    append(svg_, "<line x1=\"", coordinate(end), "\" y1=\"", coordinate(y - 5), "\" x2=\"", coordinate(end),
           "\" y2=\"", coordinate(y + 5), "\"/>");
  append(svg_, "</g>\n");
  text({right + 8, y + 4.5, TextAnchor::Start}, fixedNumber(bar, 12) + unit_, labelSize,
       " id=\"" + escapedMarkup(picture_.idPrefix) + "scale-bar-label\"");
  for (const std::string& note : notes_) {
    y += rowSpacing + 2;
    text({20, y, TextAnchor::Start}, note);
  }
  // The final height, with a margin under the last row; y already lies below everything else, so
  // no maximum is needed.
  bottom_ = y + 12;
}

// The axis, dashed, from the camera to the end of what is drawn; the camera on it.
void GroundView::appendAxis() {
  // Runs on to the target when that lies beyond the plane drawn, matching the width the scale was
  // chosen for.
  line({x(0), layout_.centreY}, {x(std::max(layout_.drawnTo, g_.camera.groundDistance)), layout_.centreY},
       "stroke=\"" + std::string(edgeColour) + "\" stroke-dasharray=\"8 5\"");
  append(svg_, "<circle cx=\"", coordinate(x(0)), "\" cy=\"", coordinate(layout_.centreY),
         "\" r=\"6\" fill=\"", inkColour, "\"/>\n");
  placer_.addBox({x(0) - 7, layout_.centreY - 7, x(0) + 7, layout_.centreY + 7});
}

std::string GroundView::subtitle() const {
  const optics::MountedCamera& c = g_.camera;
  // The order of the tests matters: a layout without a plane also has no ground, and would
  // otherwise be described as showing the target's level.
  if (!layout_.seen) return "No ground in view, nor the level of the target: the camera and the target alone";
  if (!g_.ground)
    return "No ground in view: the level of the target, " + length(c.targetHeight, Rounding::Nearest) +
           " up, seen from above";
  std::string line = "Ground seen from above, ground distances from the mast";
  if (layout_.cut) {
    line += layout_.cutBy.empty() ? ", drawn to " + length(layout_.drawnTo, Rounding::Down)
                                  : ", drawn to where " + layout_.cutBy + " ends";
    line += layout_.seen->farthest ? "; seen to " + length(*layout_.seen->farthest, Rounding::Down)
                                   : std::string("; seen to the horizon");
  }
  return line;
}

std::string GroundView::write(const std::vector<Band>& bands) {
  const std::string subtitleLine = subtitle();
  // A long title is set smaller, so that it stays on the picture.
  titleSize_ = std::clamp(titleSize * (canvasWidth - 40) / textWidth(picture_.title, titleSize, true), 12.0,
                          titleSize);
  // The headings are reserved before anything else so that no label lands on them. The title's
  // size must be settled by now, since its box depends on it: a title 950 wide at 16 is set at 16
  // * 760 / 950 = 12.8.
  placer_.addBox(textBox(20, 26, TextAnchor::Start, picture_.title, titleSize_, true));
  placer_.addBox(textBox(20, 46, TextAnchor::Start, subtitleLine, 13));
  if (layout_.seen) {
    // Painting order: the bands go over the ground colour, so ground below the lowest level shows
    // through beyond them. The legend beside comes before the edges because their labels must
    // avoid it.
    if (layout_.nearEdge > 0) strip(0, layout_.nearEdge, blindColour, "blind-zone");
    strip(layout_.nearEdge, layout_.drawnTo, groundColour, "ground");
    appendBands(bands);
    appendLegendBeside();
  }
  appendAxis();
  appendTargetDot();
  // After the axis and the dot, so that the edge labels avoid both; the target's label then takes
  // what room remains.
  if (layout_.seen) appendEdges();
  appendTarget();
  // Under the camera; on another level than the ground it is only unseen.
  if (g_.ground && layout_.nearEdge > 0) {
    const double middle = x(layout_.nearEdge / 2);
    const std::array<LabelSpot, 2> spots = {{{middle, layout_.centreY - 8, TextAnchor::Middle},
                                             {middle, layout_.centreY + 17, TextAnchor::Middle}}};
    // When neither spot is free the words are simply left out; unlike the distances, they carry no
    // figure worth a note.
    if (const std::optional<LabelSpot> spot = placer_.place("blind zone", labelSize, spots))
      text(*spot, "blind zone", labelSize, " fill=\"#b03a3c\"");
  }
  appendLegendAndScale();

  const std::string width = fixedNumber(canvasWidth, 0);
  // Known only now, which is why the root element is written after the contents have been
  // collected.
  const std::string height = fixedNumber(std::ceil(bottom_), 0);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
         "\" viewBox=\"0 0 ", width, ' ', height, "\" font-family=\"DejaVu Sans, sans-serif\" fill=\"",
         inkColour, "\">\n");
  append(svg, "<title>", escapedMarkup(picture_.title), "</title>\n");
  append(svg, "<rect width=\"", width, "\" height=\"", height, "\" fill=\"#ffffff\"/>\n");
  svg += svg_;
  svg += labels_;
  // The headings bypass text(), so their positions and sizes must match the boxes reserved at the
  // start.
  append(svg, "<text x=\"20\" y=\"26\" font-size=\"", fixedNumber(titleSize_, 1), "\" font-weight=\"bold\">",
         escapedMarkup(picture_.title), "</text>\n");
  append(svg, "<text x=\"20\" y=\"46\" font-size=\"13\">", escapedMarkup(subtitleLine), "</text>\n");
  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::string groundViewSvg(const GroundViewPicture& picture) {
  const std::vector<Band> bands = highestFirst(picture.bands);
  const Layout layout = layoutFor(picture, bands);
  GroundView view(picture, layout);
  return view.write(bands);
}

}  // namespace report
