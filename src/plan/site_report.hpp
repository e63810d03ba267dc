#pragma once

#include <string>

#include "cases/run_options.hpp"
#include "plan/site_model.hpp"
#include "site/site.hpp"

namespace plan {

// The site's report: the zones' table over the map, then a page a camera,
// a whole HTML document. `map` is the site map as the page holds it.
std::string siteReportPage(const SiteModel& model, const site::SiteCover& cover, const cases::RunOptions& run,
                           const std::string& map);

}  // namespace plan
