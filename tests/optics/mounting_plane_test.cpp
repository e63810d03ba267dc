// The ground a mounted camera covers, seen from above: depth along the
// axis at any point, its inverse, and the level planes the view meets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "optics/mounting.hpp"

namespace {

using optics::MountedCamera;

MountedCamera camera(double H, double d, double t, std::optional<double> tilt, double v) {
  return MountedCamera{H, d, t, 1.8, tilt, 60, v, 1920, std::nullopt};
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

struct DepthCase {
  const char* what;
  MountedCamera camera;
};

const DepthCase depthCases[] = {
    {"aimed down at a face", camera(4, 12, 1.6, std::nullopt, 30)},
    {"tilted past the target", camera(6, 8, 1.6, 40.0, 20)},
    {"looking up at a cab", camera(2.5, 10, 2.6, std::nullopt, 30)},
    {"level", camera(3, 5, 1.6, 0.0, 40)},
};

// At the target the depth is the geometry's own axial distance; along the
// ground it grows by cos θ a unit; the inverse gives the distance back.
TEST(MountingPlane, DepthAlongTheAxisAndItsInverse) {
  for (const DepthCase& c : depthCases) {
    SCOPED_TRACE(c.what);
    const optics::MountingGeometry g = optics::mountingGeometry(c.camera);
    EXPECT_NEAR(optics::axialDepthAt(g, c.camera.groundDistance, c.camera.targetHeight), g.axialDistance,
                1e-12);
    const double theta = radians(g.tiltDeg);
    EXPECT_NEAR(optics::axialDepthAt(g, 10, 0) - optics::axialDepthAt(g, 0, 0), 10 * std::cos(theta), 1e-12);
    EXPECT_NEAR(optics::axialDepthAt(g, 0, 0), c.camera.mountingHeight * std::sin(theta), 1e-12);
    for (const double x : {0.0, 3.5, 20.0})
      EXPECT_NEAR(optics::groundDistanceAtDepth(g, optics::axialDepthAt(g, x, 1.6), 1.6), x, 1e-9);
  }
  // Straight down every point of a plane is as deep: all of it, or none.
  const optics::MountingGeometry down = optics::mountingGeometry(camera(5, 2, 1, 90.0, 40));
  EXPECT_EQ(optics::groundDistanceAtDepth(down, 4.5, 1), std::numeric_limits<double>::infinity());
  EXPECT_EQ(optics::groundDistanceAtDepth(down, 3.5, 1), -std::numeric_limits<double>::infinity());
}

// The ground plane is the geometry's own ground; a plane above the lens is
// met by the upper edge first, as the ground by the lower one.
TEST(MountingPlane, PlanesTheViewMeets) {
  const optics::MountingGeometry g = optics::mountingGeometry(camera(4, 12, 1.6, 20.0, 30));
  const std::optional<optics::GroundSeen> ground = optics::planeSeen(g, 0);
  ASSERT_TRUE(ground && g.ground);
  EXPECT_DOUBLE_EQ(ground->nearest, g.ground->nearest);
  EXPECT_DOUBLE_EQ(*ground->farthest, *g.ground->farthest);
  // 2.4 m below the lens: nearest at 2.4 / tan 35°, farthest at 2.4 / tan 5°.
  const std::optional<optics::GroundSeen> face = optics::planeSeen(g, 1.6);
  ASSERT_TRUE(face && face->farthest);
  EXPECT_NEAR(face->nearest, 2.4 / std::tan(radians(35)), 1e-12);
  EXPECT_NEAR(*face->farthest, 2.4 / std::tan(radians(5)), 1e-9);

  // Tilted 20° up with 30° of view: a ceiling 3 m above the lens from
  // 3 / tan 35° out to 3 / tan 5°; the whole view is above the horizon.
  const optics::MountingGeometry up = optics::mountingGeometry(camera(2, 10, 5, -20.0, 30));
  const std::optional<optics::GroundSeen> ceiling = optics::planeSeen(up, 5);
  ASSERT_TRUE(ceiling && ceiling->farthest);
  EXPECT_NEAR(ceiling->nearest, 3 / std::tan(radians(35)), 1e-12);
  EXPECT_NEAR(*ceiling->farthest, 3 / std::tan(radians(5)), 1e-9);
  EXPECT_FALSE(optics::planeSeen(up, 2));  // the lens's own level
  EXPECT_EQ(ceiling->behind, 0);
  EXPECT_FALSE(optics::planeSeen(up, 0));
  EXPECT_FALSE(up.ground);
}

// Past straight down the view sees the ground behind the mast: 50° of
// view tilted 80° down reaches 15° past the vertical.
TEST(MountingPlane, GroundBehindTheMast) {
  const optics::MountingGeometry g = optics::mountingGeometry(camera(6, 2, 1, 80.0, 50));
  ASSERT_TRUE(g.ground);
  EXPECT_EQ(g.ground->nearest, 0);
  EXPECT_NEAR(g.ground->behind, 6 * std::tan(radians(15)), 1e-12);
  EXPECT_NEAR(*g.ground->farthest, 6 / std::tan(radians(55)), 1e-12);
  const optics::MountingGeometry short_of_it = optics::mountingGeometry(camera(6, 2, 1, 60.0, 50));
  EXPECT_EQ(short_of_it.ground->behind, 0);
}

}  // namespace
