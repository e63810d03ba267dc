/*
 * Makes the planner page for a user: finds the built page, puts a site's text into it if one is
 * given, writes it and may open it in a browser. writePlannerPage drives the rest, and checks the
 * request and the output's name before it writes anything. The site travels as text inside a
 * script element, which is why pageWithSite has to escape it. Failures to find, read or open the
 * page are raised as PlannerFailure, while a site file that cannot be read keeps its
 * SiteFileError.
 */
#include "cli/site/planner_page.hpp"

#include <algorithm>
#include <boost/geometry/geometries/multi_point.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/case/usage_failure.hpp"
#include "cli/io/picture_files.hpp"
#include "cli/site/plan_site.hpp"
#include "plan/site_file.hpp"
#include "site/geometry.hpp"
#include "site/site.hpp"
#include "sys/child_process.hpp"
#include "sys/system_failure.hpp"

namespace cli {

namespace {

constexpr std::string_view pageName = "teleopt-planner.html";
constexpr const char* pagePathVariable = "TELEOPT_PLANNER_PAGE";
// The element the page reads a site from at start, as the build leaves it.
constexpr std::string_view emptySiteElement =
    R"(<script type="application/geo+json" id="site-in-page"></script>)";
constexpr std::string_view elementEnd = "</script>";

// Gives an empty string when the link cannot be read, which plannerPagePlaces takes as having no
// place to look.
std::string programDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

// With named set, places must hold an entry, as front() is read; plannerPagePlaces gives exactly
// one in that case.
std::string notFoundText(const std::vector<std::string>& places, bool named) {
  const std::string text = "the planner page is not found: ";
  if (named) return text + pagePathVariable + " names " + places.front() + ", which is not there";
  std::string looked = "looked for ";
  for (std::size_t i = 0; i < places.size(); ++i) looked += (i == 0 ? "" : " and ") + places[i];
  if (places.empty()) looked = "where teleopt-calc is cannot be told (/proc/self/exe)";
  return text + looked +
         "; a build with emscripten and the page's npm packages makes it (-DTELEOPT_PLANNER=ON), or " +
         pagePathVariable + " names it";
}

// xdg-open with the page as its one argument, no shell between: it hands the
// page to the browser and ends.
void openInBrowser(const std::string& path) {
  // An absolute path starts with a slash, so a page named "-x.html" is not taken by xdg-open for
  // an option. If it cannot be formed, the path is used as given.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const std::string shown = error ? path : absolute.string();
  try {
    sys::ChildProcess opener("xdg-open", {"xdg-open", shown}, {});
    opener.waitForEnd();
    if (!opener.succeeded())
      throw PlannerFailure("xdg-open could not open " + shown + " in a browser; the page is written there");
  } catch (const sys::SystemFailure& failure) {
    throw PlannerFailure(std::string(failure.what()) + " (Debian xdg-utils) to open the page in a browser; " +
                         "it is written at " + shown);
  }
}

}  // namespace

// A path from the environment replaces the other places instead of joining them, and an empty one
// counts as unset. For a program in /usr/bin the places are /usr/bin/teleopt-planner.html, then
// /usr/share/teleopt/teleopt-planner.html.
std::vector<std::string> plannerPagePlaces(const char* environmentPath, const std::string& programDirectory) {
  if (environmentPath != nullptr && *environmentPath != '\0') return {environmentPath};
  if (programDirectory.empty()) return {};
  const std::filesystem::path directory(programDirectory);
  return {(directory / pageName).string(),
          (directory.parent_path() / "share" / "teleopt" / pageName).lexically_normal().string()};
}

std::optional<std::string> pageWithSite(std::string_view page, std::string_view siteText) {
  const std::size_t element = page.find(emptySiteElement);
  if (element == std::string_view::npos) return std::nullopt;
  // The end of the empty element less the length of its closing tag: the point between the two
  // tags, where the site goes.
  const std::size_t inside = element + emptySiteElement.size() - elementEnd.size();
  std::string written(page.substr(0, inside));
  written.reserve(page.size() + siteText.size() + siteText.size() / 16);
  for (std::size_t i = 0; i < siteText.size(); ++i) {
    const char next = i + 1 < siteText.size() ? siteText[i + 1] : '\0';
    if (siteText[i] == '<' && next == '/') {
      written += "<\\";
    } else if (siteText[i] == '<' && next == '!') {
      written += "\\u003c";
    } else {
      written += siteText[i];
    }
  }
  written += page.substr(inside);
  return written;
}

// The directory is dropped, so sites/depot-grid.geojson gives depot-grid.html in the current
// directory.
std::string plannerOutputName(const std::string& site) {
  if (site.empty()) return std::string(pageName);
  // A name that is all extension (".site") keeps it, as the file system sees it.
  return std::filesystem::path(site).filename().stem().string() + ".html";
}

void writePlannerPage(const PlannerRequest& request, Output& out) {
  const std::string output = request.output.empty() ? plannerOutputName(request.site) : request.output;
  if (request.open && namesStandardOutput(output))
    throw UsageFailure("--open opens the page written to a file: give -o FILE, not standard output");

  // Read once, before any thread of the run starts.
  const char* named = std::getenv(pagePathVariable);  // NOLINT(concurrency-mt-unsafe)
  const std::vector<std::string> places = plannerPagePlaces(named, programDirectory());
  const std::string* page = nullptr;
  // Takes the first place that exists; an error while looking counts as not there. The pointer
  // refers into places, which must stay unchanged while page is used.
  for (const std::string& place : places) {
    std::error_code error;
    if (page == nullptr && std::filesystem::exists(place, error)) page = &place;
  }
  if (page == nullptr) throw PlannerFailure(notFoundText(places, named != nullptr && *named != '\0'));
  // Both refusals come before the write, which could otherwise replace the site or the built page
  // itself.
  refuseInputAsOutput("--output", output, request.site);
  refuseInputAsOutput("--output", output, *page);

  std::string text;
  try {
    text = readWhole(*page, "the planner page");
  } catch (const plan::SiteFileError& failure) {
    throw PlannerFailure(failure.what());
  }
  if (!request.site.empty()) {
    // The parse serves to refuse a bad site before anything is written. Its result is dropped, and
    // the page receives the file's own text.
    const std::string site = readWhole(request.site, "site file");
    (void)plan::readSiteFile(site, true);
    std::optional<std::string> withSite = pageWithSite(text, site);
    if (!withSite) {
      throw PlannerFailure("the planner page " + *page + " has no place for a site (" +
                           std::string(emptySiteElement) + "): is it the page a build makes?");
    }
    text = std::move(*withSite);
  }
  writeOutputFile(output, text, out);
  // On standard output the page stands alone, without the line that names the file.
  if (namesStandardOutput(output)) return;
  out.put(output + "\n");
  if (!request.open) return;
  // Brings the file's name out before the wait for xdg-open. If opening fails, the page stays
  // written.
  out.flush();
  openInBrowser(output);
}

}  // namespace cli
