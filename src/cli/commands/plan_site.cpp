/*
 * Carries a site run from input files to exit status: it reads the site file and an optional
 * camera CSV, builds one model, solves coverage once, and turns that one result into text,
 * GeoJSON, an SVG map and an HTML page. The model and the cover travel together through the
 * formatting helpers and are matched by position: zone z of the cover is zone z of the site, and a
 * camera's number picks its entry in the site, in the model's per-camera lists and in the cover.
 * The text goes out before any file is written, and unusable input ends the run by exception, not
 * by a status.
 */
#include "cli/commands/plan_site.hpp"

#include <array>
#include <charconv>
#include <sstream>

#include "cli/picture_files.hpp"
#include "cli/site/site_geojson.hpp"
#include "report/markup_text.hpp"
#include "report/site_map_svg.hpp"
#include "report/site_opening.hpp"
#include "report/site_report_html.hpp"
#include "sys/regular_file.hpp"
#include "sys/system_failure.hpp"

namespace cli {
namespace {

// A site file, a floor plan: whole, up to a size no site reaches. One that
// cannot be read is the run's input missing, as a batch file would be.
std::string readWhole(const std::string& path, const char* what) {
  // 256 MiB, or 268,435,456 bytes. The test comes after each append, so a file of exactly this
  // size passes and a larger one is held at most one 64 KiB buffer past the limit before it is
  // refused.
  constexpr std::size_t largest = std::size_t{256} << 20;
  try {
    const sys::File file = sys::openRegularFile(path);
    std::string text;
    std::array<char, 1 << 16> buffer{};
    // A read of zero bytes ends the loop, so an empty file gives an empty string here and it is
    // left to the parser to judge it.
    for (std::size_t got; (got = file.readFull(buffer)) > 0;) {
      text.append(buffer.data(), got);
      if (text.size() > largest) throw SiteFileError(std::string(what) + " " + path + ": larger than 256 MB");
    }
    return text;
  } catch (const sys::SystemFailure& e) {
    // Failures to open and failures halfway through reading both arrive here, and leave as the
    // same error type as the size limit, with the kind of file and its path in front.
    throw SiteFileError(std::string(what) + " " + path + ": " + e.what());
  }
}

std::string percent(double share) { return report::sharePercent(share); }

// Also used for degrees, longitudes and latitudes: it adds no unit, so the caller writes one. It
// rounds to nearest; figures that must not flatter a camera call figureText with their own
// rounding instead.
std::string metres(double x, int decimals) {
  return report::figureText(x, decimals, report::Rounding::Nearest);
}

// Under 1 m² a second decimal is kept, so that a small gap of 0.04 m² does not print as 0.0.
std::string squareMetres(double area) { return metres(area, area < 1 ? 2 : 1) + " m\u00b2"; }

// A zone without a named level is asked for by density alone, so the density stands in for the
// name, as in "62.5 px/m".
std::string levelText(const site::Zone& zone) {
  return zone.level != nullptr ? std::string(zone.level->name)
                               : report::fixedNumber(zone.pixelsPerMetre, 1) + " px/m";
}

// A place in the file's own coordinates: longitude and latitude to about
// 10 cm, or metres on the grid.
std::string place(const SiteModel& model, site::Point p) {
  if (model.projection == nullptr) return "(" + metres(p.x(), 1) + ", " + metres(p.y(), 1) + ")";
  // With a projection the model's points are not in the file's coordinates, so they are turned
  // back for display. Longitude comes first, matching x before y on the grid.
  const auto [lon, lat] = model.projection->toLonLat(p);
  return "(" + metres(lon, 6) + ", " + metres(lat, 6) + ")";
}

// The numbers index the whole site's camera list and are not range-checked; their order is kept.
// An empty list gives an empty string, which callers test for or show as an empty cell.
std::string namesOf(const SiteModel& model, const std::vector<std::size_t>& cameras) {
  std::string names;
  for (const std::size_t c : cameras)
    report::append(names, names.empty() ? "" : ", ", model.site.cameras[c].name);
  return names;
}

// The closing verdict is the solver's own flag, not a comparison of the printed percentages, which
// are rounded and could look equal when the zone fails.
std::string zoneLine(const SiteModel& model, std::size_t i, const site::ZoneCover& cover) {
  const site::Zone& zone = model.site.zones[i];
  std::string line;
  report::append(line, zone.name, ": ", levelText(zone), ", ", percent(cover.share));
  if (zone.requiredShare < 1)
    report::append(line, " of ", report::fixedNumber(zone.requiredShare * 100, 1), " % asked");
  else
    line += " covered";
  if (!cover.cameras.empty()) report::append(line, " (", namesOf(model, cover.cameras), ")");
  if (cover.shareTwice > 0) report::append(line, ", ", percent(cover.shareTwice), " by two or more");
  if (!cover.gaps.empty()) {
    // Takes the first gap as the largest, so the solver must deliver gaps in descending size. One
    // gap prints as "1 gap, 2.5 m²", three as "3 gaps, largest 2.5 m²".
    const site::Gap& largest = cover.gaps.front();
    report::append(line, "; ", std::to_string(cover.gaps.size()), cover.gaps.size() == 1 ? " gap" : " gaps",
                   cover.gaps.size() == 1 ? ", " : ", largest ", squareMetres(largest.squareMetres), " at ",
                   place(model, largest.centre));
  }
  report::append(line, cover.passes ? "" : " - FAIL", "\n");
  return line;
}

std::string cameraLine(const SiteModel& model, std::size_t i, const site::SiteCover& cover) {
  const site::SiteCamera& camera = model.site.cameras[i];
  // The cover lists cameras by zone, so the zones of one camera are found by searching all the
  // lists for its number. They come out in site order.
  std::vector<std::size_t> zones;
  for (std::size_t z = 0; z < cover.zones.size(); ++z)
    for (const std::size_t c : cover.zones[z].cameras)
      if (c == i) zones.push_back(z);
  std::string line;
  report::append(line, camera.name, ": ", model.cameras[i].label(), " ", model.cameras[i].resolutionText);
  // A lens of zero or less means no focal length to show, and the figure is left out.
  if (model.lensesMm[i] > 0) report::append(line, " ", report::fixedNumber(model.lensesMm[i], 2), " mm");
  report::append(line, ", at ", place(model, camera.position), " ", metres(camera.mountingHeight, 2),
                 " m up, bearing ", metres(camera.bearingDeg, 1), " deg, tilt ", metres(camera.tiltDeg, 1),
                 " deg; footprint ", metres(cover.cameras[i].footprintArea, 1), " m\u00b2; ");
  // Empty when the camera has no target of its own; it is then judged through its zones alone. The
  // density is rounded down, so 62.48 prints as 62.4 and never reads as more than was reached.
  if (const std::optional<PlanResult>& alone = model.alone[i]) {
    // Judged on its own as well, against its target.
    report::append(line, alone->shortfall == PlanShortfall::None ? "PASS" : "FAIL", " at its target ",
                   metres(alone->geometry.camera.groundDistance, 2),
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

// Decides the exit status. Zones and cameras' own targets count alike: one camera short of its
// target fails the run even if all zones pass.
bool allPass(const SiteModel& model, const site::SiteCover& cover) {
  return std::all_of(cover.zones.begin(), cover.zones.end(),
                     [](const site::ZoneCover& z) { return z.passes; }) &&
         std::all_of(model.alone.begin(), model.alone.end(), [](const std::optional<PlanResult>& r) {
           // A camera without a target of its own cannot fail here.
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
    // Weighted by area, so a small zone cannot sway the total: 100 m² at a share of 0.5 and 300 m²
    // at 1.0 give 350 of 400 m², or 87.5 %. Ground shared by two zones is counted in both.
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
  // The area is tested first because a total of zero would make the share 0/0.
  report::append(line, ". ", std::to_string(model.site.cameras.size()), " cameras, ",
                 std::to_string(model.site.walls.size()), " walls; ",
                 area > 0 ? percent(covered / area) : std::string("0.0 %"), " of the zones' ",
                 metres(area, 1), " m\u00b2 covered.\n");
  return line;
}

// Expects exactly four numbers parted by commas, with no spaces: "0,0,20,15" gives the corners (0,
// 0) and (20, 15).
site::Box readPlacement(const std::string& text) {
  std::array<double, 4> corners{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [next, error] = std::from_chars(p, end, corners[i]);
    // The first three numbers must be followed by a comma and the fourth by the end of the text.
    // "0,0,20" fails at the third number, "0,0,20,15m" at the fourth, and "0, 0,20,15" at the
    // second, since from_chars does not skip spaces.
    if (error != std::errc() || (i < 3 && (next == end || *next != ',')) || (i == 3 && next != end))
      throw SiteFileError("--background-place: X0,Y0,X1,Y1 in metres, not " + text);
    p = next + 1;
  }
  // Written as a negated "greater than" so that NaN, which from_chars accepts, is refused too,
  // along with a plan of no width or height.
  if (!(corners[2] > corners[0] && corners[3] > corners[1]))
    throw SiteFileError("--background-place: the second corner is above and right of the first");
  return {{corners[0], corners[1]}, {corners[2], corners[3]}};
}

// The map passed in is the drawing made for embedding, not the one saved as a separate SVG. The
// page is built whole in memory and written in one go at the end.
void writeHtml(const std::string& path, const SiteModel& model, const site::SiteCover& cover,
               const RunOptions& run, const std::string& map) {
  report::SiteReportHeading heading;
  heading.title = "Site plan: zones and cameras";
  std::size_t passing = 0;
  for (const site::ZoneCover& z : cover.zones) passing += z.passes ? 1 : 0;
  heading.summary = std::to_string(passing) + " of " + std::to_string(cover.zones.size()) +
                    " zones reach their level and the share asked";
  heading.details = {{"Standard", std::string(run.standard->year) + " detail levels"},
                     {"Coordinates", model.projection != nullptr ? "longitude and latitude (WGS84)"
                                                                 : "metres on the site's plan"},
                     {"Footprints drawn at", report::fixedNumber(model.site.mapHeight, 2) + " m"}};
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
    table.rows.push_back({model.site.zones[z].name, levelText(model.site.zones[z]), percent(zone.share),
                          report::fixedNumber(model.site.zones[z].requiredShare * 100, 1) + " %",
                          percent(zone.shareTwice), namesOf(model, zone.cameras),
                          std::to_string(zone.gaps.size()), zone.passes});
  }
  // The opening joins the site map and the zone table, so the table must be filled before this
  // call.
  heading.opening = report::siteOpening(map, table);
  std::vector<report::ReportCamera> cameras;
  for (std::size_t i = 0; i < model.site.cameras.size(); ++i) {
    const site::SiteCamera& camera = model.site.cameras[i];
    report::ReportCamera c;
    c.id = camera.name;
    const std::optional<PlanResult>& alone = model.alone[i];
    c.verdict =
        !alone || alone->shortfall == PlanShortfall::None ? report::Verdict::Pass : report::Verdict::Fail;
    if (alone && alone->shortfall != PlanShortfall::None)
      c.reason = std::string(shortfallText(alone->shortfall));
    c.levelAsked = "by its zones";
    c.lens = model.lensesMm[i] > 0 ? report::fixedNumber(model.lensesMm[i], 2) + " mm"
                                   : report::fixedNumber(camera.view.horizontalDeg, 1) + " deg wide";
    c.tilt = metres(camera.tiltDeg, 1) + " deg down";
    if (alone && !alone->passes()) c.fix = planFixText(*alone, run);
    c.margin = "-";
    // The figures where its axis meets the footprints' height.
    c.levelReached = c.density = c.slantDistance = c.blindZone = "-";
    if (const std::optional<site::AxisTarget> axis = site::axisTarget(camera, model.site.mapHeight)) {
      const optics::DetailLevel* reached =
          optics::highestLevelReached(model.site.levels, axis->pixelsPerMetre);
      c.levelReached = reached != nullptr ? std::string(reached->name) : "none";
      // Both roundings err against the camera: density goes down and the blind zone up, so 1.201 m
      // prints as 1.21 m.
      c.density = report::figureText(axis->pixelsPerMetre, 1, report::Rounding::Down) + " px/m";
      c.slantDistance = metres(axis->geometry.slantDistance, 2) + " m";
      if (axis->geometry.ground)
        c.blindZone = report::figureText(axis->geometry.ground->nearest, 2, report::Rounding::Up) + " m";
    }
    std::string zones;
    for (std::size_t z = 0; z < cover.zones.size(); ++z)
      for (const std::size_t k : cover.zones[z].cameras)
        if (k == i) report::append(zones, zones.empty() ? "" : ", ", model.site.zones[z].name);
    c.inputs = {{"Camera", model.cameras[i].label() + " " + std::string(model.cameras[i].resolutionText)},
                {"Position", place(model, camera.position)},
                {"Height", metres(camera.mountingHeight, 2) + " m"},
                {"Bearing", metres(camera.bearingDeg, 1) + " deg"},
                {"Tilt", metres(camera.tiltDeg, 1) + " deg"}};
    c.figures = {
        {"Footprint", metres(cover.cameras[i].footprintArea, 1) + " m\u00b2"},
        {"Zones covered", zones.empty() ? "none" : zones},
        {"Figures at", "where the axis meets " + report::fixedNumber(model.site.mapHeight, 2) + " m"}};
    // Its own map: the site with this camera's footprint alone.
    site::Site single = model.site;
    single.cameras = {camera};
    site::SiteCover own;
    // The one footprint sits at position 0, matching the one camera in the copied site. The zone
    // results stay those of the whole site.
    own.cameras = {cover.cameras[i]};
    own.zones = cover.zones;
    std::ostringstream view;
    // The number in the last name differs for each camera, from "camera-map-1" on, which keeps
    // these maps apart from one another and from the "site" map on the same page.
    report::writeSiteMapSvg(view, {camera.name + ": footprint and level bands", single, own, std::nullopt,
                                   "camera-map-" + std::to_string(i + 1), true});
    c.topViewSvg = view.str();
    cameras.push_back(std::move(c));
  }
  std::ostringstream page;
  report::writeSiteReport(page, heading, cameras);
  writePicture(path, page.str());
}

}  // namespace

bool siteGiven(const SiteRunOptions& options) { return !options.site.empty(); }

// Does not look at options.site itself, so ask siteGiven first. When several options were given,
// the order of these tests picks the one named, not the order on the command line. The results are
// literals, so the view stays valid.
std::string_view siteOptionWithoutSite(const SiteRunOptions& options) {
  if (options.grid) return "--grid";
  if (!options.geojson.empty()) return "--geojson";
  if (!options.siteSvg.empty()) return "--site-svg";
  if (!options.background.empty()) return "--background";
  if (!options.backgroundPlace.empty()) return "--background-place";
  return {};
}

std::string siteText(const SiteModel& model, const site::SiteCover& cover) {
  std::string text = "Each zone: its level, the share covered at it, the cameras that cover it, its gaps\n";
  for (std::size_t z = 0; z < cover.zones.size(); ++z) text += zoneLine(model, z, cover.zones[z]);
  text += "Each camera: where it hangs and looks, its footprint, the zones it covers\n";
  for (std::size_t i = 0; i < cover.cameras.size(); ++i) text += cameraLine(model, i, cover);
  text += summaryLine(model, cover);
  return text;
}

int runPlanSite(const SiteRunOptions& options, const RunOptions& run, const std::string& htmlPath,
                Output& out) {
  const std::string text = readWhole(options.site, "site file");
  SiteFile file = readSiteFile(text, options.grid);
  // Declared outside the block so that the text lives as long as the file and model built from it.
  std::string csv;
  if (!options.camerasCsv.empty()) {
    csv = readWhole(options.camerasCsv, "cameras' CSV");
    // The CSV's cameras must join the file before the model is built, so that they are solved,
    // reported and drawn with the site's own.
    addCsvCameras(csv, options.grid, file);
  }
  const SiteModel model = buildSiteModel(file, run);
  const site::SiteCover cover = site::solveSite(model.site, options.jobs);

  // Put out before any file is written, so a failing picture or a bad background does not cost the
  // user the text.
  out.put(siteText(model, cover));
  if (!options.geojson.empty())
    writePicture(options.geojson, siteGeoJson(model.site, cover, file.projection.get()));
  // The background is read and checked only when a map is to be drawn; without an SVG or HTML
  // output its options have no effect.
  if (!options.siteSvg.empty() || !htmlPath.empty()) {
    std::string png;
    std::optional<report::SiteBackground> background;
    if (!options.background.empty()) {
      if (options.backgroundPlace.empty())
        throw SiteFileError("--background needs --background-place: where the plan lies, in metres");
      png = readWhole(options.background, "floor plan");
      background = report::SiteBackground{png, readPlacement(options.backgroundPlace)};
    }
    std::ostringstream map;
    report::writeSiteMapSvg(map,
                            {"Site map: zones, walls and camera footprints", model.site, cover, background});
    if (!options.siteSvg.empty()) writePicture(options.siteSvg, map.str());
    if (!htmlPath.empty()) {
      // Drawn a second time because the copy inside the page takes a name and a flag that the
      // separate SVG goes without.
      std::ostringstream inPage;
      report::writeSiteMapSvg(inPage, {"Site map: zones, walls and camera footprints", model.site, cover,
                                       background, "site", true});
      writeHtml(htmlPath, model, cover, run, inPage.str());
    }
  }
  return allPass(model, cover) ? 0 : 1;
}

}  // namespace cli
