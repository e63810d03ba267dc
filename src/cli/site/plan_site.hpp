#pragma once

#include <string>
#include <string_view>

#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/io/byte_io.hpp"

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

// A site file, a floor plan: whole, up to a size no site reaches (256 MB).
// SiteFileError naming what it is ("site file") and the path when it cannot
// be read.
std::string readWhole(const std::string& path, const char* what);

// The first site option given without --site ("--geojson"), or empty.
std::string_view siteOptionWithoutSite(const SiteRunOptions& options);

// Reads the site, solves it once, and writes the text to `out` and the
// files asked for. Exit status 0 when every zone and camera passes, 1 when
// one fails; a file that cannot be read or written raises IoFailure, a site
// that cannot be read UsageFailure's kin, SiteFileError.
int runPlanSite(const SiteRunOptions& options, const RunOptions& run, const std::string& htmlPath,
                Output& out);

}  // namespace cli
