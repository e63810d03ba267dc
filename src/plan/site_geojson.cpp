/*
 * Turns a site and its solved cover into GeoJSON text: one flat list of features, told apart by
 * their "kind" property. Cameras come first and then zones, and entry i of the site is paired with
 * entry i of the cover, so both must hold the same items in the same order. Geometry goes through
 * Writer, whose position() is the one place that chooses between plan metres and longitude and
 * latitude. Bands, hidden areas and gaps follow the camera or zone they belong to and refer to it
 * by name.
 */
#include "plan/site_geojson.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "optics/detail_levels.hpp"
#include "site/geometry.hpp"

namespace plan {
namespace {

using nlohmann::json;

struct Writer {
  // Not owned. Null means the points are written as plan metres; otherwise the projection must
  // live until the text is built.
  const LocalProjection* projection;

  json position(site::Point p) const {
    if (projection == nullptr) return json::array({p.x(), p.y()});
    const auto [lon, lat] = projection->toLonLat(p);
    return json::array({lon, lat});
  }

  // Our rings run clockwise; RFC 7946 asks for outer rings the other way.
  template <typename Ring>
  json ring(const Ring& points) const {
    json out = json::array();
    for (auto p = points.rbegin(); p != points.rend(); ++p) out.push_back(position(*p));
    return out;
  }

  json polygon(const site::Polygon& polygon) const {
    // The outer ring has to stay first, since GeoJSON takes each later ring of a polygon as a hole
    // in it.
    json rings = json::array({ring(polygon.outer())});
    for (const auto& inner : polygon.inners()) rings.push_back(ring(inner));
    return rings;
  }

  json regions(const site::Regions& regions) const {
    json polygons = json::array();
    for (const site::Polygon& p : regions) polygons.push_back(polygon(p));
    return {{"type", "MultiPolygon"}, {"coordinates", polygons}};
  }

  static json feature(json geometry, json properties) {
    return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
  }
};

}  // namespace

std::string siteGeoJson(const site::Site& site, const site::SiteCover& cover,
                        const LocalProjection* projection) {
  const Writer w{projection};
  json features = json::array();
  for (std::size_t i = 0; i < site.cameras.size(); ++i) {
    const site::SiteCamera& camera = site.cameras[i];
    const site::CameraCover& seen = cover.cameras[i];
    features.push_back(Writer::feature({{"type", "Point"}, {"coordinates", w.position(camera.position)}},
                                       {{"kind", "camera"},
                                        {"name", camera.name},
                                        {"height", camera.mountingHeight},
                                        {"bearing", camera.bearingDeg},
                                        {"tilt", camera.tiltDeg}}));
    // A camera with no footprint still has its point written, but no footprint, bands or hidden
    // area.
    if (seen.footprint.outer().empty()) continue;
    features.push_back(Writer::feature({{"type", "Polygon"}, {"coordinates", w.polygon(seen.footprint)}},
                                       {{"kind", "footprint"},
                                        {"camera", camera.name},
                                        {"target_height", site.mapHeight},
                                        {"area_m2", seen.footprintArea}}));
    for (const site::Band& band : seen.bands)
      features.push_back(Writer::feature(w.regions(band.area), {{"kind", "band"},
                                                                {"camera", camera.name},
                                                                {"level", band.level->name},
                                                                {"ppm", band.level->pixelsPerMetre}}));
    // Skipped when empty, so that no MultiPolygon without coordinates is written.
    if (!seen.hidden.empty())
      features.push_back(
          Writer::feature(w.regions(seen.hidden), {{"kind", "hidden"}, {"camera", camera.name}}));
  }
  for (std::size_t i = 0; i < site.zones.size(); ++i) {
    const site::Zone& zone = site.zones[i];
    const site::ZoneCover& result = cover.zones[i];
    // Starts as an explicit array so that a zone no camera covers is written as [] and not as
    // null.
    json cameras = json::array();
    // The cover names cameras by their index in site.cameras; the file gets their names instead.
    for (const std::size_t c : result.cameras) cameras.push_back(site.cameras[c].name);
    // A zone set by ppm alone has no level, which is written as null. Shares are fractions in the
    // model and percentages here: a requiredShare of 0.5 is written as 50.
    features.push_back(Writer::feature({{"type", "Polygon"}, {"coordinates", w.polygon(zone.area)}},
                                       {{"kind", "zone"},
                                        {"name", zone.name},
                                        {"level", zone.level != nullptr ? json(zone.level->name) : json()},
                                        {"ppm", zone.pixelsPerMetre},
                                        {"target_height", zone.targetHeight},
                                        {"required_percent", zone.requiredShare * 100},
                                        {"covered_percent", result.share * 100},
                                        {"covered_twice_percent", result.shareTwice * 100},
                                        {"verdict", result.passes ? "pass" : "fail"},
                                        {"cameras", cameras},
                                        {"gaps", result.gaps.size()}}));
    for (const site::Gap& gap : result.gaps)
      features.push_back(Writer::feature({{"type", "Polygon"}, {"coordinates", w.polygon(gap.area)}},
                                         {{"kind", "gap"},
                                          {"zone", zone.name},
                                          {"area_m2", gap.squareMetres},
                                          {"centre", w.position(gap.centre)}}));
  }
  // Indents by one space a level. dump throws on text that is not valid UTF-8, so a badly encoded
  // camera or zone name stops the whole export.
  return json{{"type", "FeatureCollection"}, {"features", features}}.dump(1) + "\n";
}

}  // namespace plan
