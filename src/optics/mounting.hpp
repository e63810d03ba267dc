#pragma once

#include <optional>

namespace optics {

// A camera on a mast or a wall, looking at one target in front of it. Every
// length is in one unit, whichever the caller chose (metres, feet); angles are
// in degrees. Heights are above the ground, which is level; the camera is
// aimed at the target across (the target is on the axis in the top view), so
// only the vertical plane through the mast and the target matters.
struct MountedCamera {
  double mountingHeight;  // H: the lens above the ground, above zero
  double groundDistance;  // d: foot of the mast to the target, along the ground, zero or more
  double targetHeight;    // t: the point that must be seen (a face), zero or more
  double personHeight;    // a whole person at the target's distance, ground to top, zero or more
  // θ: degrees below the horizontal, -90 to 90 (negative looks up); empty:
  // aimed at the target, θ = α.
  std::optional<double> tiltDeg;
  double horizontalAngleDeg;  // h: above 0, below 180
  double verticalAngleDeg;    // v: above 0, below 180
  double horizontalPixels;    // across the image, above zero
  // Faces seen more steeply than this (up or down) fail; empty: no limit.
  std::optional<double> maxAngleDeg;
};

// The ground the vertical view reaches, as distances from the foot of the
// mast along the ground.
struct GroundSeen {
  // The blind zone: ground from the mast out to here is not seen. Zero (no
  // blind zone) once the view's lower edge, θ + v/2, reaches straight down.
  double nearest;
  // The farthest ground seen, H / tan(θ − v/2); empty when the upper edge is
  // at or above the horizontal: the ground is seen to the horizon.
  std::optional<double> farthest;
  // Where the lower edge passes straight down (θ + v/2 above 90), the
  // ground behind the mast is seen too, out to this distance; else 0.
  double behind = 0;
};

struct MountingGeometry {
  MountedCamera camera;  // as given, with the tilt filled in
  double tiltDeg;        // θ: as given, or α
  double slantDistance;  // s = sqrt(d² + (H − t)²): the lens to the target
  // α: the angle down from the horizontal to the target, atan((H − t) / d);
  // negative when the target is above the lens, ±90 directly below or above.
  double angleToTargetDeg;
  // z = s cos(α − θ): the target's distance along the axis, which sets the
  // width of the field there. Zero when the target is at or behind the
  // plane of the lens (then no density either).
  double axialDistance;
  double fieldWidth;     // 2 z tan(h/2): the width of the field at the target
  double pixelsPerUnit;  // horizontal pixels / field width, per unit length; 0 when z is 0
  // Empty when the whole view is at or above the horizontal: no ground seen.
  std::optional<GroundSeen> ground;
  bool targetInView;    // α within θ ± v/2
  bool personInView;    // ground and person height at d both within θ ± v/2
  bool withinMaxAngle;  // |α| at most the limit; true without a limit
};

// The geometry of one mounted camera. Edge cases:
// - d = 0: the target is directly below (α = 90) or above (α = -90) the lens;
//   a person there is seen whole only if both ends fall in the view.
// - H = t: the target is level with the lens, α = 0, s = d.
// - d = 0 and H = t: the target is the lens itself; refused.
// - a tilt up (θ < 0), or v/2 > θ: the upper edge is above the horizontal
//   and the ground is seen to the horizon.
// - θ + v/2 >= 90: the view reaches straight down (and behind the mast):
//   no blind zone. θ + v/2 <= 0: no ground seen.
// Angles within 1e-9 degrees of an edge of the view count as inside, so a
// view worked out to end exactly at a point holds it.
// Throws DataError for inputs outside the ranges above or not finite.
MountingGeometry mountingGeometry(const MountedCamera& camera);

// How a target seen more steeply than a limit (above 0, below 90 degrees)
// comes within it: stood at least at the nearest ground distance
// |H − t| / tan(limit), or, at its distance, the camera mounted no higher than
// t + d tan(limit) when it looks down (no lower than t − d tan(limit), which
// is above H, when it looks up); no mounting height at d = 0, where the
// target is straight below or above the lens.
struct SteepFix {
  double nearestDistance;
  std::optional<double> mountingHeight;
  bool looksDown;
};
SteepFix steepFix(const MountedCamera& camera, double limitDeg);

// The tilt that frames the whole person at the target, halfway between the
// directions to the feet and the head; empty when the person spans more
// than the vertical view at that distance.
std::optional<double> tiltFramingPerson(const MountedCamera& camera);
// The distance along the axis of a point at a ground distance and a
// height, for the camera as mounted: x cos θ + (H − p) sin θ. Zero or less
// is at or behind the plane of the lens.
double axialDepthAt(const MountingGeometry& geometry, double groundDistance, double height);

// The ground distance at which a point at `height` lies `axialDepth` along
// the axis: the inverse of axialDepthAt. Looking straight down the depth is
// the same at every distance: +infinity when it is within axialDepth, else
// -infinity.
double groundDistanceAtDepth(const MountingGeometry& geometry, double axialDepth, double height);

// The part of the level plane at `height` (the ground at 0) that the
// vertical view reaches, as ground distances from the mast; empty when the
// view does not meet that plane in front of the camera or the plane is at
// the lens. A plane above the lens is seen as the ground is from a camera
// tilted the other way.
std::optional<GroundSeen> planeSeen(const MountingGeometry& geometry, double height);

// The width of the field at a distance along the axis, for a horizontal
// angle of view: 2 z tan(h/2), in the distance's unit.
double fieldWidthAt(double axialDistance, double horizontalAngleDeg);

}  // namespace optics
