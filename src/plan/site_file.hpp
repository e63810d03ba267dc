#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "site/geometry.hpp"
#include "site/site.hpp"

namespace plan {

// A site file that cannot be read: what is wrong and where.
class SiteFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longitude and latitude to metres on a plan centred on the site, and back:
// the caller's projection (teleopt-calc's is PROJ's), kept out of the
// reading so that the planner page reads the same files without it.
class LocalProjection {
 public:
  LocalProjection(double centreLongitude, double centreLatitude)
      : longitude_(centreLongitude), latitude_(centreLatitude) {}
  virtual ~LocalProjection() = default;
  LocalProjection(const LocalProjection&) = delete;
  LocalProjection& operator=(const LocalProjection&) = delete;

  virtual site::Point toPlan(double longitude, double latitude) const = 0;
  virtual std::pair<double, double> toLonLat(site::Point plan) const = 0;
  double centreLongitude() const { return longitude_; }
  double centreLatitude() const { return latitude_; }

 private:
  double longitude_;
  double latitude_;
};

// Makes the projection about a site's centre.
using ProjectionMaker =
    std::function<std::shared_ptr<const LocalProjection>(double centreLongitude, double centreLatitude)>;

// A camera as the file places it: the columns plan reads, as text, and
// where it hangs and looks.
struct CameraFeature {
  std::string name;
  site::Point position;
  std::vector<std::pair<std::string, std::string>> columns;  // every other property
  std::optional<double> bearingDeg;
  std::optional<site::Point> aim;
};

// A zone as the file gives it; the level is read by the run's standard.
struct ZoneFeature {
  std::string name;
  site::Polygon area;
  std::string level;  // empty: by ppm
  std::optional<double> pixelsPerMetre;
  double targetHeight = 1.6;
  double requiredPercent = 100;
};

struct SiteFile {
  std::vector<CameraFeature> cameras;
  std::vector<site::Wall> walls;
  std::vector<ZoneFeature> zones;
  // Lon/lat files: the plan they were turned into. None with metres.
  std::shared_ptr<const LocalProjection> projection;
  // The set of detail levels the file names ("standard": "2014"); empty: none.
  std::string standard;
};

// Reads a GeoJSON FeatureCollection: Point features are cameras, LineString
// and Polygon features with "kind": "wall" walls, Polygon features with
// "kind": "zone" zones. Coordinates are longitude and latitude, or with
// `grid` metres on the site's own plan; longitude and latitude need
// `project`. Throws SiteFileError.
SiteFile readSiteFile(std::string_view text, bool grid, const ProjectionMaker& project = {});

// Refuses a file read with `grid` whose positions are longitude and latitude
// after all (readSiteFile's last check), for a caller that changes cameras
// in a file it read. Throws SiteFileError.
void refuseLongitudeLatitude(const SiteFile& file);

// Adds a camera of a plan CSV's row to a site: placed by x and y columns (or
// a position column in WKT) in the site's coordinates, looking along a
// bearing column or at aim_x and aim_y; every other column as plan reads it.
// Throws SiteFileError, for the caller to say which line.
void addCameraRow(const std::vector<std::string>& header, std::span<const std::string_view> cells, bool grid,
                  SiteFile& file);

}  // namespace plan
