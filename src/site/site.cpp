#include "site/site.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <thread>
#include <utility>

#include "optics/lens_projection.hpp"
#include "optics/mounting.hpp"
#include "optics/units.hpp"

namespace site {
namespace {

struct Vec3 {
  double x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }

double radians(double degrees) { return degrees * (std::numbers::pi / 180); }
double degrees(double radians) { return radians * (180 / std::numbers::pi); }

// A camera closer than this to a wall's line hangs on it: that stretch of
// wall hides nothing from it.
constexpr double mountedOnWall = 0.05;

// The four corner rays of the view, each scaled so that its step along the
// axis is 1: the point a ray reaches at axial distance z is the lens plus z
// times the ray. Across, the view runs from `left` to `right` (tangents of
// the angle off the axis, to the right positive).
std::array<Vec3, 4> cornerRays(const SiteCamera& camera, double left, double right) {
  const double bearing = radians(camera.bearingDeg);
  const double tilt = radians(camera.tiltDeg);
  const Vec3 forward{std::sin(bearing) * std::cos(tilt), std::cos(bearing) * std::cos(tilt), -std::sin(tilt)};
  const Vec3 rightward{std::cos(bearing), -std::sin(bearing), 0};
  const Vec3 up{std::sin(bearing) * std::sin(tilt), std::cos(bearing) * std::sin(tilt), std::cos(tilt)};
  const double upDown = camera.view.heightAt(1) / 2;
  return {forward + left * rightward + (-upDown) * up, forward + right * rightward + (-upDown) * up,
          forward + right * rightward + upDown * up, forward + left * rightward + upDown * up};
}

// The whole width: half the width seen at a unit distance either side, the
// same view the densities come from.
std::array<Vec3, 4> cornerRays(const SiteCamera& camera) {
  const double across = camera.view.widthAt(1) / 2;
  return cornerRays(camera, -across, across);
}

// The view's slice between two distances along the axis cut by the plane.
Polygon sliceOnPlane(const SiteCamera& camera, const std::array<Vec3, 4>& rays, double planeHeight,
                     double nearAxial, double farAxial) {
  const double drop = camera.mountingHeight - planeHeight;
  Polygon seen;
  if (!(drop > 0) || !(farAxial > nearAxial) || !(nearAxial >= 0) || !std::isfinite(farAxial)) return seen;
  // The view between two planes across its axis is a convex solid of eight
  // corners (the near four one point, the lens, from 0); the ground plane
  // cuts it in a convex polygon whose corners are where the plane crosses
  // the solid's edges.
  bg::model::multi_point<Point> crossings;
  // A point `z` along the axis on a ray, as its place on the plan and how
  // far under the plane it is.
  struct Corner {
    double x, y, below;
  };
  const auto corner = [&](const Vec3& ray, double z) {
    return Corner{camera.position.x() + z * ray.x, camera.position.y() + z * ray.y, -z * ray.z - drop};
  };
  const auto edge = [&](Corner p, Corner q) {
    if ((p.below >= 0) == (q.below >= 0) && p.below != 0) return;
    const double share = p.below == q.below ? 0 : p.below / (p.below - q.below);
    crossings.emplace_back(p.x + share * (q.x - p.x), p.y + share * (q.y - p.y));
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t next = (i + 1) % 4;
    edge(corner(rays[i], nearAxial), corner(rays[i], farAxial));
    edge(corner(rays[i], farAxial), corner(rays[next], farAxial));
    if (nearAxial > 0) edge(corner(rays[i], nearAxial), corner(rays[next], nearAxial));
  }
  if (crossings.size() < 3) return seen;
  bg::convex_hull(crossings, seen);
  if (!(bg::area(seen) > 0)) seen.clear();
  return seen;
}

// With the lens model's barrel distortion the density falls off the axis:
// the view is taken in this many slices across, each reaching as far as
// its outer edge's density allows, so that no slice promises more than the
// lens gives.
constexpr int lensModelSlices = 24;

double distanceBetween(Point a, Point b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// How far from the camera the farthest corner of a polygon lies.
double farthestFrom(Point from, const Polygon& polygon) {
  double farthest = 0;
  for (const Point& p : polygon.outer()) farthest = std::max(farthest, distanceBetween(from, p));
  return farthest;
}

Polygon quadrilateral(Point a, Point b, Point c, Point d) {
  Polygon quad{{a, b, c, d, a}};
  bg::correct(quad);
  return quad;
}

void addArea(Regions& area, const Polygon& more) {
  if (!(bg::area(more) > 0)) return;
  Regions joined;
  bg::union_(area, more, joined);
  area = std::move(joined);
}

// What a stretch of wall hides from the camera out to `range`: the wedge of
// sight lines through it, from the wall out past that range, its far side
// an arc of short chords so that none comes closer than the range.
Polygon wedgeBehind(Point camera, Point a, Point b, double range) {
  constexpr double step = std::numbers::pi / 12;
  const double out = std::max({range, distanceBetween(camera, a), distanceBetween(camera, b)});
  const double radius = 1.1 * out / std::cos(step / 2);
  const double fromB = std::atan2(b.y() - camera.y(), b.x() - camera.x());
  double turn = std::atan2(a.y() - camera.y(), a.x() - camera.x()) - fromB;
  if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(turn) / step)));
  Polygon wedge;
  wedge.outer() = {a, b};
  for (int i = 0; i <= steps; ++i) {
    const double angle = fromB + turn * i / steps;
    wedge.outer().emplace_back(camera.x() + radius * std::cos(angle), camera.y() + radius * std::sin(angle));
  }
  wedge.outer().push_back(a);
  bg::correct(wedge);
  return wedge;
}

// What a stretch of wall hides: out to where the sight lines over it clear
// its top, `scale` times as far from the camera as they cross it (none: they
// never do).
void addShadow(Regions& shadows, Point camera, Point a, Point b, std::optional<double> scale, double range) {
  const double nearest = bg::distance(camera, bg::model::segment<Point>(a, b));
  if (nearest < mountedOnWall) return;
  if (!scale || *scale * nearest >= range) {
    addArea(shadows, wedgeBehind(camera, a, b, range));
    return;
  }
  const auto beyond = [&](Point p) {
    return Point(camera.x() + *scale * (p.x() - camera.x()), camera.y() + *scale * (p.y() - camera.y()));
  };
  addArea(shadows, quadrilateral(a, b, beyond(b), beyond(a)));
}

Regions without(const Regions& area, const Regions& taken) {
  Regions rest;
  bg::difference(area, taken, rest);
  return rest;
}

}  // namespace

double bearingTowards(Point from, Point to) {
  const double bearing = degrees(std::atan2(to.x() - from.x(), to.y() - from.y()));
  return bearing < 0 ? bearing + 360 : bearing;
}

double tiltTowards(const SiteCamera& camera, double groundDistance, double targetHeight) {
  optics::MountedCamera mounted{};
  mounted.mountingHeight = camera.mountingHeight;
  mounted.groundDistance = groundDistance;
  mounted.targetHeight = targetHeight;
  mounted.horizontalAngleDeg = camera.view.horizontalDeg;
  mounted.verticalAngleDeg = camera.view.verticalDeg;
  mounted.horizontalPixels = camera.view.horizontalPixels;
  return optics::mountingGeometry(mounted).angleToTargetDeg;
}

std::optional<AxisTarget> axisTarget(const SiteCamera& camera, double targetHeight) {
  const double drop = camera.mountingHeight - targetHeight;
  if (!(drop > 0) || !(camera.tiltDeg > 0)) return std::nullopt;
  optics::MountedCamera mounted{};
  mounted.mountingHeight = camera.mountingHeight;
  mounted.groundDistance = camera.tiltDeg >= 90 ? 0 : drop / std::tan(radians(camera.tiltDeg));
  mounted.targetHeight = targetHeight;
  mounted.tiltDeg = camera.tiltDeg;
  mounted.horizontalAngleDeg = camera.view.horizontalDeg;
  mounted.verticalAngleDeg = camera.view.verticalDeg;
  mounted.horizontalPixels = camera.view.horizontalPixels;
  AxisTarget target{mounted.groundDistance, optics::mountingGeometry(mounted), 0};
  target.pixelsPerMetre =
      optics::densityAt(camera.view, target.geometry.axialDistance, optics::UnitsMode::Metric);
  return target;
}

double axialReach(const SiteCamera& camera, double pixelsPerMetre) {
  return optics::farthestDistance(camera.view, pixelsPerMetre, optics::UnitsMode::Metric);
}

Polygon viewOnPlane(const SiteCamera& camera, double planeHeight, double axialLimit) {
  return viewOnPlane(camera, planeHeight, 0, axialLimit);
}

Polygon viewOnPlane(const SiteCamera& camera, double planeHeight, double nearAxial, double farAxial) {
  return sliceOnPlane(camera, cornerRays(camera), planeHeight, nearAxial, farAxial);
}

Regions densityBand(const SiteCamera& camera, double planeHeight, double lowerPixelsPerMetre,
                    std::optional<double> higherPixelsPerMetre, double axialLimit) {
  const double far = axialReach(camera, lowerPixelsPerMetre);
  const double near = higherPixelsPerMetre ? axialReach(camera, *higherPixelsPerMetre) : 0;
  Regions band;
  const optics::CameraView& view = camera.view;
  if (!view.lensModel || view.projection.rectilinear()) {
    Polygon slab = viewOnPlane(camera, planeHeight, near, std::min(far, axialLimit));
    if (!slab.outer().empty()) band.push_back(std::move(slab));
    return band;
  }
  // Slices across the view, each out to where its outer edge's density
  // falls to the figure: the density at an angle off the axis is the
  // centre's there times the lens's radial ratio.
  const double half = radians(view.horizontalDeg / 2);
  for (int i = 0; i < lensModelSlices; ++i) {
    const double from = -half + 2 * half * i / lensModelSlices;
    const double to = -half + 2 * half * (i + 1) / lensModelSlices;
    const double outer = std::max(std::abs(from), std::abs(to));
    const double ratio = view.projection.radialDensityRatio(outer);
    const Polygon slice = sliceOnPlane(camera, cornerRays(camera, std::tan(from), std::tan(to)), planeHeight,
                                       near * ratio, std::min(far * ratio, axialLimit));
    if (!slice.outer().empty()) addArea(band, slice);
  }
  bg::remove_spikes(band);
  return band;
}

Regions reach(const SiteCamera& camera, double planeHeight, double pixelsPerMetre) {
  return densityBand(camera, planeHeight, pixelsPerMetre, std::nullopt,
                     std::numeric_limits<double>::infinity());
}

double footprintAxialLimit(const SiteCamera& camera, double planeHeight, double lowestPixelsPerMetre) {
  const double drop = camera.mountingHeight - planeHeight;
  double limit = 0;
  for (const Vec3& ray : cornerRays(camera)) {
    if (!(ray.z < 0)) return axialReach(camera, lowestPixelsPerMetre);
    limit = std::max(limit, drop / -ray.z);
  }
  return limit;
}

Polygon footprint(const SiteCamera& camera, double planeHeight, double lowestPixelsPerMetre) {
  return viewOnPlane(camera, planeHeight, footprintAxialLimit(camera, planeHeight, lowestPixelsPerMetre));
}

Regions shadow(const SiteCamera& camera, const Wall& wall, double planeHeight, double range) {
  Regions shadows;
  const double lens = camera.mountingHeight;
  if (wall.height && *wall.height <= planeHeight) return shadows;
  const Point c = camera.position;
  const bool full = !wall.height || *wall.height >= lens;
  for (std::size_t i = 0; i + 1 < wall.path.size(); ++i) {
    const std::optional<double> scale =
        full ? std::nullopt : std::optional((lens - planeHeight) / (lens - *wall.height));
    addShadow(shadows, c, wall.path[i], wall.path[i + 1], scale, range);
  }
  if (wall.outline && !bg::covered_by(c, *wall.outline)) addArea(shadows, *wall.outline);
  return shadows;
}

Regions zoneSeen(const SiteCamera& camera, const Zone& zone, std::span<const Wall> walls) {
  Regions seen;
  const Regions reached = reach(camera, zone.targetHeight, zone.pixelsPerMetre);
  if (reached.empty() || bg::disjoint(bg::return_envelope<Box>(reached), bg::return_envelope<Box>(zone.area)))
    return seen;
  bg::intersection(reached, zone.area, seen);
  if (seen.empty()) return seen;
  // Shadows drawn no farther than the zone's ground seen: overlays keep
  // their precision relative to what they span.
  double range = 0;
  for (const Polygon& part : seen) range = std::max(range, farthestFrom(camera.position, part));
  for (const Wall& wall : walls) {
    const Box seenBox = bg::return_envelope<Box>(seen);
    const Regions hidden = shadow(camera, wall, zone.targetHeight, range);
    if (hidden.empty() || bg::disjoint(bg::return_envelope<Box>(hidden), seenBox)) continue;
    seen = without(seen, hidden);
    if (seen.empty()) break;
  }
  return seen;
}

CameraCover cameraCover(const Site& site, std::size_t index) {
  const SiteCamera& camera = site.cameras[index];
  CameraCover cover;
  // Cut at the lowest level a zone asks for; with no zones, the lowest there is.
  double lowest = std::numeric_limits<double>::infinity();
  for (const Zone& zone : site.zones) lowest = std::min(lowest, zone.pixelsPerMetre);
  if (site.zones.empty() && !site.levels.empty()) lowest = site.levels.front().pixelsPerMetre;
  if (!std::isfinite(lowest)) return cover;
  cover.footprint = footprint(camera, site.mapHeight, lowest);
  if (cover.footprint.outer().empty()) return cover;
  cover.footprintArea = bg::area(cover.footprint);
  // Each level's band is the ground between where the next level up ends
  // and where it ends itself, inside the footprint: a slab of the view.
  const double footprintEnd = footprintAxialLimit(camera, site.mapHeight, lowest);
  for (std::size_t i = 0; i < site.levels.size(); ++i) {
    const std::optional<double> higher =
        i + 1 < site.levels.size() ? std::optional(site.levels[i + 1].pixelsPerMetre) : std::nullopt;
    Regions band = densityBand(camera, site.mapHeight, site.levels[i].pixelsPerMetre, higher, footprintEnd);
    if (!band.empty()) cover.bands.push_back({&site.levels[i], std::move(band)});
  }
  const double range = farthestFrom(camera.position, cover.footprint);
  const Box box = bg::return_envelope<Box>(cover.footprint);
  for (const Wall& wall : site.walls) {
    const Regions hidden = shadow(camera, wall, site.mapHeight, range);
    if (hidden.empty() || bg::disjoint(bg::return_envelope<Box>(hidden), box)) continue;
    Regions inside;
    bg::intersection(hidden, cover.footprint, inside);
    Regions joined;
    bg::union_(cover.hidden, inside, joined);
    cover.hidden = std::move(joined);
  }
  bg::remove_spikes(cover.hidden);
  return cover;
}

ZoneCover zoneCover(const Site& site, std::size_t index) {
  std::vector<Regions> seen;
  seen.reserve(site.cameras.size());
  for (const SiteCamera& camera : site.cameras)
    seen.push_back(zoneSeen(camera, site.zones[index], site.walls));
  std::vector<const Regions*> seenByCamera;
  seenByCamera.reserve(seen.size());
  for (const Regions& regions : seen) seenByCamera.push_back(&regions);
  return zoneCover(site, index, seenByCamera);
}

ZoneCover zoneCover(const Site& site, std::size_t index, std::span<const Regions* const> seenByCamera) {
  const Zone& zone = site.zones[index];
  ZoneCover cover;
  cover.area = bg::area(zone.area);
  for (std::size_t i = 0; i < seenByCamera.size(); ++i) {
    const Regions& seen = *seenByCamera[i];
    if (!(bg::area(seen) > 0)) continue;
    cover.cameras.push_back(i);
    Regions again;
    bg::intersection(seen, cover.covered, again);
    Regions twice;
    bg::union_(cover.coveredTwice, again, twice);
    cover.coveredTwice = std::move(twice);
    Regions once;
    bg::union_(cover.covered, seen, once);
    cover.covered = std::move(once);
  }
  if (cover.area > 0) {
    cover.share = std::min(1.0, bg::area(cover.covered) / cover.area);
    cover.shareTwice = std::min(1.0, bg::area(cover.coveredTwice) / cover.area);
  }
  // Overlays of edges that run along each other can leave a spike, a ring
  // that runs out and back along one line: no ground, but not a valid
  // polygon for the tools that read ours.
  bg::remove_spikes(cover.covered);
  bg::remove_spikes(cover.coveredTwice);
  Regions gaps;
  bg::difference(zone.area, cover.covered, gaps);
  bg::remove_spikes(gaps);
  for (Polygon& gap : gaps) {
    const double area = bg::area(gap);
    if (area < smallestGapSquareMetres) continue;
    Point centre;
    bg::centroid(gap, centre);
    cover.gaps.push_back({std::move(gap), area, centre});
  }
  std::stable_sort(cover.gaps.begin(), cover.gaps.end(),
                   [](const Gap& a, const Gap& b) { return a.squareMetres > b.squareMetres; });
  cover.passes = cover.share >= zone.requiredShare - 1e-6;
  return cover;
}

SiteCover solveSite(const Site& site, unsigned workers) {
  SiteCover cover;
  cover.cameras.resize(site.cameras.size());
  cover.zones.resize(site.zones.size());
  const std::size_t tasks = site.cameras.size() + site.zones.size();
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t task = next++; task < tasks; task = next++) {
      if (task < site.zones.size())
        cover.zones[task] = zoneCover(site, task);
      else
        cover.cameras[task - site.zones.size()] = cameraCover(site, task - site.zones.size());
    }
  };
  if (workers == 0) workers = std::max(1U, std::thread::hardware_concurrency());
  workers = static_cast<unsigned>(std::min<std::size_t>(workers, std::max<std::size_t>(tasks, 1)));
#if defined(__cpp_lib_jthread)
  {
    // Joined before the result leaves: every worker writes into it.
    std::vector<std::jthread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
  }
#else
  // A library without jthread (the page's WebAssembly) has one thread.
  work();
#endif
  return cover;
}

CameraPart cameraPart(const Site& site, std::size_t index) {
  CameraPart part{cameraCover(site, index), {}};
  part.zonesSeen.reserve(site.zones.size());
  for (const Zone& zone : site.zones)
    part.zonesSeen.push_back(zoneSeen(site.cameras[index], zone, site.walls));
  return part;
}

namespace {

// Everything of a site but its cameras that a camera's part or a zone's
// cover depends on, as bytes: equal bytes, equal results.
class Surroundings {
 public:
  explicit Surroundings(const Site& site) {
    add(site.mapHeight);
    // The bands point into the levels: the same levels, where they are.
    add(reinterpret_cast<std::uintptr_t>(site.levels.data()));
    add(site.levels.size());
    for (const optics::DetailLevel& level : site.levels) add(level.pixelsPerMetre);
    add(site.walls.size());
    for (const Wall& wall : site.walls) {
      add(wall.path.size());
      for (const Point& p : wall.path) add(p);
      add(wall.outline.has_value());
      if (wall.outline) add(*wall.outline);
      add(wall.height.value_or(-1));
      add(wall.height.has_value());
    }
    add(site.zones.size());
    for (const Zone& zone : site.zones) {
      add(zone.area);
      add(zone.level == nullptr ? -1.0 : static_cast<double>(zone.level - site.levels.data()));
      add(zone.pixelsPerMetre);
      add(zone.targetHeight);
      add(zone.requiredShare);
    }
  }
  std::string bytes;

 private:
  template <typename Number>
  void add(Number value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
  }
  void add(const Point& p) {
    add(p.x());
    add(p.y());
  }
  void add(const Polygon& polygon) {
    add(polygon.outer().size());
    for (const Point& p : polygon.outer()) add(p);
    add(polygon.inners().size());
    for (const Polygon::ring_type& hole : polygon.inners()) {
      add(hole.size());
      for (const Point& p : hole) add(p);
    }
  }
};

}  // namespace

const SiteCover& SiteSolver::solve(const Site& site, std::span<const std::string> cameraKeys) {
  camerasComputed_ = 0;
  zonesComputed_ = 0;
  std::string surroundings = Surroundings(site).bytes;
  if (surroundings != surroundings_) {
    surroundings_ = std::move(surroundings);
    parts_.clear();
    keys_.clear();
    seers_.clear();
    cover_ = {};
  }
  // The parts of the cameras there now: kept, or computed.
  std::unordered_map<std::string, Kept> parts;
  std::vector<const Kept*> byCamera(site.cameras.size());
  for (std::size_t i = 0; i < site.cameras.size(); ++i) {
    const std::string& key = cameraKeys[i];
    auto found = parts.find(key);
    if (found == parts.end()) {
      const auto kept = parts_.find(key);
      if (kept != parts_.end()) {
        found = parts.emplace(key, kept->second).first;
      } else {
        found =
            parts.emplace(key, Kept{std::make_shared<const CameraPart>(cameraPart(site, i)), nextSerial_++})
                .first;
        ++camerasComputed_;
      }
    }
    byCamera[i] = &found->second;
  }
  cover_.cameras.resize(site.cameras.size());
  for (std::size_t i = 0; i < site.cameras.size(); ++i)
    if (i >= keys_.size() || keys_[i] != cameraKeys[i]) cover_.cameras[i] = byCamera[i]->part->cover;
  // A zone is solved again only when other cameras, or other parts, see it.
  cover_.zones.resize(site.zones.size());
  seers_.resize(site.zones.size());
  for (std::size_t z = 0; z < site.zones.size(); ++z) {
    Seers seers;
    std::vector<const Regions*> seen;
    seen.reserve(site.cameras.size());
    for (std::size_t i = 0; i < site.cameras.size(); ++i) {
      const Regions& regions = byCamera[i]->part->zonesSeen[z];
      seen.push_back(&regions);
      if (bg::area(regions) > 0) seers.emplace_back(i, byCamera[i]->serial);
    }
    if (seers_[z] == seers) continue;
    cover_.zones[z] = zoneCover(site, z, seen);
    seers_[z] = std::move(seers);
    ++zonesComputed_;
  }
  serials_.clear();
  serials_.reserve(byCamera.size());
  for (const Kept* kept : byCamera) serials_.push_back(kept->serial);
  parts_ = std::move(parts);
  keys_.assign(cameraKeys.begin(), cameraKeys.end());
  return cover_;
}

}  // namespace site
