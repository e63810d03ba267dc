#include "optics/mounting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "optics/failure.hpp"

using optics::MountedCamera;
using optics::MountingGeometry;
using optics::mountingGeometry;

namespace {

constexpr double horizon = -1;   // in the table: farthest ground is the horizon
constexpr double noGround = -2;  // in the table: the view sees no ground at all

struct WorkedCamera {
  std::string name;
  MountedCamera camera;
  // What was worked by hand, to the digits shown.
  double slant;
  double alphaDeg;
  double axial;
  double pixelsPerUnit;
  double blindZone;  // or noGround
  double farthest;   // or horizon
  bool targetInView;
  bool personInView;
};

// H, d, t, person, tilt, h, v, pixels, max angle.
MountedCamera camera(double H, double d, double t, double person, std::optional<double> tilt, double h,
                     double v, double pixels) {
  return MountedCamera{H, d, t, person, tilt, h, v, pixels, std::nullopt};
}

// z = s cos(α − θ) = d cos θ + (H − t) sin θ, which is how the tilted cases
// were worked.
const WorkedCamera workedCameras[] = {
    // A face across a car park: H − t = 5, d = 12, a 5-12-13 triangle.
    // α = atan(5/12) = 22.620°, aimed at it: z = s = 13; width 2·13·tan 45° = 26,
    // 2600 px / 26 = 100. Lower edge 52.620°: tan = (5/12 + 1/√3) / (1 − 5/(12√3))
    // = 1.30889, blind 6.6 / 1.30889 = 5.0425. Upper edge −7.38°: the horizon.
    // Person: feet at atan(6.6/12) = 28.81°, head atan(4.8/12) = 21.80°: inside.
    {"level ground", camera(6.6, 12, 1.6, 1.8, std::nullopt, 90, 60, 2600), 13, 22.620, 13, 100, 5.0425,
     horizon, true, true},
    // Steep: H − t = 8 = d, α = 45°, s = z = 8√2 = 11.314; width 2·11.314·tan 30°
    // = 13.064, 1920 / 13.064 = 146.97. Lower edge 50°: blind 10 / 1.19175 = 8.3910,
    // past the target's feet (at atan(10/8) = 51.34°): the person is cut off.
    // Upper edge 40°: 10 / 0.83910 = 11.918.
    {"steep", camera(10, 8, 2, 1.8, std::nullopt, 60, 10, 1920), 11.314, 45, 11.314, 146.97, 8.3910, 11.918,
     true, false},
    // Looking up at a face above the lens: H − t = −1, d = 1, α = −45°, s = z = √2;
    // width 2√2, 1000 / 2.8284 = 353.55. Lower edge −15°: no ground seen, so
    // the person's feet (45° down) are not either.
    {"looking up, t > H", camera(1, 1, 2, 1.8, std::nullopt, 90, 60, 1000), 1.4142, -45, 1.4142, 353.55,
     noGround, horizon, true, false},
    // Directly below: d = 0, α = 90°, s = z = 4; width 8, 800 / 8 = 100. Lower
    // edge 110°: past straight down, no blind zone. Upper 70°: 5 / 2.7475 = 1.8199.
    // The person under the lens is seen end-on, both ends at 90°.
    {"directly below", camera(5, 0, 1, 1.8, std::nullopt, 90, 40, 800), 4, 90, 4, 100, 0, 1.8199, true, true},
    // Level with the lens: α = 0, s = z = d = 10; width 20, 1920 / 20 = 96.
    // Lower edge 15°: blind 1.6 / 0.26795 = 5.9713. Feet at atan(1.6/10) = 9.09°,
    // head at −1.15°: inside ±15°.
    {"H = t", camera(1.6, 10, 1.6, 1.8, std::nullopt, 90, 30, 1920), 10, 0, 10, 96, 5.9713, horizon, true,
     true},
    // The car park camera tilted to 30°: z = 12 cos 30° + 5 sin 30° = 12.892;
    // width 25.785, 2600 / 25.785 = 100.84. Edges 40° and 20°: blind
    // 6.6 / 0.83910 = 7.8656, farthest 6.6 / 0.36397 = 18.133. Target 7.38° off
    // the axis, person 1.19° and 8.20° off: inside ±10°.
    {"tilt given", camera(6.6, 12, 1.6, 1.8, 30.0, 90, 20, 2600), 13, 22.620, 12.892, 100.84, 7.8656, 18.133,
     true, true},
    // Tilted on to 40°: z = 12 cos 40° + 5 sin 40° = 12.406, width 24.813,
    // 2600 / 24.813 = 104.78; the target is 17.38° off the axis, outside ±10°.
    // Edges 50° and 30°: 6.6 / 1.19175 = 5.5381, 6.6 / 0.57735 = 11.432.
    {"tilt past the target", camera(6.6, 12, 1.6, 1.8, 40.0, 90, 20, 2600), 13, 22.620, 12.406, 104.78,
     5.5381, 11.432, false, false},
    // A view that ends exactly at the feet: H = 4, d = 4, feet at 45°, tilt 30°,
    // v 30: lower edge 45°, blind 4 / tan 45° = 4. α = atan(2.4/4) = 30.964°,
    // s = √(16 + 5.76) = 4.6648, z = 4 cos 30° + 2.4 sin 30° = 4.6641, width
    // 9.3282, 1000 / 9.3282 = 107.20. Upper edge 15°: 4 / 0.26795 = 14.928.
    {"feet on the edge", camera(4, 4, 1.6, 1.8, 30.0, 90, 30, 1000), 4.6648, 30.964, 4.6641, 107.20, 4,
     14.928, true, true},
    // In feet, just numbers: H 20 ft, d 40 ft, t 5.25 ft; H − t = 14.75,
    // s = √(1600 + 217.56) = 42.633, α = atan(14.75/40) = 20.241°; width
    // 2·42.633·tan 30° = 49.228, 1920 / 49.228 = 39.002 px/ft. Edges 40.241° and
    // 0.241°: blind 20 / 0.84630 = 23.632, farthest 20 / 0.0042142 = 4746.
    // Feet at atan(20/40) = 26.57°, a 6 ft person's head at 19.29°: inside.
    {"feet", camera(20, 40, 5.25, 6, std::nullopt, 60, 40, 1920), 42.633, 20.241, 42.633, 39.002, 23.632,
     4746, true, true},
};

// Equal to the hand-worked figure in the digits it was worked to.
void expectWorked(double actual, double worked, const std::string& what) {
  EXPECT_NEAR(actual, worked, std::max(1e-9, std::abs(worked) * 2e-4)) << what;
}

TEST(MountingGeometry, HandWorkedCameras) {
  for (const WorkedCamera& c : workedCameras) {
    SCOPED_TRACE(c.name);
    const MountingGeometry g = mountingGeometry(c.camera);
    expectWorked(g.slantDistance, c.slant, "slant");
    expectWorked(g.angleToTargetDeg, c.alphaDeg, "alpha");
    expectWorked(g.tiltDeg, c.camera.tiltDeg.value_or(c.alphaDeg), "tilt");
    expectWorked(g.axialDistance, c.axial, "axial");
    expectWorked(g.fieldWidth * g.pixelsPerUnit, c.camera.horizontalPixels, "pixels across the width");
    expectWorked(g.pixelsPerUnit, c.pixelsPerUnit, "density");
    if (c.blindZone == noGround) {
      EXPECT_FALSE(g.ground.has_value());
    } else {
      ASSERT_TRUE(g.ground.has_value());
      expectWorked(g.ground->nearest, c.blindZone, "blind zone");
      if (c.farthest == horizon) {
        EXPECT_FALSE(g.ground->farthest.has_value());
      } else {
        ASSERT_TRUE(g.ground->farthest.has_value());
        expectWorked(*g.ground->farthest, c.farthest, "farthest ground");
      }
    }
    EXPECT_EQ(g.targetInView, c.targetInView);
    EXPECT_EQ(g.personInView, c.personInView);
    EXPECT_TRUE(g.withinMaxAngle);
  }
}

TEST(MountingGeometry, AimedAtTheTargetTheAxialDistanceIsTheSlantDistance) {
  for (const WorkedCamera& c : workedCameras) {
    if (c.camera.tiltDeg) continue;
    const MountingGeometry g = mountingGeometry(c.camera);
    EXPECT_EQ(g.axialDistance, g.slantDistance) << c.name;
    EXPECT_EQ(g.camera.tiltDeg, g.angleToTargetDeg) << c.name;
  }
}

TEST(MountingGeometry, MaxAngleLimitsSteepnessUpAndDown) {
  const struct {
    MountedCamera camera;
    double maxAngleDeg;
    bool within;
  } cases[] = {
      {camera(10, 8, 2, 1.8, std::nullopt, 60, 10, 1920), 45, true},  // α = 45° exactly
      {camera(10, 8, 2, 1.8, std::nullopt, 60, 10, 1920), 44.9, false},
      {camera(1, 1, 2, 1.8, std::nullopt, 90, 60, 1000), 30, false},     // α = −45°: as steep looking up
      {camera(1.6, 10, 1.6, 1.8, std::nullopt, 90, 30, 1920), 0, true},  // level
  };
  for (const auto& c : cases) {
    MountedCamera limited = c.camera;
    limited.maxAngleDeg = c.maxAngleDeg;
    EXPECT_EQ(mountingGeometry(limited).withinMaxAngle, c.within) << c.maxAngleDeg;
  }
}

TEST(MountingGeometry, TargetBehindTheLensHasNoDensity) {
  // Tilted 80° up with the target 45° down: 125° off the axis, behind the
  // plane of the lens. The view, −110° to −50°, sees no ground either.
  const MountingGeometry g = mountingGeometry(camera(4, 2.4, 1.6, 1.8, -80.0, 90, 60, 1000));
  EXPECT_EQ(g.axialDistance, 0);
  EXPECT_EQ(g.fieldWidth, 0);
  EXPECT_EQ(g.pixelsPerUnit, 0);
  EXPECT_FALSE(g.targetInView);
  EXPECT_FALSE(g.ground.has_value());
  // 90° off the axis, level with a lens looking straight down or up (or a
  // target straight below a level one): in the plane of the lens.
  for (const MountedCamera& inPlane :
       {camera(1.6, 10, 1.6, 1.8, 90.0, 90, 60, 1000), camera(1.6, 10, 1.6, 1.8, -90.0, 90, 60, 1000),
        camera(4, 0, 1.6, 1.8, 0.0, 90, 60, 1000)}) {
    const MountingGeometry plane = mountingGeometry(inPlane);
    EXPECT_EQ(plane.axialDistance, 0) << *inPlane.tiltDeg;
    EXPECT_EQ(plane.pixelsPerUnit, 0) << *inPlane.tiltDeg;
    EXPECT_FALSE(plane.targetInView) << *inPlane.tiltDeg;
  }
}

TEST(MountingGeometry, RefusesWhatIsNotACamera) {
  const MountedCamera good = camera(6.6, 12, 1.6, 1.8, std::nullopt, 90, 60, 2600);
  ASSERT_NO_THROW(mountingGeometry(good));
  const struct {
    std::string what;
    void (*spoil)(MountedCamera&);
  } cases[] = {
      {"height 0", [](MountedCamera& c) { c.mountingHeight = 0; }},
      {"height NaN", [](MountedCamera& c) { c.mountingHeight = std::numeric_limits<double>::quiet_NaN(); }},
      {"negative distance", [](MountedCamera& c) { c.groundDistance = -1; }},
      {"infinite distance",
       [](MountedCamera& c) { c.groundDistance = std::numeric_limits<double>::infinity(); }},
      {"negative target", [](MountedCamera& c) { c.targetHeight = -0.1; }},
      {"negative person", [](MountedCamera& c) { c.personHeight = -1; }},
      {"target at the lens",
       [](MountedCamera& c) {
         c.groundDistance = 0;
         c.targetHeight = c.mountingHeight;
       }},
      {"tilt 91", [](MountedCamera& c) { c.tiltDeg = 91; }},
      {"tilt -91", [](MountedCamera& c) { c.tiltDeg = -91; }},
      {"h 0", [](MountedCamera& c) { c.horizontalAngleDeg = 0; }},
      {"h 180", [](MountedCamera& c) { c.horizontalAngleDeg = 180; }},
      {"v 180", [](MountedCamera& c) { c.verticalAngleDeg = 180; }},
      {"v negative", [](MountedCamera& c) { c.verticalAngleDeg = -30; }},
      {"no pixels", [](MountedCamera& c) { c.horizontalPixels = 0; }},
      {"max angle negative", [](MountedCamera& c) { c.maxAngleDeg = -1; }},
  };
  for (const auto& c : cases) {
    MountedCamera spoilt = good;
    c.spoil(spoilt);
    EXPECT_THROW(mountingGeometry(spoilt), optics::DataError) << c.what;
  }
  MountedCamera edges = good;
  edges.tiltDeg = -90;
  EXPECT_NO_THROW(mountingGeometry(edges));
  edges.tiltDeg = 90;
  edges.groundDistance = 0;  // straight down at a target directly below
  EXPECT_NO_THROW(mountingGeometry(edges));
}

TEST(FieldWidthAt, TwiceTheDistanceTimesTheHalfAngleTangent) {
  EXPECT_DOUBLE_EQ(optics::fieldWidthAt(10, 90), 20);
  EXPECT_NEAR(optics::fieldWidthAt(10, 60), 20 / std::sqrt(3.0), 1e-12);
  EXPECT_EQ(optics::fieldWidthAt(0, 60), 0);
}

}  // namespace

namespace {

TEST(SteepFix, TheNearestDistanceAndTheMountingThatMeetTheLimit) {
  const double tan30 = std::tan(M_PI / 6);
  const struct {
    const char* what;
    MountedCamera camera;
    double limitDeg;
    double nearest;
    double mounting;  // NAN: no mounting height meets it
    bool down;
  } cases[] = {
      {"1.9 m above the face, 0.806 m out", camera(3.5, 0.806, 1.6, 1.8, {}, 60, 40, 1920), 30, 1.9 / tan30,
       1.6 + 0.806 * tan30, true},
      {"looking up 2 m at 2 m: raise the camera to 3 - 2 tan 30", camera(1, 2, 3, 1.8, {}, 60, 40, 1920), 30,
       2 / tan30, 3 - 2 * tan30, false},
      {"a 15 deg limit", camera(6, 10, 1.6, 1.8, {}, 60, 40, 1920), 15, 4.4 / std::tan(M_PI / 12),
       1.6 + 10 * std::tan(M_PI / 12), true},
      {"straight below: only a step away", camera(4, 0, 1.6, 1.8, {}, 60, 40, 1920), 30, 2.4 / tan30, NAN,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const optics::SteepFix fix = optics::steepFix(c.camera, c.limitDeg);
    EXPECT_NEAR(fix.nearestDistance, c.nearest, 1e-12);
    EXPECT_EQ(fix.looksDown, c.down);
    // Mounted there, or stood there, the target is seen at the limit exactly.
    ASSERT_EQ(fix.mountingHeight.has_value(), !std::isnan(c.mounting));
    if (fix.mountingHeight) {
      EXPECT_NEAR(*fix.mountingHeight, c.mounting, 1e-12);
      MountedCamera moved = c.camera;
      moved.mountingHeight = *fix.mountingHeight;
      EXPECT_NEAR(std::abs(mountingGeometry(moved).angleToTargetDeg), c.limitDeg, 1e-9);
    }
    MountedCamera stood = c.camera;
    stood.groundDistance = fix.nearestDistance;
    EXPECT_NEAR(std::abs(mountingGeometry(stood).angleToTargetDeg), c.limitDeg, 1e-9);
  }
}

TEST(TiltFramingPerson, HalfwayBetweenFeetAndHeadWhenThePersonFits) {
  // The lens 1.6 m up, a 1.8 m person 2 m out: feet atan(0.8) = 38.66 deg down,
  // head atan(0.1) = 5.71 deg up, 44.37 deg apart.
  const double feet = std::atan(0.8) * 180 / M_PI;
  const double head = -std::atan(0.1) * 180 / M_PI;
  const std::optional<double> framed = optics::tiltFramingPerson(camera(1.6, 2, 1.6, 1.8, 0, 90, 50, 1000));
  ASSERT_TRUE(framed.has_value());
  EXPECT_NEAR(*framed, (feet + head) / 2, 1e-12);
  EXPECT_FALSE(optics::tiltFramingPerson(camera(1.6, 2, 1.6, 1.8, 0, 90, 44, 1000)).has_value());
}

}  // namespace
