/*
 * Turns a site model and the cover computed for it into lines of text, plus a single pass or fail
 * verdict. siteText drives the work: it walks the cover's zones, then its cameras, and hands each
 * index to a line builder that looks up names and settings in the model. The two sides are joined
 * by index alone and no index is checked, so the cover must come from the same model, with zones
 * and cameras in the same order. No state is kept between calls.
 */
#include "plan/site_text.hpp"

#include <algorithm>
#include <optional>

#include "plan/plan_case.hpp"
#include "report/markup_text.hpp"
#include "report/site_map_svg.hpp"

namespace plan {

using namespace cases;
namespace {

std::string squareMetres(double area) { return metresText(area, area < 1 ? 2 : 1) + " m\u00b2"; }

}  // namespace

std::string sharePercentText(double share) { return report::sharePercent(share); }

std::string metresText(double x, int decimals) {
  return report::figureText(x, decimals, report::Rounding::Nearest);
}

std::string zoneLevelText(const site::Zone& zone) {
  // A zone without a named level shows its own pixel density instead, so the null test must come
  // before the name is read.
  return zone.level != nullptr ? std::string(zone.level->name)
                               : report::fixedNumber(zone.pixelsPerMetre, 1) + " px/m";
}

std::string placeText(const SiteModel& model, site::Point p) {
  if (model.projection == nullptr) return "(" + metresText(p.x(), 1) + ", " + metresText(p.y(), 1) + ")";
  // The projection gives longitude first, and the text keeps that order.
  const auto [lon, lat] = model.projection->toLonLat(p);
  return "(" + metresText(lon, 6) + ", " + metresText(lat, 6) + ")";
}

std::string cameraNames(const SiteModel& model, const std::vector<std::size_t>& cameras) {
  std::string names;
  for (const std::size_t c : cameras)
    report::append(names, names.empty() ? "" : ", ", model.site.cameras[c].name);
  return names;
}

// i must be the index of the zone that cover describes, as the name and level come from the model
// but the results from cover.
std::string zoneLine(const SiteModel& model, std::size_t i, const site::ZoneCover& cover) {
  const site::Zone& zone = model.site.zones[i];
  std::string line;
  report::append(line, zone.name, ": ", zoneLevelText(zone), ", ", sharePercentText(cover.share));
  // A required share of 0.9 prints " of 90.0 % asked"; at 1 or more the whole zone is required and
  // " covered" is enough.
  if (zone.requiredShare < 1)
    report::append(line, " of ", report::fixedNumber(zone.requiredShare * 100, 1), " % asked");
  else
    line += " covered";
  if (!cover.cameras.empty()) report::append(line, " (", cameraNames(model, cover.cameras), ")");
  if (cover.shareTwice > 0) report::append(line, ", ", sharePercentText(cover.shareTwice), " by two or more");
  if (!cover.gaps.empty()) {
    // Takes the first gap as the largest without searching, so the list must arrive sorted by
    // size, largest first.
    const site::Gap& largest = cover.gaps.front();
    report::append(line, "; ", std::to_string(cover.gaps.size()), cover.gaps.size() == 1 ? " gap" : " gaps",
                   cover.gaps.size() == 1 ? ", " : ", largest ", squareMetres(largest.squareMetres), " at ",
                   placeText(model, largest.centre));
  }
  // The verdict comes from the cover's own flag, not from the rounded percentages printed before
  // it.
  report::append(line, cover.passes ? "" : " - FAIL", "\n");
  return line;
}

std::string cameraLine(const SiteModel& model, std::size_t i, const site::SiteCover& cover) {
  const site::SiteCamera& camera = model.site.cameras[i];
  // The cover lists cameras by zone, so the lists are searched in reverse here; zones come out in
  // model order.
  std::vector<std::size_t> zones;
  for (std::size_t z = 0; z < cover.zones.size(); ++z)
    for (const std::size_t c : cover.zones[z].cameras)
      if (c == i) zones.push_back(z);
  std::string line;
  report::append(line, camera.name, ": ", model.cameras[i].label(), " ", model.cameras[i].resolutionText);
  // A focal length of zero is left out of the line.
  if (model.lensesMm[i] > 0) report::append(line, " ", report::fixedNumber(model.lensesMm[i], 2), " mm");
  report::append(line, ", at ", placeText(model, camera.position), " ", metresText(camera.mountingHeight, 2),
                 " m up, bearing ", metresText(camera.bearingDeg, 1), " deg, tilt ",
                 metresText(camera.tiltDeg, 1), " deg; footprint ",
                 metresText(cover.cameras[i].footprintArea, 1), " m\u00b2; ");
  // The density is rounded down so that the text never claims more than was reached: 124.97 shows
  // as 124.9, not 125.0.
  if (const std::optional<PlanResult>& alone = model.alone[i]) {
    // Judged on its own as well, against its target.
    report::append(line, alone->shortfall == PlanShortfall::None ? "PASS" : "FAIL", " at its target ",
                   metresText(alone->geometry.camera.groundDistance, 2),
                   " m away: ", report::figureText(alone->ppm, 1, report::Rounding::Down), " px/m",
                   alone->shortfall == PlanShortfall::None ? "" : ", ",
                   alone->shortfall == PlanShortfall::None ? "" : shortfallText(alone->shortfall), "; ");
  }
  if (zones.empty()) {
    line += "covers no zone";
  } else {
    line += "covers ";
    for (std::size_t k = 0; k < zones.size(); ++k)
      report::append(line, k == 0 ? "" : ", ", model.site.zones[zones[k]].name);
  }
  return line + "\n";
}

// With no zones and no separately judged cameras this is true; a camera without a result of its
// own cannot fail it.
bool allPass(const SiteModel& model, const site::SiteCover& cover) {
  return std::all_of(cover.zones.begin(), cover.zones.end(),
                     [](const site::ZoneCover& z) { return z.passes; }) &&
         std::all_of(model.alone.begin(), model.alone.end(), [](const std::optional<PlanResult>& r) {
           return !r || r->shortfall == PlanShortfall::None;
         });
}

std::string summaryLine(const SiteModel& model, const site::SiteCover& cover) {
  std::size_t passing = 0;
  std::string failing;
  double area = 0;
  double covered = 0;
  for (std::size_t z = 0; z < cover.zones.size(); ++z) {
    area += cover.zones[z].area;
    // Weights each share by its zone's area: 100 m² at 0.9 and 50 m² at 0.6 give 120 of 150, or 80
    // %, not the plain mean of 75 %.
    covered += cover.zones[z].share * cover.zones[z].area;
    if (cover.zones[z].passes)
      ++passing;
    else
      report::append(failing, failing.empty() ? "" : ", ", model.site.zones[z].name);
  }
  std::string line;
  report::append(line, "Site: ", std::to_string(passing), " of ", std::to_string(cover.zones.size()),
                 " zones reach their level and share");
  if (!failing.empty()) report::append(line, "; failing: ", failing);
  std::string alone;
  for (std::size_t i = 0; i < model.alone.size(); ++i)
    if (model.alone[i] && model.alone[i]->shortfall != PlanShortfall::None)
      report::append(alone, alone.empty() ? "" : ", ", model.site.cameras[i].name);
  if (!alone.empty()) report::append(line, "; failing at their own target: ", alone);
  // The area test avoids dividing zero by zero when there are no zones.
  report::append(line, ". ", std::to_string(model.site.cameras.size()), " cameras, ",
                 std::to_string(model.site.walls.size()), " walls; ",
                 area > 0 ? sharePercentText(covered / area) : std::string("0.0 %"), " of the zones' ",
                 metresText(area, 1), " m\u00b2 covered.\n");
  return line;
}

// One line a zone, then a line a camera, then the site's summary.
std::string siteText(const SiteModel& model, const site::SiteCover& cover) {
  std::string text = "Each zone: its level, the share covered at it, the cameras that cover it, its gaps\n";
  for (std::size_t z = 0; z < cover.zones.size(); ++z) text += zoneLine(model, z, cover.zones[z]);
  text += "Each camera: where it hangs and looks, its footprint, the zones it covers\n";
  for (std::size_t i = 0; i < cover.cameras.size(); ++i) text += cameraLine(model, i, cover);
  text += summaryLine(model, cover);
  return text;
}

}  // namespace plan
