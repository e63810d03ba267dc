#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "site/site.hpp"

namespace report {

// A floor plan put under the map: the picture's bytes (PNG, or what
// mediaType names) and the rectangle of the plan, in metres, they cover.
struct SiteBackground {
  std::string_view png;
  site::Box placement;
  std::string_view mediaType = "image/png";
};

struct SiteMapPicture {
  std::string title;
  const site::Site& site;
  const site::SiteCover& cover;
  std::optional<SiteBackground> background = std::nullopt;
  // Ids in the page start with this, so that two maps in one page differ.
  std::string idPrefix = "site";
  // In a page: the map across its width (its labels are 7 pt on a printed
  // width of 186 mm), whatever the page's own figure style.
  bool acrossThePage = false;
};

// Where the map's metres land on its canvas: x to the right, y (north) up.
struct SiteMapFrame {
  double left = 0, top = 0, pixelsPerMetre = 1;
  double minX = 0, maxY = 0;
  double x(double metres) const { return left + (metres - minX) * pixelsPerMetre; }
  double y(double metres) const { return top + (maxY - metres) * pixelsPerMetre; }
};

inline constexpr double siteMapWidth = 1000;
inline constexpr double siteMapHeight = 760;

// The frame that fits the zones, walls and cameras (and a background) into
// the map's drawing area with a margin, the same scale both ways.
SiteMapFrame siteMapFrame(const site::Site& site, const std::optional<SiteBackground>& background);

// The site to scale, as an SVG of siteMapWidth x siteMapHeight: a grid at
// the scale bar's step, the background plan, each camera's footprint in its
// level bands with the ground walls hide from it greyed, the zones (green
// when they pass, red when not) with their name and share, their gaps
// hatched, the walls (a full wall solid, a low one dashed), each camera as a
// dot with its bearing and name; a north arrow, the scale bar and a legend
// of the bands.
void writeSiteMapSvg(std::ostream& out, const SiteMapPicture& picture);

// A zone's share as the text, the map and the report show it: rounded down,
// with the tolerance a zone passes by, so that one that passes at 100 %
// says so.
std::string sharePercent(double share);

// Standard base64 of bytes, for a data URI.
std::string base64(std::string_view bytes);

}  // namespace report
