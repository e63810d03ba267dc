#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/io/byte_io.hpp"

namespace cli {

// teleopt-calc planner: the page, where it goes, what is done with it.
struct PlannerRequest {
  std::string site;    // empty: the page as built, with no site in it
  std::string output;  // empty: plannerOutputName(site)
  bool open = false;   // opened in the browser once written
};

// Where the page is looked for, in order: the environment's path alone when
// given (TELEOPT_PLANNER_PAGE); else beside the program, as in its build
// tree, then in ../share/teleopt/ from the program's directory, where it is
// installed.
std::vector<std::string> plannerPagePlaces(const char* environmentPath, const std::string& programDirectory);

// The page with the site's text in its empty site element, made safe to
// stand there: in a script element "</" could end it, so it is written
// "<\/", and "<!--" could make the parser miss its end, so it is written
// "\u003c!--"; both read back the same in JSON, where a '<' can only be
// inside a string. Nothing when the page has no empty site element.
std::optional<std::string> pageWithSite(std::string_view page, std::string_view siteText);

// teleopt-planner.html without a site; with one, its file name with .html in
// place of its extension (sites/depot.geojson: depot.html), in the current
// directory.
std::string plannerOutputName(const std::string& site);

// The page not found or not the planner's, or not opened in a browser:
// what the run could not do, and where it looked.
class PlannerFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the page (replaced whole or not at all), prints its path on out,
// then opens it when asked. Raises PlannerFailure; plan::SiteFileError for a
// site that cannot be read as one in metres; UsageFailure for an output that
// would replace the site or the page; IoFailure when the page cannot be
// written.
void writePlannerPage(const PlannerRequest& request, Output& out);

}  // namespace cli
