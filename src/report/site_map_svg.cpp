#include "report/site_map_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "report/markup_text.hpp"
#include "report/scale_bar.hpp"

namespace report {
namespace {

// The drawing area, a legend column right of it.
constexpr double areaLeft = 20;
constexpr double areaTop = 50;
constexpr double areaRight = 790;
constexpr double areaBottom = 700;
constexpr double legendX = 805;
constexpr double scaleBarLongestPx = 200;

// Tableau 10, as the other pictures colour their bands.
constexpr std::array<std::string_view, 10> bandColours = {
    "#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac",
};
constexpr std::string_view inkColour = "#222222";
constexpr std::string_view passColour = "#2e7d32";
constexpr std::string_view failColour = "#c62828";

std::string n(double x) { return fixedNumber(x, 2); }

void expandBy(site::Box& box, const site::Polygon& polygon) {
  for (const site::Point& p : polygon.outer()) site::bg::expand(box, p);
}

// An SVG path of polygons, y turned north up; holes by the even-odd rule.
template <typename Polygons>
std::string pathData(const SiteMapFrame& frame, const Polygons& polygons) {
  std::string d;
  const auto ring = [&](const auto& points) {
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

std::string percent(double share) { return figureText(share * 100, 1, Rounding::Down) + " %"; }

struct Rect {
  double x0, y0, x1, y1;
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Labels placed one by one, each at the first of its candidate places that
// overlaps nothing placed before it (the first place when none is free).
class Labels {
 public:
  void take(const Rect& r) { taken_.push_back(r); }

  // Candidates are anchor points of text of this size, anchored at its
  // middle; returns the one chosen.
  std::pair<double, double> place(std::span<const std::pair<double, double>> candidates, double width,
                                  double height) {
    for (const auto& [x, y] : candidates) {
      const Rect r{x - width / 2 - 1, y - height, x + width / 2 + 1, y + height * 0.3};
      const bool inside = r.x0 >= areaLeft && r.x1 <= areaRight && r.y0 >= areaTop && r.y1 <= areaBottom;
      if (inside &&
          std::none_of(taken_.begin(), taken_.end(), [&](const Rect& t) { return t.overlaps(r); })) {
        taken_.push_back(r);
        return {x, y};
      }
    }
    const auto [x, y] = candidates.front();
    taken_.push_back({x - width / 2, y - height, x + width / 2, y + height * 0.3});
    return candidates.front();
  }

 private:
  std::vector<Rect> taken_;
};

// DejaVu Sans runs about 0.62 em a character.
double textWidth(std::string_view text, double size) {
  return 0.62 * size * static_cast<double>(text.size());
}

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    const auto byte = [&](std::size_t k) { return k < left ? static_cast<unsigned char>(bytes[i + k]) : 0U; };
    const unsigned triple = (byte(0) << 16) | (byte(1) << 8) | byte(2);
    out += digits[(triple >> 18) & 63];
    out += digits[(triple >> 12) & 63];
    out += left > 1 ? digits[(triple >> 6) & 63] : '=';
    out += left > 2 ? digits[triple & 63] : '=';
  }
  return out;
}

SiteMapFrame siteMapFrame(const site::Site& site, const std::optional<SiteBackground>& background) {
  site::Box box;
  site::bg::assign_inverse(box);
  for (const site::Zone& zone : site.zones) expandBy(box, zone.area);
  for (const site::Wall& wall : site.walls)
    for (const site::Point& p : wall.path) site::bg::expand(box, p);
  for (const site::SiteCamera& camera : site.cameras) site::bg::expand(box, camera.position);
  if (background) {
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
  const double margin = std::max(2.0, 0.1 * std::max(width, height));
  const double spanX = width + 2 * margin;
  const double spanY = height + 2 * margin;
  frame.pixelsPerMetre = std::min((areaRight - areaLeft) / spanX, (areaBottom - areaTop) / spanY);
  frame.minX = box.min_corner().x() - margin;
  frame.maxY = box.max_corner().y() + margin;
  frame.left = areaLeft + ((areaRight - areaLeft) - spanX * frame.pixelsPerMetre) / 2;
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
  const double step = scaleBarLength(scaleBarLongestPx / f.pixelsPerMetre);
  const double gridStep = step / 2;

  std::string s;
  append(s, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<svg xmlns=\"http://www.w3.org/2000/svg\" ",
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"", n(siteMapWidth), "\" height=\"",
         n(siteMapHeight), "\" viewBox=\"0 0 ", n(siteMapWidth), " ", n(siteMapHeight),
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n");
  append(s, "<defs><clipPath id=\"", id, "-area\"><rect x=\"", n(areaLeft), "\" y=\"", n(areaTop),
         "\" width=\"", n(areaRight - areaLeft), "\" height=\"", n(areaBottom - areaTop), "\"/></clipPath>",
         "<pattern id=\"", id, "-hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" ",
         "patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"8\" stroke=\"", failColour,
         "\" stroke-width=\"2.5\"/></pattern></defs>\n");
  append(s, "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
  append(s, "<text x=\"", n(areaLeft), "\" y=\"30\" font-size=\"16\" font-weight=\"bold\" fill=\"", inkColour,
         "\">", escapedMarkup(picture.title), "</text>\n");
  append(s, "<g clip-path=\"url(#", id, "-area)\">\n");
  if (picture.background) {
    const site::Box& at = picture.background->placement;
    append(s, "<image class=\"background\" x=\"", n(f.x(at.min_corner().x())), "\" y=\"",
           n(f.y(at.max_corner().y())), "\" width=\"",
           n((at.max_corner().x() - at.min_corner().x()) * f.pixelsPerMetre), "\" height=\"",
           n((at.max_corner().y() - at.min_corner().y()) * f.pixelsPerMetre),
           "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,",
           base64(picture.background->png), "\"/>\n");
  }
  // The grid, on whole steps of the scale bar.
  append(s, "<g class=\"grid\" stroke=\"#d0d0d0\" stroke-width=\"0.6\">");
  for (double x = std::ceil(minX / gridStep) * gridStep; x <= maxX; x += gridStep)
    append(s, "<line x1=\"", n(f.x(x)), "\" y1=\"", n(areaTop), "\" x2=\"", n(f.x(x)), "\" y2=\"",
           n(areaBottom), "\"/>");
  for (double y = std::ceil(minY / gridStep) * gridStep; y <= maxY; y += gridStep)
    append(s, "<line x1=\"", n(areaLeft), "\" y1=\"", n(f.y(y)), "\" x2=\"", n(areaRight), "\" y2=\"",
           n(f.y(y)), "\"/>");
  s += "</g>\n";
  // Footprints: the bands, lowest first, then the ground walls hide greyed.
  for (std::size_t i = 0; i < cover.cameras.size(); ++i) {
    const site::CameraCover& camera = cover.cameras[i];
    append(s, "<g class=\"footprint\" data-camera=\"", escapedMarkup(site.cameras[i].name), "\">");
    for (const site::Band& band : camera.bands) {
      const auto level = static_cast<std::size_t>(band.level - site.levels.data());
      append(s, "<path d=\"", pathData(f, band.area), "\" fill=\"", bandColours[level % bandColours.size()],
             "\" fill-opacity=\"0.22\" fill-rule=\"evenodd\"/>");
    }
    if (!camera.hidden.empty())
      append(s, "<path class=\"hidden\" d=\"", pathData(f, camera.hidden),
             "\" fill=\"#808080\" fill-opacity=\"0.22\" fill-rule=\"evenodd\"/>");
    append(s, "<path d=\"", pathData(f, std::array{camera.footprint}),
           "\" fill=\"none\" stroke=\"#44546a\" stroke-width=\"0.6\" stroke-opacity=\"0.7\"/></g>\n");
  }
  // Zones, their gaps hatched.
  for (std::size_t i = 0; i < site.zones.size(); ++i) {
    const site::ZoneCover& zone = cover.zones[i];
    const std::string_view colour = zone.passes ? passColour : failColour;
    append(s, "<path class=\"zone\" data-zone=\"", escapedMarkup(site.zones[i].name), "\" d=\"",
           pathData(f, std::array{site.zones[i].area}), "\" fill=\"", colour,
           "\" fill-opacity=\"0.06\" stroke=\"", colour, "\" stroke-width=\"2\" fill-rule=\"evenodd\"/>\n");
    for (const site::Gap& gap : zone.gaps)
      append(s, "<path class=\"gap\" d=\"", pathData(f, std::array{gap.area}), "\" fill=\"url(#", id,
             "-hatch)\" fill-opacity=\"0.8\" fill-rule=\"evenodd\"/>\n");
  }
  // Walls: solid when full, dashed when lower than a camera may be.
  for (const site::Wall& wall : site.walls) {
    std::string points;
    for (const site::Point& p : wall.path) append(points, n(f.x(p.x())), ",", n(f.y(p.y())), " ");
    if (!points.empty()) points.pop_back();
    append(s, "<polyline class=\"wall\" points=\"", points, "\" fill=\"none\" stroke=\"", inkColour,
           "\" stroke-width=\"", wall.height ? "2.5" : "4", "\"",
           wall.height ? " stroke-dasharray=\"6 3\"" : "",
           " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n");
  }
  // Cameras: a dot and a stroke along the bearing; then the names, each
  // where it overlaps no dot, stroke or label.
  Labels labels;
  for (const site::SiteCamera& camera : site.cameras) {
    const double x = f.x(camera.position.x());
    const double y = f.y(camera.position.y());
    const double bearing = camera.bearingDeg * std::numbers::pi / 180;
    const double tipX = x + 16 * std::sin(bearing);
    const double tipY = y - 16 * std::cos(bearing);
    append(s, "<g class=\"camera\"><line x1=\"", n(x), "\" y1=\"", n(y), "\" x2=\"", n(tipX), "\" y2=\"",
           n(tipY), "\" stroke=\"", inkColour, "\" stroke-width=\"2\"/>", "<circle cx=\"", n(x), "\" cy=\"",
           n(y), "\" r=\"4\" fill=\"", inkColour, "\"/></g>\n");
    labels.take({std::min(x, tipX) - 4, std::min(y, tipY) - 4, std::max(x, tipX) + 4, std::max(y, tipY) + 4});
  }
  const auto label = [&](std::string_view cls, std::span<const std::pair<double, double>> at,
                         const std::string& text, double size, std::string_view colour, bool bold) {
    const auto [x, y] = labels.place(at, textWidth(text, size), size);
    append(s, "<text class=\"", cls, "\" x=\"", n(x), "\" y=\"", n(y),
           "\" text-anchor=\"middle\" font-size=\"", n(size), "\"", bold ? " font-weight=\"bold\"" : "",
           " fill=\"", colour, "\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\">",
           escapedMarkup(text), "</text>\n");
  };
  // Zone names and shares first: at the zone's centre, else above or below it.
  for (std::size_t i = 0; i < site.zones.size(); ++i) {
    site::Point centre;
    site::bg::centroid(site.zones[i].area, centre);
    const site::Box box = site::bg::return_envelope<site::Box>(site.zones[i].area);
    const double cx = f.x(centre.x());
    const std::array<std::pair<double, double>, 5> at{{{cx, f.y(centre.y()) + 4},
                                                       {cx, f.y(box.max_corner().y()) - 4},
                                                       {cx, f.y(box.min_corner().y()) + 13},
                                                       {cx, f.y(box.max_corner().y()) - 17},
                                                       {cx, f.y(box.min_corner().y()) + 26}}};
    const site::ZoneCover& zone = cover.zones[i];
    label("zone-label", at, site.zones[i].name + " " + percent(zone.share), 11,
          zone.passes ? passColour : failColour, true);
  }
  for (const site::SiteCamera& camera : site.cameras) {
    const double x = f.x(camera.position.x());
    const double y = f.y(camera.position.y());
    const double w = textWidth(camera.name, 10) / 2 + 7;
    const std::array<std::pair<double, double>, 8> at{{{x + w, y + 4},
                                                       {x - w, y + 4},
                                                       {x, y - 8},
                                                       {x, y + 16},
                                                       {x + w, y - 8},
                                                       {x - w, y - 8},
                                                       {x + w, y + 16},
                                                       {x - w, y + 16}}};
    label("camera-label", at, camera.name, 10, inkColour, false);
  }
  s += "</g>\n";
  append(s, "<rect x=\"", n(areaLeft), "\" y=\"", n(areaTop), "\" width=\"", n(areaRight - areaLeft),
         "\" height=\"", n(areaBottom - areaTop), "\" fill=\"none\" stroke=\"#888888\"/>\n");
  // North arrow, top right of the area.
  const double nx = areaRight - 24;
  const double ny = areaTop + 16;
  append(s, "<g class=\"north\"><path d=\"M", n(nx), ",", n(ny), " L", n(nx + 8), ",", n(ny + 26), " L",
         n(nx), ",", n(ny + 20), " L", n(nx - 8), ",", n(ny + 26), " Z\" fill=\"", inkColour,
         "\"/><text x=\"", n(nx), "\" y=\"", n(ny + 40),
         "\" text-anchor=\"middle\" font-weight=\"bold\" fill=\"", inkColour, "\">N</text></g>\n");
  // Scale bar, under the area.
  const double barPx = step * f.pixelsPerMetre;
  const double barY = areaBottom + 30;
  append(s, "<g class=\"scale-bar\" data-metres=\"", fixedNumber(step, 6), "\"><line x1=\"", n(areaLeft),
         "\" y1=\"", n(barY), "\" x2=\"", n(areaLeft + barPx), "\" y2=\"", n(barY), "\" stroke=\"", inkColour,
         "\" stroke-width=\"3\"/>", "<text x=\"", n(areaLeft + barPx + 8), "\" y=\"", n(barY + 4),
         "\" fill=\"", inkColour, "\">", fixedNumber(step, 3), " m (grid ", fixedNumber(gridStep, 3),
         " m)</text></g>\n");
  // Legend: the bands, the greyed ground, the gaps, the walls.
  double ly = areaTop + 10;
  append(s, "<g class=\"legend\"><text x=\"", n(legendX), "\" y=\"", n(ly), "\" font-weight=\"bold\" fill=\"",
         inkColour, "\">Level reached</text>");
  for (std::size_t i = 0; i < site.levels.size(); ++i) {
    ly += 20;
    append(s, "<rect x=\"", n(legendX), "\" y=\"", n(ly - 10), "\" width=\"14\" height=\"12\" fill=\"",
           bandColours[i % bandColours.size()], "\" fill-opacity=\"0.5\"/><text x=\"", n(legendX + 20),
           "\" y=\"", n(ly), "\" fill=\"", inkColour, "\">", escapedMarkup(site.levels[i].name), " ",
           fixedNumber(site.levels[i].pixelsPerMetre, 1), " px/m</text>");
  }
  ly += 30;
  append(s, "<rect x=\"", n(legendX), "\" y=\"", n(ly - 10),
         "\" width=\"14\" height=\"12\" fill=\"#808080\" ", "fill-opacity=\"0.5\"/><text x=\"",
         n(legendX + 20), "\" y=\"", n(ly), "\" fill=\"", inkColour, "\">hidden by a wall</text>");
  ly += 20;
  append(s, "<rect x=\"", n(legendX), "\" y=\"", n(ly - 10), "\" width=\"14\" height=\"12\" fill=\"url(#", id,
         "-hatch)\"/><text x=\"", n(legendX + 20), "\" y=\"", n(ly), "\" fill=\"", inkColour,
         "\">gap in a zone</text>");
  ly += 20;
  append(s, "<line x1=\"", n(legendX), "\" y1=\"", n(ly - 4), "\" x2=\"", n(legendX + 14), "\" y2=\"",
         n(ly - 4), "\" stroke=\"", inkColour, "\" stroke-width=\"4\"/><text x=\"", n(legendX + 20),
         "\" y=\"", n(ly), "\" fill=\"", inkColour, "\">full wall</text>");
  ly += 20;
  append(s, "<line x1=\"", n(legendX), "\" y1=\"", n(ly - 4), "\" x2=\"", n(legendX + 14), "\" y2=\"",
         n(ly - 4), "\" stroke=\"", inkColour, "\" stroke-width=\"2.5\" stroke-dasharray=\"4 2\"/><text x=\"",
         n(legendX + 20), "\" y=\"", n(ly), "\" fill=\"", inkColour, "\">low wall</text>");
  ly += 20;
  append(s, "<text x=\"", n(legendX), "\" y=\"", n(ly), "\" fill=\"", inkColour, "\" font-size=\"10\">",
         "footprints at ", fixedNumber(site.mapHeight, 2), " m</text></g>\n");
  s += "</svg>\n";
  out << s;
}

}  // namespace report
