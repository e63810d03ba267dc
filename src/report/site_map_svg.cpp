/*
 * Draws a site plan as SVG: what the cameras cover, the zones with their gaps, walls and cameras,
 * with a scale bar and a legend. The frame function fits the site into the drawing area, and its
 * scale and offsets place everything on the map. Painting goes from the back to the front, and
 * strokes are recorded as obstacles on the way, so labels come only after the shapes. Cameras and
 * zones are matched with their cover by index, so both lists must have the same order. The text is
 * built in one string and sent to the stream at the end.
 */
#include "report/site_map_svg.hpp"

#include <algorithm>
#include <array>
#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "report/level_colours.hpp"
#include "report/markup_text.hpp"
#include "report/scale_bar.hpp"

namespace report {
namespace {

// The drawing area, a legend column right of it.
constexpr double areaLeft = 20;
constexpr double areaTop = 50;
constexpr double areaRight = 790;
constexpr double areaBottom = 700;
constexpr double legendX = 800;
constexpr double scaleBarLongestPx = 200;

constexpr std::string_view inkColour = "#222222";
constexpr std::string_view passColour = "#2e7d32";
constexpr std::string_view failColour = "#c62828";

std::string n(double x) { return fixedNumber(x, 2); }

void expandBy(site::Box& box, const site::Polygon& polygon) {
  // The outer ring is enough, since holes lie within it.
  for (const site::Point& p : polygon.outer()) site::bg::expand(box, p);
}

// An SVG path of polygons, y turned north up; holes by the even-odd rule.
template <typename Polygons>
std::string pathData(const SiteMapFrame& frame, const Polygons& polygons) {
  std::string d;
  const auto ring = [&](const auto& points) {
    // The last point of a ring is left out, being taken as a repeat of the first, and Z closes the
    // path. Writing i + 1 < size() keeps an empty ring from wrapping round below zero.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      append(d, i == 0 ? "M" : "L", n(frame.x(points[i].x())), ",", n(frame.y(points[i].y())), " ");
    d += "Z ";
  };
  for (const site::Polygon& polygon : polygons) {
    ring(polygon.outer());
    for (const auto& inner : polygon.inners()) ring(inner);
  }
  if (!d.empty()) d.pop_back();
  return d;
}

struct Rect {
  double x0, y0, x1, y1;
  // Strict comparisons: boxes that only share an edge do not overlap, so labels may touch.
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Segment {
  double x1, y1, x2, y2, width;
};

// Whether a stroke, drawn with butt ends, meets a box: by separating axes.
bool crosses(const Segment& line, const Rect& box) {
  const double length = std::hypot(line.x2 - line.x1, line.y2 - line.y1);
  // A line without length has no direction; leaving here avoids dividing by zero.
  if (length == 0) return false;
  const double ux = (line.x2 - line.x1) / length;
  const double uy = (line.y2 - line.y1) / length;
  const double nx = -uy * line.width / 2;
  const double ny = ux * line.width / 2;
  // The stroke as a rectangle: half its width to either side of the line, and nothing added beyond
  // the ends.
  const std::array<std::pair<double, double>, 4> stroke{{{line.x1 + nx, line.y1 + ny},
                                                         {line.x2 + nx, line.y2 + ny},
                                                         {line.x2 - nx, line.y2 - ny},
                                                         {line.x1 - nx, line.y1 - ny}}};
  const std::array<std::pair<double, double>, 4> corners{
      {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}}};
  // Two rectangles are apart exactly when their shadows on one of these directions are. A line
  // from (0, 0) to (10, 10), 1 wide, and a box from (6, 0) to (10, 3) overlap across and up; on
  // the line's normal the stroke covers -0.5 to 0.5 and the box -7.1 to -2.1, so they do not meet.
  const std::array<std::pair<double, double>, 4> axes{{{1, 0}, {0, 1}, {ux, uy}, {-uy, ux}}};
  for (const auto& [ax, ay] : axes) {
    double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
    for (const auto& [px, py] : stroke)
      a0 = std::min(a0, px * ax + py * ay), a1 = std::max(a1, px * ax + py * ay);
    for (const auto& [px, py] : corners)
      b0 = std::min(b0, px * ax + py * ay), b1 = std::max(b1, px * ax + py * ay);
    // Touching counts as apart, the same rule as in Rect::overlaps.
    if (a1 <= b0 || b1 <= a0) return false;
  }
  return true;
}

// Labels placed one by one, each at the first place round its anchor that
// meets no label placed before it and no line drawn: the anchor itself,
// then rings farther out. Beyond the last ring the first place is taken.
class Labels {
 public:
  // Records a stroke already drawn; it affects only labels placed after this call.
  void line(Segment segment) { lines_.push_back(segment); }
  void take(const Rect& r) { taken_.push_back(r); }

  // The baseline middle of a text of this size.
  // With `leader`, a place away from the anchor is joined to it by a line
  // that meets no label; leader() gives that line (none at the anchor).
  std::pair<double, double> place(double ax, double ay, double width, double height, bool atAnchor,
                                  bool leader = false) {
    // Cleared at the start, so that a label at its anchor or at the fallback place does not show
    // the previous label's leader.
    leader_.reset();
    // Seven distances in 16 directions give 112 places, the nearest ring tried in full before the
    // next.
    constexpr std::array<double, 7> rings{8, 16, 26, 38, 52, 68, 86};
    constexpr int directions = 16;
    const auto boxAt = [&](double cx, double cy) {
      // Two pixels are added on each side, so neighbouring texts do not run together.
      return Rect{cx - width / 2 - 2, cy - height / 2 - 2, cx + width / 2 + 2, cy + height / 2 + 2};
    };
    const auto fits = [&](const Rect& r) {
      // The labels are drawn in a clipped group; a text reaching over the area's edge would be cut
      // off.
      if (r.x0 < areaLeft || r.x1 > areaRight || r.y0 < areaTop || r.y1 > areaBottom) return false;
      if (std::any_of(taken_.begin(), taken_.end(), [&](const Rect& t) { return t.overlaps(r); }))
        return false;
      return std::none_of(lines_.begin(), lines_.end(), [&](const Segment& l) { return crosses(l, r); });
    };
    std::optional<std::pair<double, double>> first;
    const auto tryAt = [&](double cx, double cy) {
      // The very first place tried is remembered even if it does not fit, as the fallback when
      // every ring fails.
      if (!first) first = {cx, cy};
      const Rect r = boxAt(cx, cy);
      if (!fits(r)) return false;
      std::optional<Segment> line;
      // A leader must miss the boxes already taken, that is labels, camera dots and the arrow's
      // corner; it may cross recorded lines. A place whose leader fails is passed over even though
      // the text itself would fit.
      if (leader && (cx != ax || cy != ay)) {
        // From the anchor to the box's nearest edge point.
        line = Segment{ax, ay, std::clamp(ax, r.x0, r.x1), std::clamp(ay, r.y0, r.y1), 1};
        const Rect own{r.x0 - 0.5, r.y0 - 0.5, r.x1 + 0.5, r.y1 + 0.5};
        for (const Rect& t : taken_)
          if (crosses(*line, t) && !(t.x0 >= own.x0 && t.x1 <= own.x1 && t.y0 >= own.y0 && t.y1 <= own.y1))
            return false;
      }
      // Nothing is recorded until the place is final, so failed tries leave no trace. The leader
      // then becomes an obstacle for later labels.
      taken_.push_back(r);
      chosen_ = {cx, cy};
      leader_ = line;
      if (line) lines_.push_back(*line);
      return true;
    };
    if (atAnchor && tryAt(ax, ay)) return baseline(height);
    for (const double ring : rings) {
      for (int i = 0; i < directions; ++i) {
        // Starts at the right and goes clockwise on the screen, as y grows downwards. With ring 8
        // and a text 60 by 14, the first middle lies 38 to the right of the anchor and the fifth
        // 15 below it.
        const double angle = 2 * std::numbers::pi * i / directions;
        const double dx = std::cos(angle);
        const double dy = std::sin(angle);
        // Beside the anchor, the box's near edge `ring` away.
        if (tryAt(ax + dx * (ring + width / 2), ay + dy * (ring + height / 2))) return baseline(height);
      }
    }
    // This place may cover something, but it is recorded all the same, so that later labels keep
    // off it.
    taken_.push_back(boxAt(first->first, first->second));
    chosen_ = *first;
    return baseline(height);
  }

 private:
  // From the box's middle to the text's baseline.
  std::pair<double, double> baseline(double height) const {
    // Centres the letters by eye height: a text of size 14 has its baseline about 5 pixels below
    // the box's middle.
    return {chosen_.first, chosen_.second + height * 0.36};
  }

  std::vector<Rect> taken_;
  std::vector<Segment> lines_;
  std::pair<double, double> chosen_{};
  // Belongs to the latest place() call only; read it before placing the next label.
  std::optional<Segment> leader_;

 public:
  const std::optional<Segment>& leader() const { return leader_; }
};

// DejaVu Sans runs about 0.63 em a character, its bold 0.7 em.
double textWidth(std::string_view text, double size, bool bold) {
  // Counts bytes, not characters, so accented letters make the estimate too wide rather than too
  // narrow: Zürich has 7 bytes in UTF-8 and is taken as 68.6 pixels in bold at size 14.
  return (bold ? 0.7 : 0.63) * size * static_cast<double>(text.size());
}

// The smallest text on the map: 7 pt once the map fills a printed width of
// 186 mm.
constexpr double labelSize = 14;
constexpr double smallSize = 13.5;

}  // namespace

std::string sharePercent(double share) {
  // The small addition absorbs rounding error in the areas, and min keeps it from passing 100.
  // Rounding down then stops a near miss from looking complete: 0.9996 is shown as 99.9 %.
  return figureText(std::min(1.0, share + 1e-6) * 100, 1, Rounding::Down) + " %";
}

std::string base64(std::string_view bytes) {
  // Six bits at a time from the bytes, as Boost's serialization codes them;
  // the last group padded with '='.
  using Encoder = boost::archive::iterators::base64_from_binary<
      boost::archive::iterators::transform_width<std::string_view::const_iterator, 6, 8>>;
  std::string out(Encoder(bytes.begin()), Encoder(bytes.end()));
  // Four bytes leave one over and get two signs, five get one. The outer remainder turns 3 into 0
  // for lengths that divide evenly.
  out.append((3 - bytes.size() % 3) % 3, '=');
  return out;
}

SiteMapFrame siteMapFrame(const site::Site& site, const std::optional<SiteBackground>& background) {
  site::Box box;
  // An inverse box has its minimum above its maximum, so the first point added sets all sides. If
  // nothing is added it stays inverted, which the test further down recognises as an empty site.
  site::bg::assign_inverse(box);
  for (const site::Zone& zone : site.zones) expandBy(box, zone.area);
  for (const site::Wall& wall : site.walls)
    for (const site::Point& p : wall.path) site::bg::expand(box, p);
  for (const site::SiteCamera& camera : site.cameras) site::bg::expand(box, camera.position);
  if (background) {
    // The background counts as part of the site, so a plan larger than the zones and walls is
    // still shown whole.
    site::bg::expand(box, background->placement.min_corner());
    site::bg::expand(box, background->placement.max_corner());
  }
  SiteMapFrame frame;
  if (box.min_corner().x() > box.max_corner().x()) {
    box = site::Box({0, 0}, {10, 10});
  }
  // A margin of a tenth, at least 2 m, round the site.
  const double width = box.max_corner().x() - box.min_corner().x();
  const double height = box.max_corner().y() - box.min_corner().y();
  // A site of 50 by 20 m gets a margin of 5 and spans 60 by 30; the width allows 770 / 60 = 12.83
  // pixels a metre, the height 21.67, and the smaller is used. The least margin also keeps the
  // span above zero for a site that is a single point.
  const double margin = std::max(2.0, 0.1 * std::max(width, height));
  const double spanX = width + 2 * margin;
  const double spanY = height + 2 * margin;
  frame.pixelsPerMetre = std::min((areaRight - areaLeft) / spanX, (areaBottom - areaTop) / spanY);
  frame.minX = box.min_corner().x() - margin;
  frame.maxY = box.max_corner().y() + margin;
  frame.left = areaLeft + ((areaRight - areaLeft) - spanX * frame.pixelsPerMetre) / 2;
  // Half of the height left over goes above the map: in a site of 50 by 20 m it is drawn 385
  // pixels high, so its top lies at 50 + 132.5 = 182.5.
  frame.top = areaTop + ((areaBottom - areaTop) - spanY * frame.pixelsPerMetre) / 2;
  return frame;
}

void writeSiteMapSvg(std::ostream& out, const SiteMapPicture& picture) {
  const site::Site& site = picture.site;
  const site::SiteCover& cover = picture.cover;
  const SiteMapFrame f = siteMapFrame(site, picture.background);
  const std::string& id = picture.idPrefix;
  const double minX = f.minX;
  const double maxX = f.minX + (areaRight - areaLeft) / f.pixelsPerMetre;
  const double maxY = f.maxY;
  const double minY = f.maxY - (areaBottom - areaTop) / f.pixelsPerMetre;
  // At 12.83 pixels a metre, 200 pixels are 15.6 m, so the bar shows 10 m and the grid crosses
  // stand 5 m apart.
  const double step = scaleBarLength(scaleBarLongestPx / f.pixelsPerMetre);
  const double gridStep = step / 2;
  Labels labels;

  std::string s;
  append(s, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<svg xmlns=\"http://www.w3.org/2000/svg\" ",
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"", n(siteMapWidth), "\" height=\"",
         n(siteMapHeight), "\" viewBox=\"0 0 ", n(siteMapWidth), " ", n(siteMapHeight),
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"", n(labelSize), "\"",
         picture.acrossThePage ? " style=\"display:block;width:100%;height:auto;max-width:none\"" : "",
         ">\n");
  // The clip path and the hatch are referred to by id, so both carry the prefix; maps in one page
  // need different prefixes to use their own.
  append(s, "<defs><clipPath id=\"", id, "-area\"><rect x=\"", n(areaLeft), "\" y=\"", n(areaTop),
         "\" width=\"", n(areaRight - areaLeft), "\" height=\"", n(areaBottom - areaTop), "\"/></clipPath>",
         "<pattern id=\"", id, "-hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" ",
         "patternTransform=\"rotate(45)\"><rect width=\"2.5\" height=\"8\" fill=\"", failColour,
         "\"/></pattern></defs>\n");
  append(s, "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
  append(s, "<text x=\"", n(areaLeft), "\" y=\"32\" font-size=\"18\" font-weight=\"bold\" fill=\"", inkColour,
         "\">", escapedMarkup(picture.title), "</text>\n");
  append(s, "<g clip-path=\"url(#", id, "-area)\">\n");
  if (picture.background) {
    const site::Box& at = picture.background->placement;
    // North is up, so the image's top left corner is the smallest x with the largest y. The
    // picture is stretched to the placement, whatever its own proportions.
    append(s, "<image class=\"background\" x=\"", n(f.x(at.min_corner().x())), "\" y=\"",
           n(f.y(at.max_corner().y())), "\" width=\"",
           n((at.max_corner().x() - at.min_corner().x()) * f.pixelsPerMetre), "\" height=\"",
           n((at.max_corner().y() - at.min_corner().y()) * f.pixelsPerMetre),
           "\" preserveAspectRatio=\"none\" xlink:href=\"data:", escapedMarkup(picture.background->mediaType),
           ";base64,", base64(picture.background->png), "\"/>\n");
  }
  // Footprints: the bands as fills, then the ground walls hide greyed.
  for (std::size_t i = 0; i < cover.cameras.size(); ++i) {
    const site::CameraCover& camera = cover.cameras[i];
    append(s, "<g class=\"footprint\" data-camera=\"", escapedMarkup(site.cameras[i].name), "\">");
    for (const site::Band& band : camera.bands) {
      // The band points at its level, and subtracting the array's start gives the level's place.
      // This holds only if the cover was worked out on this same levels array; a pointer into a
      // copy would give a meaningless index.
      const auto level = static_cast<std::size_t>(band.level - site.levels.data());
      append(s, "<path d=\"", pathData(f, band.area), "\" fill=\"", levelColour(level),
             "\" fill-opacity=\"0.22\" fill-rule=\"evenodd\"/>");
    }
    if (!camera.hidden.empty())
      append(s, "<path class=\"hidden\" d=\"", pathData(f, camera.hidden),
             "\" fill=\"#808080\" fill-opacity=\"0.22\" fill-rule=\"evenodd\"/>");
    s += "</g>\n";
  }
  // The grid as crosses where its lines meet, on half steps of the scale bar.
  append(s, "<g class=\"grid\" stroke=\"#8c8c8c\" stroke-width=\"1\">");
  // Counted in whole steps, so that no error adds up from cross to cross.
  const auto firstX = static_cast<long>(std::ceil(minX / gridStep));
  const auto firstY = static_cast<long>(std::ceil(minY / gridStep));
  for (long i = firstX; static_cast<double>(i) * gridStep <= maxX; ++i) {
    for (long j = firstY; static_cast<double>(j) * gridStep <= maxY; ++j) {
      const double px = f.x(static_cast<double>(i) * gridStep);
      const double py = f.y(static_cast<double>(j) * gridStep);
      // A cross that would stick out of the area is left out whole, not cut by the clip.
      if (px - 4 < areaLeft || px + 4 > areaRight || py - 4 < areaTop || py + 4 > areaBottom) continue;
      append(s, "<line x1=\"", n(px - 4), "\" y1=\"", n(py), "\" x2=\"", n(px + 4), "\" y2=\"", n(py),
             "\"/><line x1=\"", n(px), "\" y1=\"", n(py - 4), "\" x2=\"", n(px), "\" y2=\"", n(py + 4),
             "\"/>");
      labels.line({px - 4, py, px + 4, py, 1});
      labels.line({px, py - 4, px, py + 4, 1});
    }
  }
  s += "</g>\n";
  // Zones, their gaps hatched.
  for (std::size_t i = 0; i < site.zones.size(); ++i) {
    const site::ZoneCover& zone = cover.zones[i];
    const std::string_view colour = zone.passes ? passColour : failColour;
    append(s, "<path class=\"zone\" data-zone=\"", escapedMarkup(site.zones[i].name), "\" d=\"",
           pathData(f, std::array{site.zones[i].area}), "\" fill=\"", colour,
           "\" fill-opacity=\"0.06\" stroke=\"", colour, "\" stroke-width=\"2\" fill-rule=\"evenodd\"/>\n");
    // Only the outer outline is an obstacle for labels; holes are drawn but not recorded.
    for (const auto* ring : {&site.zones[i].area.outer()})
      for (std::size_t k = 0; k + 1 < ring->size(); ++k)
        labels.line(
            {f.x((*ring)[k].x()), f.y((*ring)[k].y()), f.x((*ring)[k + 1].x()), f.y((*ring)[k + 1].y()), 2});
    // Gaps are fills and not recorded either, so a zone's label may lie on the hatching.
    for (const site::Gap& gap : zone.gaps)
      append(s, "<path class=\"gap\" d=\"", pathData(f, std::array{gap.area}), "\" fill=\"url(#", id,
             "-hatch)\" fill-opacity=\"0.8\" fill-rule=\"evenodd\"/>\n");
  }
  // Walls: solid when full, dashed when lower than a camera may be.
  for (const site::Wall& wall : site.walls) {
    // The points for the drawing and the obstacles for the labels are gathered in one pass. Each
    // obstacle is 5 wide, a little more than either stroke, which keeps text just off the wall.
    std::string points;
    for (std::size_t k = 0; k < wall.path.size(); ++k) {
      append(points, k == 0 ? "" : " ", n(f.x(wall.path[k].x())), ",", n(f.y(wall.path[k].y())));
      if (k + 1 < wall.path.size())
        labels.line({f.x(wall.path[k].x()), f.y(wall.path[k].y()), f.x(wall.path[k + 1].x()),
                     f.y(wall.path[k + 1].y()), 5});
    }
    append(s, "<polyline class=\"wall\" points=\"", points, "\" fill=\"none\" stroke=\"", inkColour,
           "\" stroke-width=\"", wall.height ? "2.5" : "4", "\"",
           wall.height ? " stroke-dasharray=\"6 3\"" : "", " stroke-linejoin=\"round\"/>\n");
  }
  // Cameras: a dot and a stroke along the bearing.
  for (const site::SiteCamera& camera : site.cameras) {
    const double x = f.x(camera.position.x());
    const double y = f.y(camera.position.y());
    const double bearing = camera.bearingDeg * std::numbers::pi / 180;
    // Bearings run clockwise from north, hence sine across and cosine up: 0 points straight up,
    // and 90 puts the tip 16 pixels to the right.
    const double tipX = x + 16 * std::sin(bearing);
    const double tipY = y - 16 * std::cos(bearing);
    append(s, "<g class=\"camera\"><line x1=\"", n(x), "\" y1=\"", n(y), "\" x2=\"", n(tipX), "\" y2=\"",
           n(tipY), "\" stroke=\"", inkColour, "\" stroke-width=\"2\"/>", "<circle cx=\"", n(x), "\" cy=\"",
           n(y), "\" r=\"4\" fill=\"", inkColour, "\"/></g>\n");
    labels.line({x, y, tipX, tipY, 2});
    // The dot has radius 4; the box leaves one pixel more all round.
    labels.take({x - 5, y - 5, x + 5, y + 5});
  }
  // The frame round the area.
  for (const Segment& edge : {Segment{areaLeft, areaTop, areaRight, areaTop, 1},
                              Segment{areaRight, areaTop, areaRight, areaBottom, 1},
                              Segment{areaRight, areaBottom, areaLeft, areaBottom, 1},
                              Segment{areaLeft, areaBottom, areaLeft, areaTop, 1}})
    labels.line(edge);
  // The north arrow's corner is kept free.
  const double nx = areaRight - 24;
  const double ny = areaTop + 16;
  // The arrow is drawn after the labels, so its place has to be taken before the first of them is
  // set.
  labels.take({nx - 12, ny - 4, nx + 12, ny + 44});

  const auto label = [&](std::string_view cls, double x, double y, bool atAnchor, const std::string& text,
                         std::string_view colour, bool bold) {
    // One flag serves twice: a zone's name may sit on its anchor and gets a leader when moved
    // away, while a camera's name must stay off its dot and has none.
    const auto [tx, ty] = labels.place(x, y, textWidth(text, labelSize, bold), labelSize, atAnchor, atAnchor);
    if (const std::optional<Segment>& leader = labels.leader())
      append(s, "<line class=\"leader\" x1=\"", n(leader->x1), "\" y1=\"", n(leader->y1), "\" x2=\"",
             n(leader->x2), "\" y2=\"", n(leader->y2), "\" stroke=\"", colour, "\" stroke-width=\"1\"/>");
    // The white outline is painted under the letters, so they stay readable over hatching and
    // backgrounds.
    append(s, "<text class=\"", cls, "\" x=\"", n(tx), "\" y=\"", n(ty), "\" text-anchor=\"middle\"",
           bold ? " font-weight=\"bold\"" : "", " fill=\"", colour,
           "\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-opacity=\"0.85\" paint-order=\"stroke\">",
           escapedMarkup(text), "</text>\n");
  };
  // Zone names and shares first, at their zone's centre or near it; then the
  // cameras' names beside their dots.
  for (std::size_t i = 0; i < site.zones.size(); ++i) {
    site::Point centre(0, 0);
    // The centroid of an L-shaped zone can fall outside it; the outline's colour and the leader
    // still tie the name to its zone.
    site::bg::centroid(site.zones[i].area, centre);
    const site::ZoneCover& zone = cover.zones[i];
    label("zone-label", f.x(centre.x()), f.y(centre.y()), true,
          site.zones[i].name + " " + sharePercent(zone.share), zone.passes ? passColour : failColour, true);
  }
  for (const site::SiteCamera& camera : site.cameras)
    label("camera-label", f.x(camera.position.x()), f.y(camera.position.y()), false, camera.name, inkColour,
          false);
  // Ends the clipped group. The frame comes after it, since half of its stroke lies outside the
  // area and would be cut.
  s += "</g>\n";
  append(s, "<rect x=\"", n(areaLeft), "\" y=\"", n(areaTop), "\" width=\"", n(areaRight - areaLeft),
         "\" height=\"", n(areaBottom - areaTop), "\" fill=\"none\" stroke=\"#888888\"/>\n");
  append(s, "<g class=\"north\"><path d=\"M", n(nx), ",", n(ny), " L", n(nx + 8), ",", n(ny + 26), " L",
         n(nx), ",", n(ny + 20), " L", n(nx - 8), ",", n(ny + 26), " Z\" fill=\"", inkColour,
         "\"/><text x=\"", n(nx), "\" y=\"", n(ny + 42),
         "\" text-anchor=\"middle\" font-weight=\"bold\" fill=\"", inkColour, "\">N</text></g>\n");
  // Scale bar, under the area.
  const double barPx = step * f.pixelsPerMetre;
  // The bar is at most 200 pixels long, because step was chosen to fit that length.
  const double barY = areaBottom + 30;
  append(s, "<g class=\"scale-bar\" data-metres=\"", fixedNumber(step, 6), "\"><line x1=\"", n(areaLeft),
         "\" y1=\"", n(barY), "\" x2=\"", n(areaLeft + barPx), "\" y2=\"", n(barY), "\" stroke=\"", inkColour,
         "\" stroke-width=\"3\"/>", "<text x=\"", n(areaLeft + barPx + 10), "\" y=\"", n(barY + 5),
         "\" fill=\"", inkColour, "\">", fixedNumber(step, 3), " m; grid crosses every ",
         fixedNumber(gridStep, 3), " m</text></g>\n");
  // Legend: the bands, the greyed ground, the gaps, the walls.
  double ly = areaTop + 12;
  append(s, "<g class=\"legend\"><text x=\"", n(legendX), "\" y=\"", n(ly), "\" font-weight=\"bold\" fill=\"",
         inkColour, "\">Level reached</text>");
  const auto key = [&](const std::string& swatch, const std::string& text) {
    // The row moves on here, after the caller has already built the swatch. That is why box and
    // stroke add the same 24 themselves; change all of them together.
    ly += 24;
    append(s, swatch, "<text x=\"", n(legendX + 22), "\" y=\"", n(ly), "\" font-size=\"", n(smallSize),
           "\" fill=\"", inkColour, "\">", escapedMarkup(text), "</text>");
  };
  const auto box = [&](std::string_view fill, double opacity) {
    // The swatch reaches from 11 pixels above the text's baseline to 2 below it.
    return "<rect x=\"" + n(legendX) + "\" y=\"" + n(ly + 24 - 11) + "\" width=\"16\" height=\"13\" fill=\"" +
           std::string(fill) + "\" fill-opacity=\"" + n(opacity) + "\"/>";
  };
  // The index picks the colour just as it does for the footprints, so legend and map agree.
  for (std::size_t i = 0; i < site.levels.size(); ++i)
    key(box(levelColour(i), 0.5),
        std::string(site.levels[i].name) + " " + fixedNumber(site.levels[i].pixelsPerMetre, 1) + " px/m");
  // Half a row more separates the levels from the other signs.
  ly += 12;
  key(box("#808080", 0.5), "hidden by a wall");
  key(box("url(#" + id + "-hatch)", 1), "gap in a zone");
  const auto stroke = [&](std::string_view width, std::string_view dash) {
    return "<line x1=\"" + n(legendX) + "\" y1=\"" + n(ly + 24 - 5) + "\" x2=\"" + n(legendX + 16) +
           "\" y2=\"" + n(ly + 24 - 5) + "\" stroke=\"" + std::string(inkColour) + "\" stroke-width=\"" +
           std::string(width) + "\"" + std::string(dash) + "/>";
  };
  key(stroke("4", ""), "full wall");
  key(stroke("2.5", " stroke-dasharray=\"4 2\""), "low wall");
  key(box(passColour, 0.3), "zone that passes");
  key(box(failColour, 0.3), "zone that fails");
  ly += 12;
  // A row without a swatch: it tells the height the footprints are drawn for.
  key("", "footprints at " + fixedNumber(site.mapHeight, 2) + " m");
  s += "</g>\n</svg>\n";
  out << s;
}

}  // namespace report
