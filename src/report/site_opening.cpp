/*
 * Builds the site part of a report as one string of markup, with the map's SVG embedded as it is
 * and the zone texts escaped, using class names that the style sheet in site_report_html.cpp
 * colours and aligns.
 */
#include "report/site_opening.hpp"

#include "report/markup_text.hpp"

namespace report {

std::string siteOpening(std::string_view mapSvg, const SiteZoneTable& zones) {
  std::string html = "<section class=\"site\">\n";
  // Whatever precedes the svg element, such as an XML declaration, is dropped; without that
  // element there is no figure.
  const std::size_t start = mapSvg.find("<svg");
  if (start != std::string_view::npos) {
    append(html, "<figure>", mapSvg.substr(start), "</figure>\n");
  }
  html +=
      "<table "
      "class=\"zones\">\n<caption>Zones</caption>\n<thead><tr><th>Zone</th><th>Verdict</th><th>Level</th>"
      "<th>Covered</th><th>Asked</th><th>By two or more</th><th>Gaps</th><th>Cameras</th></tr></thead>\n"
      "<tbody>\n";
  // Two passes over the rows keep their given order within both groups.
  for (const bool passing : {false, true}) {
    for (const SiteZoneRow& row : zones.rows) {
      if (row.passes != passing) continue;
      append(html, "<tr class=\"", passing ? "pass" : "fail", "\"><td>", escapedMarkup(row.name),
             "</td><td><span class=\"verdict ", passing ? "pass\">PASS" : "fail\">FAIL", "</span></td><td>",
             escapedMarkup(row.level), "</td><td class=\"figure\">", escapedMarkup(row.covered),
             "</td><td class=\"figure\">", escapedMarkup(row.required), "</td><td class=\"figure\">",
             escapedMarkup(row.coveredTwice), "</td><td class=\"figure\">", escapedMarkup(row.gaps),
             "</td><td>", escapedMarkup(row.cameras), "</td></tr>\n");
    }
  }
  html += "</tbody>\n</table>\n</section>\n";
  return html;
}

}  // namespace report
