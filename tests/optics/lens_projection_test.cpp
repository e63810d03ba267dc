// The lens projection r = f tan(kθ)/k fitted to a datasheet's angle, on
// cameras whose projection is known by hand.
#include "optics/lens_projection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "optics/camera.hpp"
#include "optics/failure.hpp"

namespace {

constexpr double pi = std::numbers::pi;
double radians(double deg) { return deg * pi / 180; }
double degrees(double rad) { return rad * 180 / pi; }

TEST(FittedProjection, EachEndAndTheStereographicLensBetween) {
  // A 2 mm lens, half angles of 30 to 60 degrees: the sensor's half width is
  // f tan θ (rectilinear), 2 f tan(θ/2) (stereographic) or f θ (equidistant).
  const struct {
    double halfWidthMm;
    double angleDeg;
    double k;
  } cases[] = {
      {2 * std::tan(radians(45)), 90, 1},
      {2 * std::tan(radians(30)), 60, 1},
      {2 * 2 * std::tan(radians(30)), 120, 0.5},
      {2 * 2 * std::tan(radians(20)), 80, 0.5},
      {2 * radians(50), 100, 0},
      // A datasheet's angle rounded to the degree, within half a degree of an end.
      {2 * std::tan(radians(45.2)), 90, 1},
      {2 * radians(49.8), 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.angleDeg) + " deg, k " + std::to_string(c.k));
    const optics::LensProjection p = optics::fittedProjection(2 * c.halfWidthMm, 2, c.angleDeg);
    EXPECT_NEAR(p.k, c.k, 1e-6);
    if (c.k > 0) {
      // The fitted lens sees the sensor's edge at half the datasheet's angle.
      EXPECT_NEAR(degrees(p.angleAt(c.halfWidthMm / 2)) * 2, c.angleDeg, c.k == 1 ? 0.5 : 1e-9);
    }
  }
}

TEST(FittedProjection, AnAngleNoDistortionExplainsIsRefusedWithBothFigures) {
  // 5.603 mm and 12 mm: 26.3 deg without distortion, 26.75 as an equidistant lens.
  const struct {
    double angleDeg;
    const char* reason;
  } cases[] = {
      {30,
       "the datasheet's 30 deg is wider than a 12 mm lens sees on this sensor even as an equidistant lens "
       "(26.8 deg): check the sensor, the lens and the angle, or give the angle alone"},
      {25,
       "the datasheet's 25 deg is narrower than a 12 mm lens sees on this sensor without distortion (26.3 "
       "deg): check the sensor, the lens and the angle, or give the angle alone"},
      // A panoramic angle alone gives nothing to fall back on.
      {150,
       "the datasheet's 150 deg is wider than a 12 mm lens sees on this sensor even as an equidistant lens "
       "(26.8 deg): check the sensor, the lens and the angle"},
  };
  for (const auto& c : cases) {
    try {
      (void)optics::fittedProjection(5.603, 12, c.angleDeg);
      ADD_FAILURE() << c.angleDeg << " deg was fitted";
    } catch (const optics::DataError& error) {
      EXPECT_STREQ(error.what(), c.reason);
    }
  }
}

TEST(LensProjection, DensityAwayFromTheCentreOfAStereographicLens) {
  const optics::LensProjection stereographic{0.5};
  // 60 degrees off the axis: cos²60 / cos²30 radially, tan 30 / (tan 60 / 2) tangentially.
  EXPECT_NEAR(stereographic.radialDensityRatio(radians(60)), 1.0 / 3, 1e-12);
  EXPECT_NEAR(stereographic.tangentialDensityRatio(radians(60)), 2.0 / 3, 1e-12);
  EXPECT_EQ(stereographic.tangentialDensityRatio(0), 1);
  const optics::LensProjection rectilinear{};
  EXPECT_EQ(rectilinear.radialDensityRatio(radians(60)), 1);
  EXPECT_EQ(rectilinear.tangentialDensityRatio(radians(60)), 1);
}

TEST(CameraView, TheLensModelKeepsTheDatasheetsWidthAndTheFocalLengthsCentre) {
  // 4.618802 mm = 2 x 2 x 2 tan 30 on a 2 mm lens that sees 120 degrees: stereographic.
  optics::CameraDescription c;
  c.sensorWidthMm = 4 * 2 * std::tan(radians(30));
  c.sensorHeightMm = 4 * 2 * std::tan(radians(15));  // 2 x 2 f tan(θ/2) for 30 degrees off the axis
  c.lensMm = 2;
  c.horizontalDeg = 120;
  c.horizontalPixels = 2000;
  c.verticalPixels = c.horizontalPixels * c.sensorHeightMm / c.sensorWidthMm;
  const optics::CameraView view = optics::cameraView(c);
  ASSERT_TRUE(view.lensModel);
  EXPECT_NEAR(view.projection.k, 0.5, 1e-9);
  EXPECT_NEAR(view.widthAt(10), 20 * std::tan(radians(60)), 1e-9);
  EXPECT_NEAR(view.verticalDeg, 60, 1e-9);
  const double centre = 2000 * 2 / (c.sensorWidthMm * 10);
  EXPECT_NEAR(optics::densityAt(view, 10, optics::UnitsMode::Metric), centre, 1e-9);
  EXPECT_NEAR(optics::edgeDensityAt(view, 10, optics::UnitsMode::Metric), centre / 3, 1e-9);
  EXPECT_NEAR(optics::densityOffAxis(view, 10, -60, optics::UnitsMode::Metric), centre * 2 / 3, 1e-9);
  EXPECT_NEAR(optics::farthestDistance(view, centre, optics::UnitsMode::Metric), 10, 1e-9);

  // Beyond 120 degrees an angle alone is refused; with the sensor and lens it is modelled.
  optics::CameraDescription alone;
  alone.horizontalDeg = 121;
  alone.horizontalPixels = 1920;
  alone.verticalPixels = 1080;
  EXPECT_THROW((void)optics::cameraView(alone), optics::DataError);
  c.horizontalDeg = 121;
  EXPECT_TRUE(optics::cameraView(c).lensModel);
}

}  // namespace
