#include "site/site.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "optics/lens_projection.hpp"
#include "optics/units.hpp"

namespace {

using site::Point;
using site::Polygon;

double tanDeg(double deg) { return std::tan(deg * std::numbers::pi / 180); }
double cosDeg(double deg) { return std::cos(deg * std::numbers::pi / 180); }
double sinDeg(double deg) { return std::sin(deg * std::numbers::pi / 180); }

site::SiteCamera camera(Point at, double height, double bearing, double tilt, double hfov, double vfov,
                        double pixels) {
  optics::CameraDescription description;
  description.horizontalDeg = hfov;
  description.verticalDeg = vfov;
  description.horizontalPixels = pixels;
  description.verticalPixels = pixels * 9 / 16;
  return {"cam", optics::cameraView(description), at, height, bearing, tilt};
}

// Looking straight down from 11.6 m with 90 x 90 degrees: at a face's 1.6 m
// the view is the square 20 m a side around the mast, every point 10 m away
// along the axis, 1920 px over 20 m: 96 px/m.
site::SiteCamera downward(Point at) { return camera(at, 11.6, 0, 90, 90, 90, 1920); }

Polygon rectangle(double x0, double y0, double x1, double y1) {
  Polygon p{{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
  site::bg::correct(p);
  return p;
}

site::Zone zone(Polygon area, double ppm) {
  site::Zone z;
  z.name = "zone";
  z.area = std::move(area);
  z.pixelsPerMetre = ppm;
  return z;
}

site::Wall wall(Point a, Point b, std::optional<double> height) {
  return {"wall", site::Path{a, b}, std::nullopt, height};
}

// Tilted 45 degrees down from 3 m above the face (4.6 m), 60 x 30 degrees,
// 1920 px, looking north from the origin. By hand: the near edge is 60
// degrees down, the far edge 30, so the ground runs from 3 / tan 60 to
// 3 / tan 30 along the bearing. Along the ground at u the axis is
// (u + 3) cos 45 away, and the half-width there is that times tan 30. At 300
// px/m the axis may be 1920 / (600 tan 30) long, so the reach ends at
// u = that / cos 45 - 3, 3.2 m either side.
TEST(SiteFootprint, TiltedCameraWorkedByHand) {
  const site::SiteCamera cam = camera({0, 0}, 4.6, 0, 45, 60, 30, 1920);
  const auto halfWidth = [](double u) { return (u + 3) * cosDeg(45) * tanDeg(30); };
  const double near = 3 / tanDeg(60);
  const double far = 3 / tanDeg(30);
  const auto trapezoid = [&](double from, double to) {
    return (to - from) * (halfWidth(from) + halfWidth(to));
  };

  const Polygon seen = site::footprint(cam, 1.6, 12.5);
  EXPECT_NEAR(site::bg::area(seen), trapezoid(near, far), 1e-9);
  site::Box box = site::bg::return_envelope<site::Box>(seen);
  EXPECT_NEAR(box.min_corner().y(), near, 1e-9);
  EXPECT_NEAR(box.max_corner().y(), far, 1e-9);
  EXPECT_NEAR(box.max_corner().x(), halfWidth(far), 1e-9);

  const double cut = 1920 / (600 * tanDeg(30)) / cosDeg(45) - 3;
  const site::Regions reached = site::reach(cam, 1.6, 300);
  EXPECT_NEAR(site::bg::area(reached), trapezoid(near, cut), 1e-9);
  box = site::bg::return_envelope<site::Box>(reached);
  EXPECT_NEAR(box.max_corner().y(), cut, 1e-9);
  EXPECT_NEAR(box.max_corner().x(), 3.2, 1e-9);

  // A lane 3 m deep across the whole view: covered from the near edge to
  // its far side.
  site::Site s;
  s.cameras = {cam};
  s.zones = {zone(rectangle(-10, 0, 10, 3), 300)};
  const site::ZoneCover cover = site::zoneCover(s, 0);
  // Overlays rescale to an integer grid for their robustness: areas move by
  // parts in 10^8.
  EXPECT_NEAR(cover.share, trapezoid(near, 3) / 60, 1e-7);
  EXPECT_EQ(cover.cameras, std::vector<std::size_t>{0});
  EXPECT_FALSE(cover.passes);
}

// Straight down, the view is the same 20 m square whatever the bearing.
TEST(SiteFootprint, StraightDownSquare) {
  for (double bearing : {0.0, 30.0, 90.0}) {
    site::SiteCamera cam = downward({5, 5});
    cam.bearingDeg = bearing;
    const Polygon seen = site::footprint(cam, 1.6, 12.5);
    EXPECT_NEAR(site::bg::area(seen), 400, 1e-9) << bearing;
    EXPECT_TRUE(site::bg::covered_by(Point(5, 5), seen));
  }
  // 96 px/m everywhere: all of it at 96, none at 97.
  EXPECT_NEAR(site::bg::area(site::reach(downward({0, 0}), 1.6, 96)), 400, 1e-9);
  EXPECT_TRUE(site::reach(downward({0, 0}), 1.6, 97).empty());
  // A face above the lens is not on any ground it sees.
  EXPECT_TRUE(site::footprint(downward({0, 0}), 12, 12.5).outer().empty());
}

// Looking up to the horizon, the footprint ends where the lowest level ends.
TEST(SiteFootprint, ToTheHorizonCutAtTheLowestLevel) {
  const site::SiteCamera cam = camera({0, 0}, 4.6, 0, 5, 60, 30, 1920);
  const double limit = 1920 / (2 * tanDeg(30) * 12.5);  // the axis where 12.5 px/m ends
  const Polygon seen = site::footprint(cam, 1.6, 12.5);
  ASSERT_FALSE(seen.outer().empty());
  const site::Box box = site::bg::return_envelope<site::Box>(seen);
  // The farthest ground is on the axis plane's edge: u cos 5 + 3 sin 5 = limit.
  EXPECT_NEAR(box.max_corner().y(), (limit - 3 * sinDeg(5)) / cosDeg(5), 1e-6);
}

// The bands part the footprint: together they are the lowest level's reach.
TEST(SiteFootprint, BandsPartTheFootprint) {
  site::Site s;
  s.cameras = {camera({0, 0}, 6, 20, 20, 70, 40, 2560)};
  s.levels = optics::detailLevels2014;
  const site::CameraCover cover = site::cameraCover(s, 0);
  double sum = 0;
  for (const site::Band& band : cover.bands) sum += site::bg::area(band.area);
  ASSERT_GE(cover.bands.size(), 3U);
  EXPECT_EQ(cover.bands.front().level->name, "monitor");
  const double whole = site::bg::area(site::reach(s.cameras[0], 1.6, 12.5));
  EXPECT_NEAR(sum / whole, 1, 1e-7);
}

struct WallCase {
  const char* name;
  std::optional<double> height;
  double share;  // of the 20 m square under the camera
};

// A wall along x = 2 beside the camera: a full one hides all beyond it (8 of
// 20 m); one at 6.6 m, half way from the face to the lens, hides out to where
// sight lines clear its top, twice as far (x = 4); one under the face hides
// nothing.
TEST(SiteShadow, FullAndLowWalls) {
  const WallCase cases[] = {
      {"full", std::nullopt, 12.0 / 20},
      {"taller than the lens", 15.0, 12.0 / 20},
      {"low", 6.6, 18.0 / 20},
      {"under the face", 1.0, 1},
  };
  for (const WallCase& c : cases) {
    site::Site s;
    s.cameras = {downward({0, 0})};
    s.walls = {wall({2, -100}, {2, 100}, c.height)};
    s.zones = {zone(rectangle(-10, -10, 10, 10), 50)};
    EXPECT_NEAR(site::zoneCover(s, 0).share, c.share, 1e-9) << c.name;
  }
}

// A building's outline hides its inside and what is behind it.
TEST(SiteShadow, BuildingOutline) {
  site::Site s;
  s.cameras = {downward({0, 0})};
  site::Wall building{"hall", site::Path{{2, -1}, {2, 1}, {4, 1}, {4, -1}, {2, -1}}, rectangle(2, -1, 4, 1),
                      std::nullopt};
  s.walls = {building};
  s.zones = {zone(rectangle(2, -1, 10, 1), 50)};
  // Behind the face x = 2 seen from the origin, the shadow widens out to
  // y = +-5 at x = 10; the zone's 2 m strip is hidden all the way.
  EXPECT_NEAR(site::zoneCover(s, 0).share, 0, 1e-9);
}

TEST(SiteZone, HalfCoveredWithItsGap) {
  site::Site s;
  s.cameras = {downward({0, 0})};
  s.zones = {zone(rectangle(0, -10, 20, 10), 50)};
  s.zones[0].requiredShare = 0.5;
  const site::ZoneCover cover = site::zoneCover(s, 0);
  EXPECT_NEAR(cover.share, 0.5, 1e-9);
  EXPECT_TRUE(cover.passes);
  ASSERT_EQ(cover.gaps.size(), 1U);
  EXPECT_NEAR(cover.gaps[0].squareMetres, 200, 1e-9);
  EXPECT_NEAR(cover.gaps[0].centre.x(), 15, 1e-9);
  EXPECT_NEAR(cover.gaps[0].centre.y(), 0, 1e-9);
  s.zones[0].requiredShare = 0.5 + 2e-6;
  EXPECT_FALSE(site::zoneCover(s, 0).passes);
  // At a level the camera does not reach, nothing.
  s.zones[0].pixelsPerMetre = 100;
  EXPECT_EQ(site::zoneCover(s, 0).share, 0);
  EXPECT_TRUE(site::zoneCover(s, 0).cameras.empty());
}

TEST(SiteZone, TwoCamerasOverlap) {
  site::Site s;
  s.cameras = {downward({0, 0}), downward({10, 0}), downward({100, 0})};
  s.zones = {zone(rectangle(-10, -10, 20, 10), 50)};
  const site::ZoneCover cover = site::zoneCover(s, 0);
  EXPECT_NEAR(cover.share, 1, 1e-9);
  EXPECT_NEAR(cover.shareTwice, 200.0 / 600, 1e-9);
  EXPECT_EQ(cover.cameras, (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(cover.passes);
  EXPECT_TRUE(cover.gaps.empty());
}

TEST(SiteAim, BearingAndTiltTowardsAPoint) {
  struct Case {
    Point to;
    double bearing;
  };
  for (const Case& c :
       {Case{{0, 5}, 0}, Case{{5, 5}, 45}, Case{{5, 0}, 90}, Case{{0, -5}, 180}, Case{{-5, 0}, 270}})
    EXPECT_NEAR(site::bearingTowards({0, 0}, c.to), c.bearing, 1e-12) << c.bearing;
  site::SiteCamera cam = camera({0, 0}, 4.6, 0, 0, 60, 30, 1920);
  const double distance = std::hypot(10.0, 10.0);
  cam.bearingDeg = site::bearingTowards({0, 0}, {10, 10});
  cam.tiltDeg = site::tiltTowards(cam, distance, 1.6);
  EXPECT_NEAR(cam.tiltDeg, std::atan(3 / distance) * 180 / std::numbers::pi, 1e-12);
  // The point aimed at is in the middle of the view: the footprint holds it,
  // and so does the ground at the face's level seen either side of it.
  const Polygon seen = site::footprint(cam, 1.6, 12.5);
  EXPECT_TRUE(site::bg::within(Point(10, 10), seen));
  EXPECT_TRUE(site::bg::within(Point(10.5, 9.5), seen));
  EXPECT_FALSE(site::bg::within(Point(-1, -1), seen));
}

TEST(SiteSolve, SameOnEveryCore) {
  site::Site s;
  for (int i = 0; i < 8; ++i) s.cameras.push_back(downward({i * 7.0, 0}));
  s.walls = {wall({10, -20}, {10, 5}, 6.6)};
  for (int i = 0; i < 5; ++i) s.zones.push_back(zone(rectangle(i * 10.0, -5, i * 10.0 + 12, 5), 50));
  s.levels = optics::detailLevels2014;
  const site::SiteCover one = site::solveSite(s, 1);
  const site::SiteCover many = site::solveSite(s, 4);
  for (std::size_t i = 0; i < s.zones.size(); ++i) {
    EXPECT_EQ(one.zones[i].share, many.zones[i].share);
    EXPECT_EQ(one.zones[i].cameras, many.zones[i].cameras);
  }
  for (std::size_t i = 0; i < s.cameras.size(); ++i)
    EXPECT_EQ(one.cameras[i].footprintArea, many.cameras[i].footprintArea);
}

// Every figure and every vertex of a solve, at full precision: two solves
// are the same when these are.
std::string coverText(const site::SiteCover& cover) {
  std::ostringstream out;
  out.precision(17);
  const auto regions = [&](const site::Regions& all) {
    for (const Polygon& polygon : all) {
      out << "(";
      for (const Point& p : polygon.outer()) out << p.x() << " " << p.y() << ",";
      for (const auto& hole : polygon.inners()) {
        out << "hole";
        for (const Point& p : hole) out << p.x() << " " << p.y() << ",";
      }
      out << ")";
    }
    out << "\n";
  };
  for (const site::CameraCover& camera : cover.cameras) {
    out << "camera " << camera.footprintArea << "\n";
    regions(site::Regions{camera.footprint});
    for (const site::Band& band : camera.bands) {
      out << band.level->name << " ";
      regions(band.area);
    }
    regions(camera.hidden);
  }
  for (const site::ZoneCover& zone : cover.zones) {
    out << "zone " << zone.area << " " << zone.share << " " << zone.shareTwice << " " << zone.passes
        << " cameras";
    for (const std::size_t c : zone.cameras) out << " " << c;
    out << "\n";
    regions(zone.covered);
    regions(zone.coveredTwice);
    for (const site::Gap& gap : zone.gaps) {
      out << "gap " << gap.squareMetres << " " << gap.centre.x() << " " << gap.centre.y() << " ";
      regions(site::Regions{gap.area});
    }
  }
  return out.str();
}

// A camera's key, as a caller gives it: what it was read from.
std::vector<std::string> keysOf(const site::Site& s) {
  std::vector<std::string> keys;
  for (const site::SiteCamera& c : s.cameras) {
    std::ostringstream key;
    key.precision(17);
    key << c.name << " " << c.position.x() << " " << c.position.y() << " " << c.bearingDeg;
    keys.push_back(key.str());
  }
  return keys;
}

// A small yard: tilted cameras in a row looking both ways, a high and a low
// wall, zones at several levels, some seen by many cameras, one by none.
site::Site yard() {
  site::Site s;
  s.levels = optics::detailLevels2025;
  for (int i = 0; i < 9; ++i) {
    site::SiteCamera c =
        camera({i * 6.0, i % 2 == 0 ? 0.0 : 30.0}, 4.5, i % 2 == 0 ? 20.0 : 160.0, 25, 80, 45, 1920);
    c.name = "cam-" + std::to_string(i);
    s.cameras.push_back(c);
  }
  s.walls = {wall({12, 8}, {20, 12}, std::nullopt), wall({30, 20}, {40, 18}, 2.2)};
  const double levels[] = {40, 80, 125, 20, 250};
  for (int i = 0; i < 5; ++i) s.zones.push_back(zone(rectangle(i * 10.0, 4, i * 10.0 + 9, 26), levels[i]));
  s.zones.push_back(zone(rectangle(200, 200, 210, 210), 20));
  for (site::Zone& z : s.zones) z.requiredShare = 0.9;
  return s;
}

TEST(SiteSolver, KeptSolveIsTheFullSolve) {
  site::Site s = yard();
  site::SiteSolver solver;
  EXPECT_EQ(coverText(solver.solve(s, keysOf(s))), coverText(site::solveSite(s)));
  EXPECT_EQ(solver.camerasComputed(), s.cameras.size());
  EXPECT_EQ(solver.zonesComputed(), s.zones.size());
  // Nothing changed: nothing computed.
  (void)solver.solve(s, keysOf(s));
  EXPECT_EQ(solver.camerasComputed(), 0U);
  EXPECT_EQ(solver.zonesComputed(), 0U);
  // One camera dragged across the yard, into zones and out of them: that
  // camera alone is computed again, and only the zones it saw or sees.
  std::size_t zonesSolved = 0;
  for (int step = 1; step <= 12; ++step) {
    const std::vector<std::uint64_t> before(solver.partSerials().begin(), solver.partSerials().end());
    s.cameras[2].position = Point(12 + step * 3.0, step * 1.5);
    s.cameras[2].bearingDeg = 20 + step * 10;
    const std::string kept = coverText(solver.solve(s, keysOf(s)));
    ASSERT_EQ(kept, coverText(site::solveSite(s))) << "step " << step;
    EXPECT_EQ(solver.camerasComputed(), 1U) << "step " << step;
    zonesSolved += solver.zonesComputed();
    // A part's number tells the moved camera's new part from the others, kept.
    for (std::size_t i = 0; i < s.cameras.size(); ++i)
      EXPECT_EQ(solver.partSerials()[i] == before[i], i != 2) << "step " << step << ", camera " << i;
  }
  EXPECT_LT(zonesSolved, 12 * s.zones.size());
  EXPECT_GT(zonesSolved, 0U);
  // A camera deleted: the others keep their parts, under new indices.
  s.cameras.erase(s.cameras.begin() + 1);
  EXPECT_EQ(coverText(solver.solve(s, keysOf(s))), coverText(site::solveSite(s)));
  EXPECT_EQ(solver.camerasComputed(), 0U);
  // A wall's height or a zone's level changes what every camera gives.
  s.walls[1].height = 3.5;
  EXPECT_EQ(coverText(solver.solve(s, keysOf(s))), coverText(site::solveSite(s)));
  EXPECT_EQ(solver.camerasComputed(), s.cameras.size());
  s.zones[0].pixelsPerMetre = 80;
  EXPECT_EQ(coverText(solver.solve(s, keysOf(s))), coverText(site::solveSite(s)));
  s.zones[0].requiredShare = 0.5;
  EXPECT_EQ(coverText(solver.solve(s, keysOf(s))), coverText(site::solveSite(s)));
}

}  // namespace

// A wide lens with barrel distortion: straight down every point of the plane
// is 10 m along the axis, and the density there is the centre's times the
// lens's radial ratio at its angle off the axis. Asked for the density at
// 30 degrees off, the ground reaching it ends at most 10 tan 30 either side,
// and less only by the slice it falls in.
TEST(SiteFootprint, LensModelNarrowsTheReachOffTheAxis) {
  optics::CameraDescription description;
  description.sensorWidthMm = 5.37;
  description.sensorHeightMm = 3.02;
  description.lensMm = 2.8;
  description.horizontalDeg = 110;  // 87.6 without distortion
  description.horizontalPixels = 1920;
  description.verticalPixels = 1080;
  site::SiteCamera cam{"wide", optics::cameraView(description), {0, 0}, 11.6, 0, 90};
  ASSERT_TRUE(cam.view.lensModel);
  ASSERT_LT(cam.view.projection.k, 1);
  const double offAxis = 30 * std::numbers::pi / 180;
  const double ppm = optics::densityAt(cam.view, 10, optics::UnitsMode::Metric) *
                     cam.view.projection.radialDensityRatio(offAxis);
  const site::Regions reached = site::reach(cam, 1.6, ppm);
  ASSERT_FALSE(reached.empty());
  const site::Box box = site::bg::return_envelope<site::Box>(reached);
  const double slice = 110.0 / 24 * std::numbers::pi / 180;
  EXPECT_LE(box.max_corner().x(), 10 * std::tan(offAxis) + 1e-9);
  EXPECT_GE(box.max_corner().x(), 10 * std::tan(offAxis - slice) - 1e-9);
  EXPECT_NEAR(box.min_corner().x(), -box.max_corner().x(), 1e-9);
  // Without the distortion the same figure holds across the whole view.
  site::SiteCamera straight = cam;
  straight.view.projection = {};
  EXPECT_GT(site::bg::area(site::reach(straight, 1.6, ppm)), 1.5 * site::bg::area(reached));
}
