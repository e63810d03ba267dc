#pragma once

#include <optional>
#include <vector>

#include "cases/camera_reading.hpp"
#include "cases/run_options.hpp"
#include "plan/plan_case.hpp"
#include "plan/site_file.hpp"
#include "site/site.hpp"

namespace plan {

// A site ready to solve: the pure model, and each camera as it was read
// (for its label in the text and the report).
struct SiteModel {
  site::Site site;
  std::vector<cases::CameraEcho> cameras;
  std::vector<double> lensesMm;  // 0 for a camera given by angle
  // A camera with a distance (and a level or ppm) is also judged alone, as
  // plan judges a camera aimed at a target; none without one.
  std::vector<std::optional<PlanResult>> alone;
  // The file's plan, for positions in its own coordinates; none on a grid.
  const LocalProjection* projection = nullptr;
};

// The run a site is planned in: the file's standard unless the run chose
// one. Throws SiteFileError for a standard there is no set of.
cases::RunOptions siteRunOptions(const SiteFile& file, const cases::RunOptions& run);

// Reads every camera of the file through the same camera reading as the
// other commands, and every zone's level in the run's standard. Throws
// SiteFileError naming the camera or zone; the file must outlive the model
// (the echoes point into its text).
SiteModel buildSiteModel(const SiteFile& file, const cases::RunOptions& run);

}  // namespace plan
