#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/mounting.hpp"
#include "site/geometry.hpp"

namespace site {

// A camera placed on the plan: where its lens is, which way it looks.
struct SiteCamera {
  std::string name;
  optics::CameraView view;
  Point position;
  double mountingHeight = 0;  // the lens above the ground, metres
  double bearingDeg = 0;      // clockwise from north (+y)
  double tiltDeg = 0;         // below the horizontal, -90 to 90
};

// A wall: a line, or the outline of a building (then its inside is hidden
// too). No height: taller than every camera.
struct Wall {
  std::string name;
  Path path;
  std::optional<Polygon> outline;
  std::optional<double> height;
};

// Ground that must be seen at a level: what must be seen is at the target
// height above it, and `requiredShare` (0 to 1) of its area must be covered.
struct Zone {
  std::string name;
  Polygon area;
  const optics::DetailLevel* level = nullptr;  // nullptr: asked as a density
  double pixelsPerMetre = 0;
  double targetHeight = 1.6;
  double requiredShare = 1;
};

struct Site {
  std::vector<SiteCamera> cameras;
  std::vector<Wall> walls;
  std::vector<Zone> zones;
  std::span<const optics::DetailLevel> levels;  // ascending: the bands of the footprints
  double mapHeight = 1.6;                       // the height the footprints on the map are cut at
};

// The bearing (clockwise from +y) from one point towards another, 0 to 360;
// and the tilt that aims the lens at a point `groundDistance` away at
// `targetHeight`, as a mounted camera aimed at its target has it.
double bearingTowards(Point from, Point to);
double tiltTowards(const SiteCamera& camera, double groundDistance, double targetHeight);

// The ground the camera sees at a height, as the view pyramid cut by that
// plane and by the plane across its axis at `axialLimit` (the distance along
// the axis beyond which nothing counts). Empty when the plane is not seen.
Polygon viewOnPlane(const SiteCamera& camera, double planeHeight, double axialLimit);
// The same between two distances along the axis: where the density lies
// between two figures.
Polygon viewOnPlane(const SiteCamera& camera, double planeHeight, double nearAxial, double farAxial);

// The axial distance at which the camera's density falls to a figure.
double axialReach(const SiteCamera& camera, double pixelsPerMetre);

// Where the camera's axis meets a height, as plan judges a camera aimed at
// a target there: the ground distance to it and the mounted geometry
// (slant distance, blind zone) with its density. None when the axis does
// not come down to that height.
struct AxisTarget {
  double groundDistance;
  optics::MountingGeometry geometry;
  double pixelsPerMetre;
};
std::optional<AxisTarget> axisTarget(const SiteCamera& camera, double targetHeight);

// The whole footprint at a height: the pyramid cut by the plane, and where
// the view reaches the horizon, cut where the density falls below
// `lowestPixelsPerMetre`.
Polygon footprint(const SiteCamera& camera, double planeHeight, double lowestPixelsPerMetre);
// The distance along the axis that footprint ends at.
double footprintAxialLimit(const SiteCamera& camera, double planeHeight, double lowestPixelsPerMetre);

// The ground at a height where the density reaches a figure: one strip
// across the view for a lens without distortion, slices of the view out to
// where each slice's outer edge reaches it under the lens model.
Regions reach(const SiteCamera& camera, double planeHeight, double pixelsPerMetre);

// The ground at a height where the density lies between two figures (from
// the lens when there is no higher one), out to `axialLimit` along the axis.
Regions densityBand(const SiteCamera& camera, double planeHeight, double lowerPixelsPerMetre,
                    std::optional<double> higherPixelsPerMetre, double axialLimit);

// The ground at a height a wall hides from the camera, within `range`
// metres of it: behind a wall at least as high as the lens, everything; behind
// a lower one, the ground its sight lines pass below (a shadow ending where
// they clear the top); nothing behind a wall no higher than the plane.
Regions shadow(const SiteCamera& camera, const Wall& wall, double planeHeight, double range);

struct Band {
  const optics::DetailLevel* level;  // the highest level reached there
  Regions area;
};

struct CameraCover {
  Polygon footprint;        // at the map height, cut at the lowest level a zone asks for
  std::vector<Band> bands;  // ascending levels, each where it is the highest reached
  Regions hidden;           // the footprint's ground the walls hide
  double footprintArea = 0;
};

struct Gap {
  Polygon area;
  double squareMetres = 0;
  Point centre;
};

struct ZoneCover {
  double area = 0;
  double share = 0;                  // covered at its level by one camera or more, 0 to 1
  double shareTwice = 0;             // by two or more
  std::vector<std::size_t> cameras;  // the cameras that cover some of it, in site order
  Regions covered;
  Regions coveredTwice;
  std::vector<Gap> gaps;  // largest first; slivers below smallestGapSquareMetres left out
  bool passes = false;
};

struct SiteCover {
  std::vector<CameraCover> cameras;
  std::vector<ZoneCover> zones;
};

// Gaps smaller than this (10 x 10 cm) are slivers where edges meet, not
// ground a face is missed on.
inline constexpr double smallestGapSquareMetres = 0.01;

// What a camera gives one zone: the ground of the zone it sees at the zone's
// level, the walls' shadows taken out.
Regions zoneSeen(const SiteCamera& camera, const Zone& zone, std::span<const Wall> walls);

CameraCover cameraCover(const Site& site, std::size_t index);
ZoneCover zoneCover(const Site& site, std::size_t index);

// Every camera and zone, on up to `workers` threads (0: one a core); the
// result does not depend on how many.
SiteCover solveSite(const Site& site, unsigned workers = 1);

// What one camera gives the site: its own cover, and what it sees of each
// zone (zoneSeen), in the site's zone order.
struct CameraPart {
  CameraCover cover;
  std::vector<Regions> zonesSeen;
};
CameraPart cameraPart(const Site& site, std::size_t index);

// A zone's cover from what each camera sees of it, cameras in site order:
// zoneCover is this over zoneSeen of every camera.
ZoneCover zoneCover(const Site& site, std::size_t index, std::span<const Regions* const> seenByCamera);

// A site solved again and again while it is edited, giving what solveSite
// gives: each camera's part is kept under a key its caller gives (the same
// key, the same camera: what it was read from), and each zone's cover while
// the same parts see it; new walls, zones or levels start afresh. Dragging
// one camera recomputes that camera and the zones it saw or sees.
class SiteSolver {
 public:
  const SiteCover& solve(const Site& site, std::span<const std::string> cameraKeys);
  // What the last solve computed rather than kept.
  std::size_t camerasComputed() const { return camerasComputed_; }
  std::size_t zonesComputed() const { return zonesComputed_; }
  // For each camera of the last solve, a number for its part: the same
  // number, the same cover (for a caller keeping what it made of it).
  std::span<const std::uint64_t> partSerials() const { return serials_; }

 private:
  struct Kept {
    std::shared_ptr<const CameraPart> part;
    std::uint64_t serial = 0;  // tells a part from a later one, whatever its address
  };
  // Each zone's seers: (camera index, part serial) of the cameras that see it.
  using Seers = std::vector<std::pair<std::size_t, std::uint64_t>>;
  std::string surroundings_;
  std::unordered_map<std::string, Kept> parts_;
  std::vector<std::string> keys_;
  std::vector<std::uint64_t> serials_;
  std::vector<std::optional<Seers>> seers_;  // none: not solved yet
  SiteCover cover_;
  std::uint64_t nextSerial_ = 1;
  std::size_t camerasComputed_ = 0;
  std::size_t zonesComputed_ = 0;
};

}  // namespace site
