/*
 * Reads a site's cameras, walls and zones from GeoJSON, and single cameras from table rows, into a
 * SiteFile in plan coordinates. readSiteFile goes over the positions twice when they are in
 * degrees: first to find the centre for the projection, then to read each feature through a
 * Reading, which converts and checks every position. With grid set, positions are taken as metres
 * as they stand. addCameraRow dresses a row up as a feature and uses the same camera reader, so it
 * needs the projection that readSiteFile left in the file. Problems with the content are raised as
 * SiteFileError.
 */
#include "plan/site_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <locale>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

namespace plan {

namespace {

using nlohmann::json;

// Features count from 0 in the code and from 1 in messages. addCameraRow cuts the message after
// its first colon and space, so that beginning must keep its form.
[[noreturn]] void fail(std::size_t feature, const std::string& reason) {
  throw SiteFileError("feature " + std::to_string(feature + 1) + ": " + reason);
}

// What a feature's reader needs besides the feature: how to convert positions and which number to
// name in errors. The projection may be null only when grid is true, as point() uses it without a
// test otherwise.
struct Reading {
  bool grid;
  std::shared_ptr<const LocalProjection> projection;
  std::size_t feature = 0;

  // Further numbers in a position, such as an altitude, are accepted and ignored.
  site::Point point(const json& position) const {
    if (!position.is_array() || position.size() < 2 || !position[0].is_number() || !position[1].is_number())
      fail(feature, "a position is two numbers");
    const double x = position[0].get<double>();
    const double y = position[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) fail(feature, "a position is two finite numbers");
    if (grid) return {x, y};
    // Longitude comes first, as GeoJSON orders it. Metres such as 350, 20 fail here, hence the
    // hint in the message.
    if (!(std::abs(x) <= 180 && std::abs(y) <= 90))
      fail(feature, "longitude and latitude out of range (metres on a plan? give --grid)");
    return projection->toPlan(x, y);
  }

  // Keeps the order of the positions and sets no minimum length; an empty list gives an empty
  // range, so callers check the size themselves.
  template <typename Range>
  Range line(const json& positions) const {
    if (!positions.is_array()) fail(feature, "coordinates are a list of positions");
    Range range;
    for (const json& position : positions) range.push_back(point(position));
    return range;
  }

  // The first ring is the outline and the others are holes.
  site::Polygon polygon(const json& rings) const {
    if (!rings.is_array() || rings.empty()) fail(feature, "a polygon is a list of rings");
    site::Polygon polygon;
    polygon.outer() = line<site::Polygon::ring_type>(rings[0]);
    for (std::size_t i = 1; i < rings.size(); ++i)
      polygon.inners().push_back(line<site::Polygon::ring_type>(rings[i]));
    // Must come before the validity test: it reverses wrongly oriented rings and closes open ones
    // where the type expects that, so neither is held against the file. What is left to refuse are
    // real faults such as crossing edges.
    site::bg::correct(polygon);
    std::string why;
    if (!site::bg::is_valid(polygon, why)) fail(feature, "the polygon is not valid: " + why);
    return polygon;
  }
};

// Every position of the file, for the centre of its plan.
void extend(const json& coordinates, site::Box& box) {
  if (!coordinates.is_array()) return;
  // An array starting with two numbers is a position; anything else is searched deeper, so one
  // function serves points, lines and polygons alike. Malformed parts are passed over here without
  // an error, since the reading of the features reports them with their number.
  if (coordinates.size() >= 2 && coordinates[0].is_number() && coordinates[1].is_number()) {
    site::bg::expand(box, site::Point(coordinates[0].get<double>(), coordinates[1].get<double>()));
    return;
  }
  for (const json& inner : coordinates) extend(inner, box);
}

// A string is returned without quotes and any other value as its JSON text, so both 12 and "12"
// give 12.
std::string text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// Accepts a JSON number or a text holding one, because table cells arrive as text. Absent, null
// and empty all mean not given; anything else that is no number is an error and not silently
// dropped.
std::optional<double> number(const json& properties, const char* key, std::size_t feature) {
  const auto found = properties.find(key);
  if (found == properties.end() || found->is_null()) return std::nullopt;
  if (found->is_number()) return found->get<double>();
  if (found->is_string()) {
    const std::string& s = found->get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    std::istringstream in(s);
    // Keeps the dot as decimal separator whatever the global locale is.
    in.imbue(std::locale::classic());
    double x = 0;
    // Reaching the end of the text is what proves that all of it was a number: "12" is taken,
    // "12m" is refused.
    if (in >> x && in.eof() && std::isfinite(x)) return x;
  }
  fail(feature, std::string(key) + " is a number: " + text(*found));
}

// A missing kind, or one that is not text, reads as empty, which for a Point means a camera.
std::string kindOf(const json& properties) {
  const auto kind = properties.find("kind");
  return kind != properties.end() && kind->is_string() ? kind->get<std::string>() : std::string();
}

// The name is preferred to the id, a null counts as missing, and a numeric id is turned into text.
std::string nameOf(const json& properties, const std::string& otherwise) {
  for (const char* key : {"name", "id"}) {
    const auto found = properties.find(key);
    if (found != properties.end() && !found->is_null()) return text(*found);
  }
  return otherwise;
}

void readCamera(const Reading& reading, const json& geometry, const json& properties, SiteFile& file) {
  CameraFeature camera;
  // Numbered by the cameras read so far, so a third camera without a name becomes cam-3, wherever
  // it stands among the features.
  camera.name = nameOf(properties, "cam-" + std::to_string(file.cameras.size() + 1));
  camera.position = reading.point(geometry.at("coordinates"));
  camera.bearingDeg = number(properties, "bearing", reading.feature);
  const std::optional<double> aimX = number(properties, "aim_x", reading.feature);
  const std::optional<double> aimY = number(properties, "aim_y", reading.feature);
  if (aimX.has_value() != aimY.has_value()) fail(reading.feature, "aim_x and aim_y go together");
  // The aim point takes the same path as the camera's position, so it is in the same coordinates
  // and gets the same checks.
  if (aimX) camera.aim = reading.point(json::array({*aimX, *aimY}));
  if (camera.aim && camera.bearingDeg) fail(reading.feature, "a bearing or an aim point, not both");
  if (!camera.aim && !camera.bearingDeg) fail(reading.feature, "a camera needs a bearing or aim_x and aim_y");
  // Every other property as a column of plan's, as a CSV row has it.
  for (const auto& [key, value] : properties.items()) {
    // The keys used up here are left out; name and id are not, so they are passed on as columns
    // too. The JSON object is sorted by key, so the columns do not follow the order of the file.
    if (key == "kind" || key == "bearing" || key == "aim_x" || key == "aim_y" || value.is_null()) continue;
    camera.columns.emplace_back(key, text(value));
  }
  file.cameras.push_back(std::move(camera));
}

// Any type other than LineString is read as a polygon, so the caller has to let only these two
// through.
void readWall(const Reading& reading, const std::string& type, const json& geometry, const json& properties,
              SiteFile& file) {
  site::Wall wall;
  wall.name = nameOf(properties, "wall-" + std::to_string(file.walls.size() + 1));
  wall.height = number(properties, "height", reading.feature);
  if (wall.height && !(*wall.height > 0)) fail(reading.feature, "a wall's height is above 0");
  if (type == "LineString") {
    wall.path = reading.line<site::Path>(geometry.at("coordinates"));
    if (wall.path.size() < 2) fail(reading.feature, "a wall has two positions or more");
  } else {
    wall.outline = reading.polygon(geometry.at("coordinates"));
    // The outer ring is copied to the path, so code that walks wall.path works for both kinds of
    // wall. Holes are kept in the outline alone.
    wall.path.assign(wall.outline->outer().begin(), wall.outline->outer().end());
  }
  file.walls.push_back(std::move(wall));
}

void readZone(const Reading& reading, const json& geometry, const json& properties, SiteFile& file) {
  ZoneFeature zone;
  zone.name = nameOf(properties, "zone-" + std::to_string(file.zones.size() + 1));
  zone.area = reading.polygon(geometry.at("coordinates"));
  const auto level = properties.find("level");
  if (level != properties.end() && !level->is_null()) zone.level = text(*level);
  zone.pixelsPerMetre = number(properties, "ppm", reading.feature);
  // The two sides are equal when both a level and a ppm are given, or neither, and both cases are
  // refused. The level's name itself is not looked up here.
  if (zone.level.empty() == !zone.pixelsPerMetre.has_value())
    fail(reading.feature, "a zone has a level or a ppm, one of them");
  if (zone.pixelsPerMetre && !(*zone.pixelsPerMetre > 0)) fail(reading.feature, "a zone's ppm is above 0");
  // Defaults apply when the property is absent, null or empty; a given 0 is kept, and both checks
  // below allow it.
  zone.targetHeight = number(properties, "target_height", reading.feature).value_or(1.6);
  zone.requiredPercent = number(properties, "required", reading.feature).value_or(100);
  if (!(zone.targetHeight >= 0)) fail(reading.feature, "a zone's target_height is 0 or more");
  if (!(zone.requiredPercent >= 0 && zone.requiredPercent <= 100))
    fail(reading.feature, "a zone's required share is from 0 to 100 percent");
  file.zones.push_back(std::move(zone));
}

}  // namespace

// A site in longitude and latitude read as metres would be a few
// centimetres across: said, rather than solved as such.
void refuseLongitudeLatitude(const SiteFile& file) {
  // Gathers camera positions, walls and zones, but not aim points. With fewer than two points
  // there is no extent to judge.
  site::bg::model::multi_point<site::Point> points;
  const auto add = [&points](const site::Point& point) { points.push_back(point); };
  for (const CameraFeature& camera : file.cameras) add(camera.position);
  for (const site::Wall& wall : file.walls) site::bg::for_each_point(wall.path, add);
  for (const ZoneFeature& zone : file.zones) site::bg::for_each_point(zone.area, add);
  if (points.size() < 2) return;
  site::Box box;
  site::bg::envelope(points, box);
  const double spread =
      std::max(box.max_corner().x() - box.min_corner().x(), box.max_corner().y() - box.min_corner().y());
  const bool onEarth = std::all_of(points.begin(), points.end(), [](const site::Point& point) {
    return std::abs(point.x()) <= 180 && std::abs(point.y()) <= 90;
  });
  // All three must hold: a site from 0 to 40 metres fits the degree limits but spreads too far to
  // be refused, while points 0.002 apart near 24.94, 60.17 are refused. A spread of 0, with all
  // points in one place, is let through.
  if (onEarth && spread > 0 && spread < 0.05)
    throw SiteFileError(
        "its positions are longitude and latitude (the whole site within 0.05 degrees), not metres on the "
        "site's plan");
}

SiteFile readSiteFile(std::string_view text, bool grid, const ProjectionMaker& project) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    throw SiteFileError(std::string("not JSON: ") + e.what());
  }
  if (!document.is_object() || document.value("type", "") != "FeatureCollection" ||
      !document.contains("features") || !document["features"].is_array())
    throw SiteFileError("not a GeoJSON FeatureCollection");
  const json& features = document["features"];

  SiteFile file;
  // A missing or null standard is no error and leaves file.standard as it was initialised.
  if (const auto standard = document.find("standard"); standard != document.end() && !standard->is_null()) {
    if (!standard->is_string()) throw SiteFileError("the standard is a name, such as \"2014\"");
    file.standard = standard->get<std::string>();
  }
  Reading reading{grid, nullptr};
  if (!grid) {
    site::Box box;
    // Starts the box inside out, with its minimum above its maximum, so the first position
    // expanded into it sets both corners. If it is still inside out afterwards, no position was
    // found.
    site::bg::assign_inverse(box);
    for (const json& feature : features)
      if (feature.is_object() && feature.contains("geometry") && feature["geometry"].is_object())
        extend(feature["geometry"].value("coordinates", json()), box);
    if (box.min_corner().x() > box.max_corner().x()) throw SiteFileError("no positions in the file");
    // A site is a few hundred metres across, not half a degree: metres on a
    // plan read as degrees would be a continent.
    if (box.max_corner().x() - box.min_corner().x() > 0.5 ||
        box.max_corner().y() - box.min_corner().y() > 0.5)
      throw SiteFileError(
          "the positions span more than half a degree of longitude or latitude: metres on a "
          "plan? give --grid");
    // The projection maker may be empty when the caller supports metres only; it is needed on this
    // path alone.
    if (!project)
      throw SiteFileError("longitude and latitude are not read here: give metres on the site's plan");
    // Projects around the middle of the extent: longitudes from 24.0 to 24.2 give 24.1.
    file.projection = project((box.min_corner().x() + box.max_corner().x()) / 2,
                              (box.min_corner().y() + box.max_corner().y()) / 2);
    // Shared with the file, so rows added later land on the same plan as these features.
    reading.projection = file.projection;
  }
  // The loop counts in reading.feature itself, so an error raised deep in a reader names the
  // feature being read.
  for (reading.feature = 0; reading.feature < features.size(); ++reading.feature) {
    const json& feature = features[reading.feature];
    try {
      if (!feature.is_object() || feature.value("type", "") != "Feature")
        fail(reading.feature, "not a Feature");
      const json& geometry = feature.at("geometry");
      // Missing or null properties become an empty object, so the readers can search it without a
      // test of their own.
      const json properties = feature.contains("properties") && feature["properties"].is_object()
                                  ? feature["properties"]
                                  : json::object();
      // A null geometry gives an empty type and ends in the last branch, which then says
      // "geometry" in its place.
      const std::string type = geometry.is_object() ? geometry.value("type", "") : "";
      const std::string kind = kindOf(properties);
      if (type == "Point" && (kind.empty() || kind == "camera"))
        readCamera(reading, geometry, properties, file);
      else if ((type == "LineString" || type == "Polygon") && kind == "wall")
        readWall(reading, type, geometry, properties, file);
      else if (type == "Polygon" && kind == "zone")
        readZone(reading, geometry, properties, file);
      else
        fail(reading.feature, "a " + (type.empty() ? std::string("geometry") : type) + " of kind \"" + kind +
                                  "\" is no camera, wall or zone");
    } catch (const json::exception& e) {
      // Turns a missing geometry or coordinates, which at() throws as a JSON error, into a message
      // with the feature's number. A SiteFileError raised by the readers is not caught here and
      // passes through unchanged.
      fail(reading.feature, e.what());
    }
  }
  // Comes last because it judges the extent of the whole site. addCameraRow does not run this
  // check.
  if (grid) refuseLongitudeLatitude(file);
  return file;
}

namespace {

// Reads a point from a cell in WKT: POINT (X Y).
site::Point readWktPoint(std::string_view text) {
  site::Point point;
  try {
    site::bg::read_wkt(std::string(text), point);
  } catch (const std::exception& e) {
    throw SiteFileError("not a WKT POINT: " + std::string(text));
  }
  // Gives the same message as unreadable text, as such a point could not be placed on the plan
  // either.
  if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
    throw SiteFileError("not a WKT POINT: " + std::string(text));
  return point;
}

}  // namespace

// Without grid, file.projection must already be set, as it is after readSiteFile has read degrees.
// The row is read as a camera whatever its kind column says.
void addCameraRow(const std::vector<std::string>& header, std::span<const std::string_view> cells, bool grid,
                  SiteFile& file) {
  // As a Point feature of the site file: the same reading, the same checks.
  json properties = json::object();
  json position = json::array();
  // Stops at the shorter of header and row. An empty cell is skipped, so it counts as not given,
  // and of two filled cells under the same heading the later one wins.
  for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
    const std::string cell(cells[i]);
    if (cell.empty()) continue;
    if (header[i] == "position") {
      const site::Point p = readWktPoint(cell);
      position = json::array({p.x(), p.y()});
    } else {
      // Stored as text; number() parses what the camera reader needs, and the rest reaches the
      // columns just as it was written.
      properties[header[i]] = cell;
    }
  }
  for (const char* axis : {"x", "y"}) {
    if (!properties.contains(axis)) continue;
    try {
      position.push_back(std::stod(properties[axis].get<std::string>()));
    } catch (const std::exception&) {
      throw SiteFileError(std::string(axis) + " is a number");
    }
    // Removed once used, or x and y would turn up among the camera's columns.
    properties.erase(axis);
  }
  // Also catches a lone x or y, which leaves one number, and a position given together with x and
  // y, which leaves four.
  if (position.size() != 2) throw SiteFileError("a camera needs x and y, or a position");
  const Reading reading{grid, file.projection, file.cameras.size()};
  try {
    readCamera(reading, json{{"coordinates", position}}, properties, file);
  } catch (const SiteFileError& e) {
    // The feature's number is the camera's: the caller says where instead.
    const std::string why = e.what();
    // Cuts off the number that fail() put in front: "feature 3: aim_x and aim_y go together"
    // becomes "aim_x and aim_y go together".
    throw SiteFileError(why.substr(why.find(": ") + 2));
  }
}

}  // namespace plan
