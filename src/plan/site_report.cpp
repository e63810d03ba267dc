/*
 * Gathers a solved site into the structures the report writers take and returns the finished page
 * as a string. The zones come first, as a count of those passing and a table that goes into the
 * opening with the map; then each camera gets its verdict, figures and drawings. The model and the
 * cover are read side by side by index, so the cover must come from solving this same model.
 */
#include "plan/site_report.hpp"

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "optics/detail_levels.hpp"
#include "plan/plan_case.hpp"
#include "plan/plan_report.hpp"
#include "plan/site_text.hpp"
#include "report/markup_text.hpp"
#include "report/site_map_svg.hpp"
#include "report/site_opening.hpp"
#include "report/site_report_html.hpp"

namespace plan {

using namespace cases;

std::string siteReportPage(const SiteModel& model, const site::SiteCover& cover, const cases::RunOptions& run,
                           const std::string& map) {
  report::SiteReportHeading heading;
  heading.title = "Site plan: zones and cameras";
  std::size_t passing = 0;
  // Counts the solver's own verdicts rather than comparing shares again, so the summary agrees
  // with the table's rows: two passes among three zones read "2 of 3".
  for (const site::ZoneCover& z : cover.zones) passing += z.passes ? 1 : 0;
  heading.summary = std::to_string(passing) + " of " + std::to_string(cover.zones.size()) +
                    " zones reach their level and the share asked";
  heading.details = {{"Standard", std::string(run.standard->year) + " detail levels"},
                     {"Coordinates", model.projection != nullptr ? "longitude and latitude (WGS84)"
                                                                 : "metres on the site's plan"},
                     {"Footprints drawn at", report::fixedNumber(model.site.mapHeight, 2) + " m"}};
  // Fixed text: the one part in a million and the 0.01 m² are typed here, not taken from the
  // solver, so a change to those rules has to be carried over by hand.
  heading.assumptions = {
      {"Zones",
       "each zone's share is the part of its area seen at its level by one camera or more, at its "
       "target height; it passes at the share asked, within one part in a million"},
      {"Density",
       "from the distance along the camera's axis, as for a camera aimed at its target; under the "
       "lens model the view is taken in slices, each at its outer edge's density"},
      {"Walls",
       "a wall without a height is taller than every camera; behind a lower one only the ground its "
       "sight lines pass below is hidden"},
      {"Not checked", "gaps under 0.01 m\u00b2, obstacles not drawn as walls, light, and faces turned away"}};
  report::SiteZoneTable table;
  for (std::size_t z = 0; z < cover.zones.size(); ++z) {
    const site::ZoneCover& zone = cover.zones[z];
    table.rows.push_back({model.site.zones[z].name, zoneLevelText(model.site.zones[z]),
                          sharePercentText(zone.share),
                          report::fixedNumber(model.site.zones[z].requiredShare * 100, 1) + " %",
                          sharePercentText(zone.shareTwice), cameraNames(model, zone.cameras),
                          std::to_string(zone.gaps.size()), zone.passes});
  }
  // Has to follow the loop above, since the opening is built from the filled table.
  heading.opening = report::siteOpening(map, table);
  std::vector<report::ReportCamera> cameras;
  for (std::size_t i = 0; i < model.site.cameras.size(); ++i) {
    const site::SiteCamera& camera = model.site.cameras[i];
    report::ReportCamera c;
    c.id = camera.name;
    const std::optional<PlanResult>& alone = model.alone[i];
    // A camera with no judgement of its own counts as a pass, because its zones carry the verdict.
    // One judged alone fails on any shortfall, and the reason then says which.
    c.verdict =
        !alone || alone->shortfall == PlanShortfall::None ? report::Verdict::Pass : report::Verdict::Fail;
    if (alone && alone->shortfall != PlanShortfall::None)
      c.reason = std::string(shortfallText(alone->shortfall));
    c.levelAsked = "by its zones";
    // A length of 0 means that no lens was given, so the horizontal angle of view is shown
    // instead.
    c.lens = model.lensesMm[i] > 0 ? report::fixedNumber(model.lensesMm[i], 2) + " mm"
                                   : report::fixedNumber(camera.view.horizontalDeg, 1) + " deg wide";
    c.tilt = metresText(camera.tiltDeg, 1) + " deg down";
    if (alone && !alone->passes()) c.fix = planFixText(*alone, run);
    c.margin = "-";
    // The figures where its axis meets the footprints' height.
    c.levelReached = c.density = c.slantDistance = c.blindZone = "-";
    // With no axis target at the map's height, the four figures keep their dashes.
    if (const std::optional<site::AxisTarget> axis = site::axisTarget(camera, model.site.mapHeight)) {
      const optics::DetailLevel* reached =
          optics::highestLevelReached(model.site.levels, axis->pixelsPerMetre);
      c.levelReached = reached != nullptr ? std::string(reached->name) : "none";
      // Density is rounded down and the blind zone below is rounded up, so that neither printed
      // figure looks better than the calculated one.
      c.density = report::figureText(axis->pixelsPerMetre, 1, report::Rounding::Down) + " px/m";
      c.slantDistance = metresText(axis->geometry.slantDistance, 2) + " m";
      // The blind zone keeps its dash when the geometry has no ground part.
      if (axis->geometry.ground)
        c.blindZone = report::figureText(axis->geometry.ground->nearest, 2, report::Rounding::Up) + " m";
    }
    std::string zones;
    // The cover lists cameras by zone, so this searches the other way round. If Gate is seen by
    // cameras 0 and 2 and Yard by 2, camera 2 gets "Gate, Yard" and camera 1 gets "none".
    for (std::size_t z = 0; z < cover.zones.size(); ++z)
      for (const std::size_t k : cover.zones[z].cameras)
        if (k == i) report::append(zones, zones.empty() ? "" : ", ", model.site.zones[z].name);
    c.inputs = {{"Camera", model.cameras[i].label() + " " + std::string(model.cameras[i].resolutionText)},
                {"Position", placeText(model, camera.position)},
                {"Height", metresText(camera.mountingHeight, 2) + " m"},
                {"Bearing", metresText(camera.bearingDeg, 1) + " deg"},
                {"Tilt", metresText(camera.tiltDeg, 1) + " deg"}};
    c.figures = {
        {"Footprint", metresText(cover.cameras[i].footprintArea, 1) + " m\u00b2"},
        {"Zones covered", zones.empty() ? "none" : zones},
        {"Figures at", "where the axis meets " + report::fixedNumber(model.site.mapHeight, 2) + " m"}};
    // Its own map: the site with this camera's footprint alone.
    site::Site single = model.site;
    // The site is a copy, so cutting its cameras to one leaves the model whole. The cover is cut
    // to the same camera, because the two lists are matched by index; walls and zones stay for
    // orientation.
    single.cameras = {camera};
    site::SiteCover own;
    own.cameras = {cover.cameras[i]};
    own.zones = cover.zones;
    std::ostringstream view;
    report::writeSiteMapSvg(view, {camera.name + ": footprint and level bands", single, own, std::nullopt,
                                   "camera-map-" + std::to_string(i + 1), true});
    // The name passed with each drawing ends in the camera's number, counted from 1, so no two
    // cameras share one.
    c.topViewSvg = view.str();
    if (alone) {
      // Judged at its own target: that target's side view.
      PlanOutcome judged;
      // Only the PlanResult part was kept in the model, while planSideView takes a PlanOutcome.
      // Assigning through the base fills that part and leaves the rest as default-constructed.
      static_cast<PlanResult&>(judged) = *alone;
      c.sideViewSvg = planSideView(judged, run, camera.name, "camera-side-" + std::to_string(i + 1) + "-");
    }
    cameras.push_back(std::move(c));
  }
  std::ostringstream page;
  // Written once all cameras are gathered, as the writer takes the heading and the whole list
  // together.
  report::writeSiteReport(page, heading, cameras);
  return page.str();
}

}  // namespace plan
