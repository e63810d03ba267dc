/*
 * Works in the vertical plane through mast and target, with directions in degrees below the
 * horizontal. mountingGeometry validates a MountedCamera, settles its tilt and derives distance,
 * field width, density and visibility. The MountingGeometry it returns is what axialDepthAt,
 * groundDistanceAtDepth and planeSeen take, because they need the settled tilt. steepFix and
 * tiltFramingPerson work straight from the camera and propose another distance, height or tilt. No
 * state is kept between calls.
 */
#include "optics/mounting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "optics/failure.hpp"

namespace optics {
namespace {

// A view worked out by hand to end exactly at a point still holds it.
constexpr double edgeToleranceDeg = 1e-9;

double degrees(double radians) { return radians * (180 / std::numbers::pi); }
double radians(double degrees) { return degrees * (std::numbers::pi / 180); }

double tanDeg(double angleDeg) { return std::tan(radians(angleDeg)); }

// The direction from the lens to a point at ground distance `distance` and
// height `height`: degrees below the horizontal, -90 to 90.
double directionDeg(const MountedCamera& camera, double distance, double height) {
  // atan2 rather than a quotient, so a distance of 0 gives 90 or -90 instead of a division by
  // zero.
  return degrees(std::atan2(camera.mountingHeight - height, distance));
}

bool inView(double directionDeg, double tiltDeg, double verticalAngleDeg) {
  return std::abs(directionDeg - tiltDeg) <= verticalAngleDeg / 2 + edgeToleranceDeg;
}

void require(bool condition, const char* reason) {
  if (!condition) throw DataError(reason);
}

void check(const MountedCamera& camera) {
  // Needed beside the range checks: infinity would pass a test such as "above 0".
  const auto finite = [](double x) { return std::isfinite(x); };
  require(finite(camera.mountingHeight) && camera.mountingHeight > 0, "the mounting height must be above 0");
  require(finite(camera.groundDistance) && camera.groundDistance >= 0, "the distance must not be negative");
  require(finite(camera.targetHeight) && camera.targetHeight >= 0, "the target height must not be negative");
  require(finite(camera.personHeight) && camera.personHeight >= 0, "the person height must not be negative");
  require(!(camera.groundDistance == 0 && camera.targetHeight == camera.mountingHeight),
          "the target is at the lens");
  require(!camera.tiltDeg || (finite(*camera.tiltDeg) && std::abs(*camera.tiltDeg) <= 90),
          "the tilt must be from -90 to 90 degrees");
  require(
      finite(camera.horizontalAngleDeg) && camera.horizontalAngleDeg > 0 && camera.horizontalAngleDeg < 180,
      "the horizontal angle of view must be above 0 and below 180 degrees");
  require(finite(camera.verticalAngleDeg) && camera.verticalAngleDeg > 0 && camera.verticalAngleDeg < 180,
          "the vertical angle of view must be above 0 and below 180 degrees");
  require(finite(camera.horizontalPixels) && camera.horizontalPixels > 0, "the resolution must be above 0");
  require(!camera.maxAngleDeg || (finite(*camera.maxAngleDeg) && *camera.maxAngleDeg >= 0),
          "the largest angle must not be negative");
}

// A plane `above` below the lens, seen by a view tilted `tiltDeg` down.
std::optional<GroundSeen> planeBelowSeen(double above, double tiltDeg, double verticalAngleDeg) {
  // Needs `above` to be positive. With 3 above the plane, a tilt of 30 and a vertical angle of 40,
  // the edges are at 50 and 10 degrees, so the plane is seen from about 2.52 to 17.0.
  const double lowerEdgeDeg = tiltDeg + verticalAngleDeg / 2;
  const double upperEdgeDeg = tiltDeg - verticalAngleDeg / 2;
  if (lowerEdgeDeg <= 0) return std::nullopt;
  GroundSeen ground{0, std::nullopt};
  // At exactly 90 neither this nor the last branch runs, so nearest and behind both stay 0. Past
  // 90 the edge meets the plane behind the mast: at 100 degrees and 3 above, about 0.53 back.
  if (lowerEdgeDeg < 90) ground.nearest = above / tanDeg(lowerEdgeDeg);
  if (upperEdgeDeg > 0) ground.farthest = above / tanDeg(upperEdgeDeg);
  if (lowerEdgeDeg > 90) ground.behind = above / tanDeg(180 - lowerEdgeDeg);
  return ground;
}

std::optional<GroundSeen> groundSeen(const MountedCamera& camera, double tiltDeg) {
  return planeBelowSeen(camera.mountingHeight, tiltDeg, camera.verticalAngleDeg);
}

}  // namespace

double axialDepthAt(const MountingGeometry& geometry, double groundDistance, double height) {
  const double tilt = radians(geometry.tiltDeg);
  // Projects the vector from the lens to the point, ground distance across and drop down, onto the
  // axis.
  return groundDistance * std::cos(tilt) + (geometry.camera.mountingHeight - height) * std::sin(tilt);
}

double groundDistanceAtDepth(const MountingGeometry& geometry, double axialDepth, double height) {
  const double tilt = radians(geometry.tiltDeg);
  const double offset = (geometry.camera.mountingHeight - height) * std::sin(tilt);
  const double cosine = std::cos(tilt);
  // Looking straight up or down, the cosine in doubles is about 6e-17 rather than 0, and dividing
  // by it would give a huge meaningless distance. The tilt is kept within ±90, so the cosine is
  // not negative otherwise.
  if (cosine < 1e-12) {
    return offset <= axialDepth ? std::numeric_limits<double>::infinity()
                                : -std::numeric_limits<double>::infinity();
  }
  return (axialDepth - offset) / cosine;
}

std::optional<GroundSeen> planeSeen(const MountingGeometry& geometry, double height) {
  const double above = geometry.camera.mountingHeight - height;
  if (above == 0) return std::nullopt;
  const double v = geometry.camera.verticalAngleDeg;
  // Negating both the height difference and the tilt mirrors the scene about the horizontal, so
  // planeBelowSeen gets a positive `above` in either case.
  return above > 0 ? planeBelowSeen(above, geometry.tiltDeg, v)
                   : planeBelowSeen(-above, -geometry.tiltDeg, v);
}

double fieldWidthAt(double axialDistance, double horizontalAngleDeg) {
  return 2 * axialDistance * tanDeg(horizontalAngleDeg / 2);
}

MountingGeometry mountingGeometry(const MountedCamera& camera) {
  // Must come first: the steps below count on a positive mounting height, angles of view below 180
  // and a target that is not at the lens.
  check(camera);
  const double drop = camera.mountingHeight - camera.targetHeight;
  const double alphaDeg = directionDeg(camera, camera.groundDistance, camera.targetHeight);
  const double tiltDeg = camera.tiltDeg.value_or(alphaDeg);

  MountingGeometry geometry{};
  geometry.camera = camera;
  geometry.camera.tiltDeg = tiltDeg;
  geometry.tiltDeg = tiltDeg;
  geometry.slantDistance = std::hypot(camera.groundDistance, drop);
  geometry.angleToTargetDeg = alphaDeg;
  // Aimed at the target (the default) the cosine is exactly 1: z is s itself.
  // A target 90 degrees off the axis is in the plane of the lens, though
  // cos 90° in doubles is 6e-17, not the 0 that gives it no density.
  const double offAxisDeg = std::abs(alphaDeg - tiltDeg);
  // Beyond 90 degrees off the axis the cosine is negative; the maximum turns a target behind the
  // lens into a depth of 0, which then gives no field width and no density.
  geometry.axialDistance = offAxisDeg >= 90 - edgeToleranceDeg
                               ? 0
                               : std::max(0.0, geometry.slantDistance * std::cos(radians(offAxisDeg)));
  geometry.fieldWidth = fieldWidthAt(geometry.axialDistance, camera.horizontalAngleDeg);
  geometry.pixelsPerUnit = geometry.fieldWidth > 0 ? camera.horizontalPixels / geometry.fieldWidth : 0;
  geometry.ground = groundSeen(camera, tiltDeg);

  const double v = camera.verticalAngleDeg;
  geometry.targetInView = geometry.axialDistance > 0 && inView(alphaDeg, tiltDeg, v);
  // Testing the two ends is enough, as the direction changes steadily with height between them. At
  // distance 0 the feet are at 90 degrees, and a head higher than the lens is at -90.
  geometry.personInView =
      inView(directionDeg(camera, camera.groundDistance, 0), tiltDeg, v) &&
      inView(directionDeg(camera, camera.groundDistance, camera.personHeight), tiltDeg, v);
  // The absolute value applies the limit alike to targets seen from above and from below.
  geometry.withinMaxAngle =
      !camera.maxAngleDeg || std::abs(alphaDeg) <= *camera.maxAngleDeg + edgeToleranceDeg;
  return geometry;
}

SteepFix steepFix(const MountedCamera& camera, double limitDeg) {
  // At 0 the tangent would be a zero divisor, and towards 90 it grows without bound.
  require(limitDeg > 0 && limitDeg < 90, "the largest angle must be above 0 and below 90 degrees");
  // With the lens at 5, the target at 1.5 and 4 away, and a limit of 30 degrees, the target must
  // stand at least 3.5 / tan 30° = 6.06 away, or the lens come down to 1.5 + 2.31 = 3.81.
  const double drop = camera.mountingHeight - camera.targetHeight;
  const double rise = camera.groundDistance * tanDeg(limitDeg);
  const bool down = drop >= 0;
  // Straight below or above the lens no mounting height helps: only a step away.
  std::optional<double> mounting;
  if (camera.groundDistance > 0) mounting = down ? camera.targetHeight + rise : camera.targetHeight - rise;
  return {std::abs(drop) / tanDeg(limitDeg), mounting, down};
}

std::optional<double> tiltFramingPerson(const MountedCamera& camera) {
  const double feetDeg = directionDeg(camera, camera.groundDistance, 0);
  const double headDeg = directionDeg(camera, camera.groundDistance, camera.personHeight);
  // The feet are lower, so their angle is the larger one. From a lens at 3, a person of 1.8
  // standing 3 away spans 45 to 21.8 degrees: a vertical angle of 23.2 or more holds them, at a
  // tilt of 33.4.
  if (feetDeg - headDeg > camera.verticalAngleDeg + edgeToleranceDeg) return std::nullopt;
  return (feetDeg + headDeg) / 2;
}

}  // namespace optics
