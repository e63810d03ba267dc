#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "site/geometry.hpp"
#include "site/site.hpp"

namespace cli {

// A site file that cannot be read: what is wrong and where.
class SiteFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longitude and latitude to metres on a plan centred on the site, and back.
class LocalProjection {
 public:
  // Azimuthal equidistant about the centre: distances and bearings from it
  // true, within a millimetre across a site of a kilometre.
  LocalProjection(double centreLongitude, double centreLatitude);
  ~LocalProjection();
  LocalProjection(const LocalProjection&) = delete;
  LocalProjection& operator=(const LocalProjection&) = delete;

  site::Point toPlan(double longitude, double latitude) const;
  std::pair<double, double> toLonLat(site::Point plan) const;
  double centreLongitude() const { return longitude_; }
  double centreLatitude() const { return latitude_; }

 private:
  struct Proj;
  std::unique_ptr<Proj> proj_;
  double longitude_;
  double latitude_;
};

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
};

// Reads a GeoJSON FeatureCollection: Point features are cameras, LineString
// and Polygon features with "kind": "wall" walls, Polygon features with
// "kind": "zone" zones. Coordinates are longitude and latitude, or with
// `grid` metres on the site's own plan. Throws SiteFileError.
SiteFile readSiteFile(std::string_view text, bool grid);

// Reads a point from a cell in WKT: POINT (X Y).
site::Point readWktPoint(std::string_view text);

// Adds the cameras of a plan CSV to a site: a row a camera, placed by x and
// y columns (or a position column in WKT) in the site's coordinates, looking
// along a bearing column or at aim_x and aim_y; every other column as plan
// reads it. Throws SiteFileError naming the line.
void addCsvCameras(std::string_view csv, bool grid, SiteFile& file);

}  // namespace cli
