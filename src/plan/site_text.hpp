#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plan/site_model.hpp"
#include "site/geometry.hpp"
#include "site/site.hpp"

namespace plan {

// A site's words, as plan --site prints them and the planner page shows them.

// One line a zone, then a line a camera, then the site's summary.
std::string siteText(const SiteModel& model, const site::SiteCover& cover);

// "Hall: identify, 87.5 % of 90.0 % asked (cam-1); 1 gap, 2.1 m² at (3.0, 4.0) - FAIL", with its line end.
std::string zoneLine(const SiteModel& model, std::size_t i, const site::ZoneCover& cover);
// Where a camera hangs and looks, its footprint, the zones it covers; with its line end.
std::string cameraLine(const SiteModel& model, std::size_t i, const site::SiteCover& cover);
std::string summaryLine(const SiteModel& model, const site::SiteCover& cover);

// Every zone reaches its level and share, and every camera judged alone passes.
bool allPass(const SiteModel& model, const site::SiteCover& cover);

// The pieces of those lines the report shares.
std::string sharePercentText(double share);
std::string metresText(double x, int decimals);
std::string zoneLevelText(const site::Zone& zone);
// A place in the file's own coordinates: longitude and latitude to about
// 10 cm, or metres on the grid.
std::string placeText(const SiteModel& model, site::Point p);
std::string cameraNames(const SiteModel& model, const std::vector<std::size_t>& cameras);

}  // namespace plan
