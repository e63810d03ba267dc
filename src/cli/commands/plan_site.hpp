#pragma once

#include <string>
#include <string_view>

#include "cli/batch/byte_io.hpp"
#include "cli/case/run_options.hpp"
#include "cli/site/site_model.hpp"
#include "site/site.hpp"

namespace cli {

// plan --site: the options of a site run.
struct SiteRunOptions {
  std::string site;
  bool grid = false;
  std::string geojson;
  std::string siteSvg;
  std::string background;
  std::string backgroundPlace;  // "X0,Y0,X1,Y1": the plan's corners in metres
  unsigned jobs = 0;            // 0: every core
  std::string camerasCsv;       // --batch: a plan CSV of placed cameras, added to the site's
};

bool siteGiven(const SiteRunOptions& options);
// The first site option given without --site ("--geojson"), or empty.
std::string_view siteOptionWithoutSite(const SiteRunOptions& options);

// Reads the site, solves it once, and writes the text to `out` and the
// files asked for. Exit status 0 when every zone and camera passes, 1 when
// one fails; a file that cannot be read or written raises IoFailure, a site
// that cannot be read UsageFailure's kin, SiteFileError.
int runPlanSite(const SiteRunOptions& options, const RunOptions& run, const std::string& htmlPath,
                Output& out);

// One line a zone, then a line a camera, then the site's summary.
std::string siteText(const SiteModel& model, const site::SiteCover& cover);

}  // namespace cli
