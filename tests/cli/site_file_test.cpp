// Site files: GeoJSON read in longitude and latitude or on a metre grid, the
// cameras read as every command reads them, and the reasons a file is refused.
#include "plan/site_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/site/proj_projection.hpp"
#include "optics/detail_levels.hpp"
#include "plan/site_model.hpp"
#include "site/site.hpp"

namespace {

using nlohmann::json;

// The ring runs anticlockwise and repeats its first corner at the end, as GeoJSON wants a ring
// closed. The outer array is the polygon's list of rings, here just the one.
json rect(double x0, double y0, double x1, double y1) {
  return json::array({json::array({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})});
}

json feature(const std::string& type, json coordinates, json properties) {
  return {{"type", "Feature"},
          {"geometry", {{"type", type}, {"coordinates", std::move(coordinates)}}},
          {"properties", std::move(properties)}};
}

// A yard with a full wall, a low wall and two cameras, one aimed at a point.
json yardInMetres() {
  // The order and the number of features matter to the tests: the cameras and zones are compared
  // by index, and a feature added after these six is reported as feature 7.
  json features = json::array();
  features.push_back(feature("Point", {10, 0},
                             {{"name", "north"},
                              {"hfov", 80},
                              {"resolution", "2560x1440"},
                              {"height", 5},
                              {"bearing", 0},
                              {"tilt", 25}}));
  // This camera has neither bearing nor tilt, so both must come from the aim point. From (30, 10)
  // the point (18, 14) is 12 m west and 4 m north, a bearing of 270 + 18.4 = 288.4 degrees.
  features.push_back(feature("Point", {30, 10},
                             {{"name", "west"},
                              {"format", "1/2.8"},
                              {"resolution", "1920x1080"},
                              {"lens", 4},
                              {"height", 4},
                              {"aim_x", 18},
                              {"aim_y", 14}}));
  features.push_back(feature("LineString", json::array({{6, 12}, {14, 12}}), {{"kind", "wall"}}));
  features.push_back(
      feature("LineString", json::array({{20, 6}, {20, 16}}), {{"kind", "wall"}, {"height", 2.5}}));
  // The level has to be one of the default set, since the yard is built with default run options.
  features.push_back(
      feature("Polygon", rect(2, 4, 24, 20), {{"kind", "zone"}, {"name", "yard"}, {"level", "outline"}}));
  features.push_back(feature("Polygon", rect(8, 14, 12, 18),
                             {{"kind", "zone"}, {"name", "door"}, {"ppm", 40}, {"required", 50}}));
  return {{"type", "FeatureCollection"}, {"features", features}};
}

// Every position of a file through a function.
void mapPositions(json& coordinates, const auto& f) {
  // An array that starts with a number is a position itself; anything else is a list of positions
  // or of rings and is gone through one level down. The position is replaced whole, so a third
  // number would be lost.
  if (coordinates.is_array() && coordinates.size() >= 2 && coordinates[0].is_number()) {
    coordinates = f(coordinates[0].get<double>(), coordinates[1].get<double>());
    return;
  }
  for (json& inner : coordinates) mapPositions(inner, f);
}

// Hands the model back through the parameter, because the caller compares the cameras' positions
// and bearings in it as well as the cover that is returned.
site::SiteCover solved(const plan::SiteFile& file, plan::SiteModel& model) {
  model = plan::buildSiteModel(file, cli::RunOptions{});
  return site::solveSite(model.site);
}

// Rotterdam's port: the same yard in longitude and latitude gives the same
// figures as on its grid, within a centimetre.
TEST(SiteFile, LonLatAndGridAgree) {
  const json grid = yardInMetres();
  // This projection only serves to make the test's longitudes and latitudes. The reader makes its
  // own from the function it is given, and the two need not share an origin.
  const auto projection = cli::makeLocalProjection(4.1, 51.95);
  const plan::LocalProjection& placed = *projection;
  json lonLat = grid;
  for (json& f : lonLat["features"]) {
    mapPositions(f["geometry"]["coordinates"], [&](double x, double y) {
      const auto [lon, lat] = placed.toLonLat({x, y});
      return json::array({lon, lat});
    });
    // The aim point is kept in the properties, where mapPositions does not reach, so it is
    // converted separately. Left in metres it would be read as degrees.
    if (f["properties"].contains("aim_x")) {
      const auto [lon, lat] = placed.toLonLat({f["properties"]["aim_x"], f["properties"]["aim_y"]});
      f["properties"]["aim_x"] = lon;
      f["properties"]["aim_y"] = lat;
    }
  }
  const plan::SiteFile onGrid = plan::readSiteFile(grid.dump(), true);
  const plan::SiteFile onEarth = plan::readSiteFile(lonLat.dump(), false, cli::makeLocalProjection);
  // Fatal on failure, because onPlacedGrid reads through this pointer.
  ASSERT_NE(onEarth.projection, nullptr);
  plan::SiteModel gridModel, earthModel;
  const site::SiteCover a = solved(onGrid, gridModel);
  const site::SiteCover b = solved(onEarth, earthModel);

  // Back on the grid the positions were made on.
  const auto onPlacedGrid = [&](site::Point p) {
    // Goes by way of longitude and latitude, the one system both projections share; comparing plan
    // positions directly would measure the distance between their origins as well.
    const auto [lon, lat] = onEarth.projection->toLonLat(p);
    return placed.toPlan(lon, lat);
  };
  for (std::size_t i = 0; i < a.cameras.size(); ++i) {
    EXPECT_LT(site::bg::distance(onPlacedGrid(earthModel.site.cameras[i].position),
                                 gridModel.site.cameras[i].position),
              0.01);
    // A thousandth of a degree moves a line of sight by less than 2 mm at 100 m.
    EXPECT_NEAR(earthModel.site.cameras[i].bearingDeg, gridModel.site.cameras[i].bearingDeg, 1e-3);
    // A centimetre round a footprint of a few hundred metres' edge.
    EXPECT_NEAR(b.cameras[i].footprintArea, a.cameras[i].footprintArea, 0.01 * 400);
  }
  ASSERT_EQ(a.zones.size(), 2U);
  for (std::size_t z = 0; z < a.zones.size(); ++z) {
    // Makes sure there is some cover to compare: two empty covers would agree as well.
    EXPECT_GT(a.zones[z].share, 0.05);
    // Share times area is the covered area in square metres. The yard zone is 2 x (22 + 16) = 76 m
    // round, so a shift of a centimetre all along its edge is 0.76, within the 0.8 allowed.
    EXPECT_NEAR(b.zones[z].share * b.zones[z].area, a.zones[z].share * a.zones[z].area, 0.01 * 80) << z;
    // The counts must agree before the gaps are compared by index.
    ASSERT_EQ(a.zones[z].gaps.size(), b.zones[z].gaps.size());
    for (std::size_t g = 0; g < a.zones[z].gaps.size(); ++g)
      EXPECT_LT(site::bg::distance(onPlacedGrid(b.zones[z].gaps[g].centre), a.zones[z].gaps[g].centre), 0.01);
  }
  // The camera aimed at a point looks at it: bearing and tilt worked out.
  EXPECT_NEAR(gridModel.site.cameras[1].bearingDeg, 270 + std::atan2(4, 12) * 180 / M_PI, 1e-9);
  // The drop of 2.4 m goes from the camera's height of 4 m to 1.6 m above the ground, over a level
  // distance of about 12.65 m: a tilt of about 10.7 degrees.
  EXPECT_NEAR(gridModel.site.cameras[1].tiltDeg, std::atan2(2.4, std::hypot(12, 4)) * 180 / M_PI, 1e-9);
}

TEST(SiteFile, RefusedWithAReason) {
  const auto withFeature = [](json f) {
    json doc = yardInMetres();
    doc["features"].push_back(std::move(f));
    return doc.dump();
  };
  // The reason is only a part of the message to be found, so the wording round it may change.
  struct Case {
    std::string text;
    bool grid;
    const char* reason;
  };
  // Each text has one thing wrong with it. The yard read without the grid is the subtle case: all
  // its metres would pass as degrees, so the range check alone cannot refuse it. The last case is
  // the reverse, two points a few ten-thousandths of a degree apart given as metres.
  const Case cases[] = {
      {"{", true, "not JSON"},
      {R"({"type": "Feature"})", true, "not a GeoJSON FeatureCollection"},
      {withFeature(feature("Point", {1, 1}, {{"hfov", 80}, {"resolution", "1920x1080"}, {"height", 4}})),
       true, "feature 7: a camera needs a bearing or aim_x and aim_y"},
      {withFeature(feature("Polygon", rect(0, 0, 1, 1), {{"kind", "zone"}})), true,
       "feature 7: a zone has a level or a ppm"},
      {withFeature(feature("Polygon", json::array({json::array({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}})}),
                           {{"kind", "zone"}, {"ppm", 50}})),
       true, "feature 7: the polygon is not valid"},
      {withFeature(feature("Polygon", rect(0, 0, 1, 1), {{"kind", "lawn"}})), true,
       "feature 7: a Polygon of kind \"lawn\" is no camera, wall or zone"},
      {json{{"type", "FeatureCollection"}, {"features", {feature("Point", {1000, 20}, {{"bearing", 0}})}}}
           .dump(),
       false, "feature 1: longitude and latitude out of range"},
      {yardInMetres().dump(), false, "metres on a plan? give --grid"},
      {json{{"type", "FeatureCollection"},
            {"features",
             {feature("Point", {4.1, 51.95}, {{"bearing", 0}}),
              feature("Point", {4.1004, 51.9502}, {{"bearing", 90}})}}}
           .dump(),
       true, "its positions are longitude and latitude"},
  };
  for (const Case& c : cases) {
    try {
      (void)plan::readSiteFile(c.text, c.grid, cli::makeLocalProjection);
      // Reached only when the file was read after all. The failure is recorded and the remaining
      // cases still run.
      ADD_FAILURE() << "read: " << c.reason;
    } catch (const plan::SiteFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // Read, but the camera or zone is not one the run can plan.
  const auto modelFailure = [&](json f) {
    // Read outside the try block, so a file refused this early fails the test instead of passing
    // for a failure of the model.
    const plan::SiteFile file = plan::readSiteFile(withFeature(std::move(f)), true);
    try {
      (void)plan::buildSiteModel(file, cli::RunOptions{});
    } catch (const plan::SiteFileError& e) {
      return std::string(e.what());
    }
    return std::string("built");
  };
  EXPECT_EQ(modelFailure(feature(
                "Point", {1, 1},
                {{"name", "c"}, {"hfov", 80}, {"resolution", "1920x1080"}, {"height", 4}, {"bearing", 0}})),
            "camera c: tilt: a camera with a bearing needs a tilt, or a distance it is aimed at");
  // Searching backwards from position 0 can only match at the start, so this checks how the
  // message begins and leaves the rest of it open.
  EXPECT_EQ(
      modelFailure(feature("Polygon", rect(0, 0, 1, 1), {{"kind", "zone"}, {"name", "z"}, {"level", "x"}}))
          .rfind("zone z: level: ", 0),
      0U);
}

// A file names its set of levels; the run's own choice wins; a set there is
// none of is refused by name.
TEST(SiteFile, StandardOfTheFile) {
  // Gives the density the zone ends up with, or the message of the refusal, so one string tells
  // which set was used. The level "identify" suits this: it is 250 in the 2014 set and is not in
  // the 2025 one.
  const auto levelOf = [](const char* standard, const cli::RunOptions& run) {
    json site{
        {"type", "FeatureCollection"},
        {"features", {feature("Polygon", rect(0, 0, 4, 4), {{"kind", "zone"}, {"level", "identify"}})}}};
    // With no standard given the key is left out altogether, which is not the same as an empty
    // name.
    if (standard != nullptr) site["standard"] = standard;
    const plan::SiteFile file = plan::readSiteFile(site.dump(), true);
    try {
      const plan::SiteModel model = plan::buildSiteModel(file, plan::siteRunOptions(file, run));
      return std::to_string(model.site.zones[0].pixelsPerMetre);
    } catch (const plan::SiteFileError& e) {
      return std::string(e.what());
    }
  };
  cli::RunOptions chosen;
  chosen.standard = optics::findDetailStandard("2014");
  chosen.standardChosen = true;
  cli::RunOptions chosen2025;
  // Only the flag is set: the standard stays the default, the 2025 set, but now counts as the
  // run's own choice. That is why it wins over the file's 2014 below and "identify" is refused.
  chosen2025.standardChosen = true;
  EXPECT_EQ(levelOf("2014", cli::RunOptions{}), "250.000000");
  EXPECT_EQ(levelOf(nullptr, chosen), "250.000000");
  EXPECT_NE(levelOf("2014", chosen2025).find("not a level of the 2025 set"), std::string::npos);
  EXPECT_NE(levelOf(nullptr, cli::RunOptions{}).find("not a level of the 2025 set"), std::string::npos);
  EXPECT_EQ(levelOf("1999", cli::RunOptions{}), "the site's standard: no detail levels of 1999");
}

}  // namespace
