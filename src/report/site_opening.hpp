#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// A zone's figures as the text prints them.
struct SiteZoneRow {
  std::string name;
  std::string level;
  std::string covered;
  std::string required;
  std::string coveredTwice;
  std::string cameras;
  std::string gaps;
  bool passes;
};

struct SiteZoneTable {
  std::vector<SiteZoneRow> rows;
};

// What a site's report opens with: its map (an SVG document of our own
// writer, drawn across the page) and the table of its zones, failing ones
// first.
std::string siteOpening(std::string_view mapSvg, const SiteZoneTable& zones);

}  // namespace report
