/*
 * Checks, by tables of cases, the two functions that work out the planner page's file names: one
 * lists the places where the page is looked for, the other names the page written for a site. Both
 * are handed plain strings, so none of the files named here has to exist.
 */
#include "cli/site/planner_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where the page is looked for: the variable's path alone, else the build
// tree's place beside the program, then the installed one.
TEST(PlannerPage, IsLookedForWhereTheBuildAndTheInstallPutIt) {
  // An empty variable counts as an unset one. The installed place is reached from the parent of
  // the program's directory, and with neither a variable nor a directory the list is empty.
  const struct {
    const char* variable;
    std::string programDirectory;
    std::vector<std::string> places;
  } cases[] = {
      {nullptr, "/usr/bin", {"/usr/bin/teleopt-planner.html", "/usr/share/teleopt/teleopt-planner.html"}},
      {nullptr,
       "/home/a/.local/bin",
       {"/home/a/.local/bin/teleopt-planner.html", "/home/a/.local/share/teleopt/teleopt-planner.html"}},
      {nullptr,
       "/src/teleopt/build",
       {"/src/teleopt/build/teleopt-planner.html", "/src/teleopt/share/teleopt/teleopt-planner.html"}},
      {"", "/usr/bin", {"/usr/bin/teleopt-planner.html", "/usr/share/teleopt/teleopt-planner.html"}},
      {"/tmp/my page.html", "/usr/bin", {"/tmp/my page.html"}},
      {nullptr, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programDirectory);
    EXPECT_EQ(cli::plannerPagePlaces(c.variable, c.programDirectory), c.places);
  }
}

TEST(PlannerPage, IsNamedAfterItsSite) {
  // The directory and the last extension are dropped, so yard.site.geojson keeps yard.site; an
  // empty site gives the page's own name.
  for (const auto& [site, name] : std::vector<std::pair<std::string, std::string>>{
           {"", "teleopt-planner.html"},
           {"docs/site/depot-grid.geojson", "depot-grid.html"},
           {"north depot.json", "north depot.html"},
           {"site", "site.html"},
           {"/plans/v2.1/yard.site.geojson", "yard.site.html"},
           {"depot.html", "depot.html"},  // the site itself: refused when written
       }) {
    EXPECT_EQ(cli::plannerOutputName(site), name) << site;
  }
}

}  // namespace
