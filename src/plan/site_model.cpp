/*
 * Turns a site file's text columns and positions into the numeric model that is solved and
 * reported. Each camera's columns become option values, which readCamera checks and reads into an
 * echo, a lens length and a placed camera; zones then take their density from a level or a ppm
 * figure. The camera lists of the model share one index, so entry i of each describes the same
 * camera. Reading failures leave as SiteFileError with the camera's or zone's name in front.
 */
#include "plan/site_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "cases/case_failure.hpp"
#include "cases/detail_text.hpp"
#include "cases/option.hpp"
#include "cases/value_reading.hpp"
#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/failure.hpp"
#include "optics/units.hpp"
#include "plan/plan_case.hpp"
#include "site/geometry.hpp"

namespace plan {

using namespace cases;
namespace {

// A property name as a column: target_height and target-height alike.
std::optional<Option> columnOption(std::string_view key) {
  // Works on a copy, as the key is only a view. A name that matches no option gives none, and
  // columnValues then passes over that column.
  std::string name(key);
  for (char& c : name)
    if (c == '_') c = '-';
  return findOption(name);
}

double readTilt(std::string_view text) {
  const double tilt = readDoubleNumber(text, Option::Tilt);
  // Written as a negated test so that NaN, which fails every comparison, is refused too; -90 and
  // 90 themselves pass.
  if (!(std::abs(tilt) <= 90))
    throw CaseFailure("tilt", "must be from -90 to 90 degrees: " + shownValue(text));
  return tilt;
}

// When two columns name the same option, such as target_height and target-height, the later one
// wins.
CaseValues columnValues(const CameraFeature& feature) {
  CaseValues values{};
  for (const auto& [key, value] : feature.columns)
    if (const std::optional<Option> option = columnOption(key)) values[slot(*option)] = trimmed(value);
  return values;
}

// Needs a feature with an aim or a bearing: the aim is used when both are there, and without one
// the bearing is dereferenced unchecked. A lens column sets lensMm; otherwise it is left at 0.
site::SiteCamera readCamera(const CameraFeature& feature, CameraReader& reader, CameraEcho& echo,
                            double& lensMm) {
  const CaseValues values = columnValues(feature);
  checkCameraOptions(values, true);
  lensMm = 0;
  if (isGiven(values, Option::Lens)) {
    // The search for a dash starts at the second character, so a leading minus is not taken for a
    // range: "2.8-12" is read as varifocal and gives 2.8, while "-4" goes to the single-lens
    // reader.
    const std::string_view lens = values[slot(Option::Lens)];
    // A varifocal lens on a site is planned at its wide end, the view it is
    // bought for.
    lensMm = lens.find('-', 1) != std::string_view::npos
                 ? exactly(readVarifocal(lens, Option::Lens).shortestMm)
                 : readExactLensMm(lens, Option::Lens);
  }
  // Fills the echo, whose view is copied into the camera below, so this has to come first.
  reader.read(values, lensMm, echo);
  if (!isGiven(values, Option::Height)) throw CaseFailure("height", "a camera on a site needs its height");

  site::SiteCamera camera;
  camera.name = feature.name;
  camera.view = echo.view;
  camera.position = feature.position;
  camera.mountingHeight = readExactPositive(values[slot(Option::Height)], Option::Height);
  // Used only where the tilt has to be worked out from a distance.
  const double targetHeight = isGiven(values, Option::TargetHeight)
                                  ? readDoubleNumber(values[slot(Option::TargetHeight)], Option::TargetHeight)
                                  : exactly(defaultTargetHeightM);
  if (feature.aim) {
    camera.bearingDeg = site::bearingTowards(feature.position, *feature.aim);
    const double distance = site::bg::distance(feature.position, *feature.aim);
    // A tilt in the file wins over the one worked out from the aim. tiltTowards gets the camera as
    // filled so far, so view and height must already be set.
    camera.tiltDeg = isGiven(values, Option::Tilt) ? readTilt(values[slot(Option::Tilt)])
                                                   : site::tiltTowards(camera, distance, targetHeight);
    return camera;
  }
  camera.bearingDeg = *feature.bearingDeg;
  if (isGiven(values, Option::Tilt)) {
    camera.tiltDeg = readTilt(values[slot(Option::Tilt)]);
  } else if (isGiven(values, Option::Distance)) {
    const double distance = readDoubleNumber(values[slot(Option::Distance)], Option::Distance);
    camera.tiltDeg = site::tiltTowards(camera, distance, targetHeight);
  } else {
    throw CaseFailure("tilt", "a camera with a bearing needs a tilt, or a distance it is aimed at");
  }
  return camera;
}

std::string siteFailureText(const CaseFailure& e) {
  return e.column().empty() ? std::string(e.what()) : e.column() + ": " + e.what();
}

}  // namespace

// A standard chosen for the run wins over the file's. Marking the file's as chosen makes a second
// call return the options unchanged.
RunOptions siteRunOptions(const SiteFile& file, const RunOptions& run) {
  RunOptions chosen = run;
  if (run.standardChosen || file.standard.empty()) return chosen;
  chosen.standard = optics::findDetailStandard(file.standard);
  if (chosen.standard == nullptr)
    throw SiteFileError("the site's standard: no detail levels of " + file.standard);
  chosen.standardChosen = true;
  return chosen;
}

SiteModel buildSiteModel(const SiteFile& file, const RunOptions& run) {
  if (run.units != optics::UnitsMode::Metric)
    throw SiteFileError("a site is in metres: --site does not go with --units feet");
  SiteModel model;
  model.projection = file.projection.get();
  CameraReader reader;
  // Sized before the loop because readCamera writes straight into slot i; a camera not judged
  // alone keeps an empty entry in alone.
  model.cameras.resize(file.cameras.size());
  model.lensesMm.resize(file.cameras.size());
  model.alone.resize(file.cameras.size());
  PlanReader planReader;
  for (std::size_t i = 0; i < file.cameras.size(); ++i) {
    try {
      model.site.cameras.push_back(readCamera(file.cameras[i], reader, model.cameras[i], model.lensesMm[i]));
      const CaseValues values = columnValues(file.cameras[i]);
      if (isGiven(values, Option::Distance) &&
          (isGiven(values, Option::Level) || isGiven(values, Option::Ppm))) {
        PlanCamera judged;
        planReader.read(values, run, judged);
        model.alone[i] = solvePlan(judged, *run.standard, run.units);
      }
    } catch (const CaseFailure& e) {
      throw SiteFileError("camera " + file.cameras[i].name + ": " + siteFailureText(e));
    } catch (const optics::DataError& e) {
      throw SiteFileError("camera " + file.cameras[i].name + ": " + e.what());
    }
  }
  model.site.walls = file.walls;
  for (const ZoneFeature& feature : file.zones) {
    site::Zone zone;
    zone.name = feature.name;
    zone.area = feature.area;
    try {
      if (!feature.level.empty()) {
        // The zone keeps a pointer to the level, not a copy, so the level must outlive the model.
        zone.level = &readLevel(feature.level, *run.standard);
        zone.pixelsPerMetre = zone.level->pixelsPerMetre;
      } else {
        // A zone without a level must carry a ppm figure, as this is dereferenced unchecked.
        zone.pixelsPerMetre = *feature.pixelsPerMetre;
      }
    } catch (const CaseFailure& e) {
      throw SiteFileError("zone " + feature.name + ": " + siteFailureText(e));
    }
    zone.targetHeight = feature.targetHeight;
    zone.requiredShare = feature.requiredPercent / 100;
    model.site.zones.push_back(std::move(zone));
  }
  model.site.levels = run.standard->levels;
  // The map shows the footprints at the height most zones ask for.
  std::size_t most = 0;
  // Only a strictly larger count replaces the choice, so on a tie the earlier zone's height stays.
  // With heights 1.6, 0.3 and 0.3, the first zone sets 1.6 with a count of 1, then the second sets
  // 0.3 with 2. Without zones, mapHeight keeps its initial value.
  for (const site::Zone& zone : model.site.zones) {
    const auto same = std::count_if(model.site.zones.begin(), model.site.zones.end(),
                                    [&](const site::Zone& z) { return z.targetHeight == zone.targetHeight; });
    if (static_cast<std::size_t>(same) > most) {
      most = static_cast<std::size_t>(same);
      model.site.mapHeight = zone.targetHeight;
    }
  }
  return model;
}

}  // namespace plan
