/*
 * Models barrel distortion with one parameter k and fits it to a datasheet angle. fittedProjection
 * first compares the angle with the two ends of the family, then searches between them using
 * heightPerFocal. The resulting LensProjection converts between angle and image height and gives
 * the density off the axis relative to the centre.
 */
#include "optics/lens_projection.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "optics/failure.hpp"

namespace optics {

namespace {

constexpr double degreesPerRadian = 180 / std::numbers::pi;

[[noreturn]] void refuse(const char* side, double angleDeg, double lensMm, const char* as, double limitDeg) {
  // A panoramic angle alone is refused too: no use suggesting it.
  const char* alone = angleDeg <= widestDistortionFreeDeg ? ", or give the angle alone" : "";
  char reason[256];
  (void)std::snprintf(reason, sizeof reason,
                      "the datasheet's %.6g deg is %s than a %.4g mm lens sees on this sensor %s (%.1f deg): "
                      "check the sensor, the lens and the angle%s",
                      angleDeg, side, lensMm, as, limitDeg, alone);
  throw DataError(reason);
}

}  // namespace

double LensProjection::heightPerFocal(double angleRad) const {
  // At k = 0 the formula would divide zero by zero, so its limit, the angle itself, is returned.
  return k > 0 ? std::tan(k * angleRad) / k : angleRad;
}

double LensProjection::angleAt(double heightPerFocal) const {
  return k > 0 ? std::atan(k * heightPerFocal) / k : heightPerFocal;
}

double LensProjection::radialDensityRatio(double angleRad) const {
  if (rectilinear()) return 1;
  // The slope of tan(kθ)/k is 1/cos²(kθ); dividing it by the slope of tan θ, 1/cos²θ, leaves this
  // ratio squared.
  const double ratio = std::cos(angleRad) / std::cos(k * angleRad);
  return ratio * ratio;
}

double LensProjection::tangentialDensityRatio(double angleRad) const {
  if (rectilinear() || angleRad == 0) return 1;
  return heightPerFocal(angleRad) / std::tan(angleRad);
}

LensProjection fittedProjection(double sizeMm, double lensMm, double angleDeg) {
  // Written as a negated conjunction so that a NaN, which fails every comparison, is refused too.
  if (!(sizeMm > 0 && lensMm > 0 && angleDeg > 0 && angleDeg < 180))
    throw DataError("a lens model needs a sensor, a lens and an angle below 180 degrees");
  // Image height over focal length at the sensor's edge. A 5.6 mm size with a 2.8 mm lens gives 1,
  // so the ends are 90 and about 114.6 degrees: 100 is fitted, 89.7 is taken as rectilinear and 89
  // is refused.
  const double half = sizeMm / (2 * lensMm);
  const double theta = angleDeg / 2 / degreesPerRadian;
  const double rectilinearDeg = 2 * std::atan(half) * degreesPerRadian;
  const double equidistantDeg = 2 * half * degreesPerRadian;
  if (angleDeg < rectilinearDeg) {
    if (angleDeg < rectilinearDeg - projectionFitToleranceDeg)
      refuse("narrower", angleDeg, lensMm, "without distortion", rectilinearDeg);
    return {1};
  }
  if (angleDeg > equidistantDeg) {
    if (angleDeg > equidistantDeg + projectionFitToleranceDeg)
      refuse("wider", angleDeg, lensMm, "even as an equidistant lens", equidistantDeg);
    return {0};
  }
  // tan(kθ)/k grows with k from θ to tan θ: halve the interval until the
  // image height of the datasheet's half angle is the sensor's half size.
  double low = 0;
  double high = 1;
  // The interval starts at 1 and falls below 1e-15 after 50 halvings; the count of 200 is only a
  // ceiling.
  for (int i = 0; i < 200 && high - low > 1e-15; ++i) {
    const double mid = (low + high) / 2;
    (LensProjection{mid}.heightPerFocal(theta) < half ? low : high) = mid;
  }
  return {(low + high) / 2};
}

}  // namespace optics
