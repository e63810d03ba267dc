// The zone shares checked against Shapely's own overlay of the same
// polygons: each camera's reach at the zone's level and the walls' shadows,
// written as WKT, joined by Python and compared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <numbers>
#include <random>
#include <sstream>

#include "site/site.hpp"
#include "support/source_paths.hpp"
#include "support/temporary_directory.hpp"

namespace {

// Braced initialisers are evaluated left to right, so the draws come in a fixed order and one seed
// gives one sequence of cameras.
site::SiteCamera randomCamera(std::mt19937& random, int index) {
  std::uniform_real_distribution<double> place(0, 60);
  std::uniform_real_distribution<double> height(3, 8);
  std::uniform_real_distribution<double> bearing(0, 360);
  std::uniform_real_distribution<double> tilt(8, 60);
  std::uniform_real_distribution<double> hfov(30, 100);
  const double pixels[] = {1280, 1920, 2560, 3840};
  optics::CameraDescription description;
  description.horizontalDeg = hfov(random);
  // Vertical angles run from 16.8 to 56 degrees. With tilts from 8 degrees, some views reach above
  // the horizon and others lie wholly below it.
  description.verticalDeg = description.horizontalDeg * 0.56;
  description.horizontalPixels = pixels[random() % 4];
  return {"cam-" + std::to_string(index),
          optics::cameraView(description),
          {place(random), place(random)},
          height(random),
          bearing(random),
          tilt(random)};
}

site::Polygon randomZone(std::mt19937& random) {
  std::uniform_real_distribution<double> place(0, 60);
  std::uniform_real_distribution<double> size(4, 25);
  std::uniform_real_distribution<double> turn(0, std::numbers::pi);
  const double cx = place(random), cy = place(random), w = size(random), h = size(random), a = turn(random);
  site::Polygon zone;
  // A turned rectangle, or a triangle of three of its corners.
  const int corners = random() % 2 == 0 ? 4 : 3;
  // Corner signs in ring order, scaled by half the size and then turned by a about the centre.
  // With w = 10 and h = 4 the first corner is (-5, -2) before turning.
  const double dx[] = {-1, 1, 1, -1}, dy[] = {-1, -1, 1, 1};
  for (int i = 0; i < corners; ++i) {
    const double x = dx[i] * w / 2, y = dy[i] * h / 2;
    zone.outer().emplace_back(cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a));
  }
  // The ring is closed by repeating its first point. The corners run anticlockwise, so correct()
  // then gives them the order the polygon type expects; a ring the wrong way round would have a
  // negative area.
  zone.outer().push_back(zone.outer().front());
  site::bg::correct(zone);
  return zone;
}

site::Site randomSite(std::mt19937& random) {
  site::Site s;
  for (int i = 0; i < 6; ++i) s.cameras.push_back(randomCamera(random, i));
  std::uniform_real_distribution<double> place(0, 60);
  std::uniform_real_distribution<double> low(1, 7);
  for (int i = 0; i < 4; ++i) {
    site::Wall wall{"wall", site::Path{{place(random), place(random)}, {place(random), place(random)}},
                    std::nullopt, std::nullopt};
    // Half the walls keep no height and so block sight fully. The others, from 1 to 7 m, may stand
    // below the target, between it and the lens, or above the lens.
    if (random() % 2 == 0) wall.height = low(random);
    s.walls.push_back(wall);
  }
  const double levels[] = {25, 62.5, 125};
  for (int i = 0; i < 3; ++i) {
    site::Zone zone;
    zone.name = "zone";
    zone.area = randomZone(random);
    zone.pixelsPerMetre = levels[random() % 3];
    zone.targetHeight = random() % 2 == 0 ? 1.6 : 1.0;
    s.zones.push_back(zone);
  }
  return s;
}

// The distance from a point to a polygon's area is greatest at an outer vertex, so edges and holes
// need no look. No regions give 0.
double farthest(site::Point from, const site::Regions& regions) {
  double far = 0;
  for (const site::Polygon& polygon : regions)
    for (const site::Point& p : polygon.outer()) far = std::max(far, site::bg::distance(from, p));
  return far;
}

TEST(SiteShapely, HundredRandomSitesAgree) {
  if (std::system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-shapely is not installed";
  testing_support::InTemporaryDirectory dir;
  const std::string path = (dir.directory() / "sites.txt").string();
  std::ofstream out(path);
  // Seventeen significant digits bring a double back exactly, so a difference found by Python does
  // not come from the text.
  out << std::setprecision(17);
  // A fixed seed repeats the same sites from run to run with the same standard library.
  std::mt19937 random(2027);
  int zonesSeen = 0;
  for (int n = 0; n < 100; ++n) {
    const site::Site s = randomSite(random);
    for (std::size_t z = 0; z < s.zones.size(); ++z) {
      const site::Zone& zone = s.zones[z];
      const site::ZoneCover cover = site::zoneCover(s, z);
      if (cover.share > 0) ++zonesSeen;
      // A zone's record opens with its two shares and its outline. Each C line is one camera's
      // reach, and the S lines after it are that camera's shadows, so the order ties them
      // together.
      out << "Z " << cover.share << ' ' << cover.shareTwice << '\n'
          << "A " << site::bg::wkt(zone.area) << '\n';
      for (const site::SiteCamera& camera : s.cameras) {
        const site::Regions reached = site::reach(camera, zone.targetHeight, zone.pixelsPerMetre);
        // Without a reach there is nothing to shade, and skipping the walls too keeps shadows from
        // following another camera's C line.
        if (reached.empty()) continue;
        out << "C " << site::bg::wkt(reached) << '\n';
        for (const site::Wall& wall : s.walls) {
          const site::Regions hidden =
              site::shadow(camera, wall, zone.targetHeight, farthest(camera.position, reached));
          if (!hidden.empty()) out << "S " << site::bg::wkt(hidden) << '\n';
        }
      }
    }
  }
  // Closing flushes the buffer; Python would otherwise read a file cut short.
  out.close();
  // Enough zones seen at all for the check to mean something.
  EXPECT_GT(zonesSeen, 100);
  const std::string command = "/usr/bin/python3 " +
                              (testing_support::sourceDirectory() / "tests/site/shapely_share.py").string() +
                              " " + path + " 1e-6";
  // The script's exit status carries the verdict, with 1e-6 passed as its last argument; zero
  // means it ended without an error.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
