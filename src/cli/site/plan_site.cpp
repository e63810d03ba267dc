/*
 * Carries out one site run: reads the site and any CSV of cameras, builds the model, solves the
 * cover, then writes the text and the files asked for. The steps in runPlanSite depend on each
 * other, as cameras must be added before the run options and the model are taken from the file.
 * One cover feeds the text, the GeoJSON, both maps, the report and the exit status, so they agree.
 * readWhole is the way in for each input file and turns system failures into SiteFileError.
 */
#include "cli/site/plan_site.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/io/picture_files.hpp"
#include "cli/site/proj_projection.hpp"
#include "cli/site/site_csv.hpp"
#include "plan/site_file.hpp"
#include "plan/site_geojson.hpp"
#include "plan/site_model.hpp"
#include "plan/site_report.hpp"
#include "plan/site_text.hpp"
#include "report/site_map_svg.hpp"
#include "site/geometry.hpp"
#include "site/site.hpp"
#include "sys/file.hpp"
#include "sys/regular_file.hpp"
#include "sys/system_failure.hpp"

namespace cli {
namespace {

using plan::SiteFileError;

// Reads strictly: "0,0,80,60" passes, but "0, 0,80,60" does not, as from_chars skips no blanks.
site::Box readPlacement(const std::string& text) {
  std::array<double, 4> corners{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [next, error] = std::from_chars(p, end, corners[i]);
    // The first three numbers must each be followed by a comma and the fourth by the end of the
    // text, so too few or too many numbers are refused alike.
    if (error != std::errc() || (i < 3 && (next == end || *next != ',')) || (i == 3 && next != end))
      throw SiteFileError("--background-place: X0,Y0,X1,Y1 in metres, not " + text);
    p = next + 1;
  }
  // Written as a negated "greater than" so that a nan, which from_chars accepts, is refused along
  // with equal or swapped corners.
  if (!(corners[2] > corners[0] && corners[3] > corners[1]))
    throw SiteFileError("--background-place: the second corner is above and right of the first");
  return {{corners[0], corners[1]}, {corners[2], corners[3]}};
}

}  // namespace

// One that cannot be read is the run's input missing, as a batch file would be.
std::string readWhole(const std::string& path, const char* what) {
  constexpr std::size_t largest = std::size_t{256} << 20;
  try {
    const sys::File file = sys::openRegularFile(path);
    std::string text;
    std::array<char, 1 << 16> buffer{};
    for (std::size_t got; (got = file.readFull(buffer)) > 0;) {
      text.append(buffer.data(), got);
      // Tested after each piece of up to 65536 bytes, so an oversized file is given up soon after
      // the limit, without being read to its end.
      if (text.size() > largest) throw SiteFileError(std::string(what) + " " + path + ": larger than 256 MB");
    }
    return text;
  } catch (const sys::SystemFailure& e) {
    throw SiteFileError(std::string(what) + " " + path + ": " + e.what());
  }
}

// Where several are given, the order of these tests decides which is named.
std::string_view siteOptionWithoutSite(const SiteRunOptions& options) {
  if (options.grid) return "--grid";
  if (!options.geojson.empty()) return "--geojson";
  if (!options.siteSvg.empty()) return "--site-svg";
  if (!options.background.empty()) return "--background";
  if (!options.backgroundPlace.empty()) return "--background-place";
  return {};
}

int runPlanSite(const SiteRunOptions& options, const RunOptions& commandRun, const std::string& htmlPath,
                Output& out) {
  const std::string text = readWhole(options.site, "site file");
  plan::SiteFile file = plan::readSiteFile(text, options.grid, makeLocalProjection);
  std::string csv;
  if (!options.camerasCsv.empty()) {
    csv = readWhole(options.camerasCsv, "cameras' CSV");
    addCsvCameras(csv, options.grid, file);
  }
  const RunOptions run = plan::siteRunOptions(file, commandRun);
  const plan::SiteModel model = plan::buildSiteModel(file, run);
  const site::SiteCover cover = site::solveSite(model.site, options.jobs);

  out.put(plan::siteText(model, cover));
  if (!options.geojson.empty())
    writePicture(options.geojson, plan::siteGeoJson(model.site, cover, file.projection.get()));
  // The floor plan is read just when a map will be drawn; without --site-svg or --html,
  // --background has no effect here.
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
      std::ostringstream inPage;
      // The page gets a drawing of its own, from the same model and cover but with two further
      // settings.
      report::writeSiteMapSvg(inPage, {"Site map: zones, walls and camera footprints", model.site, cover,
                                       background, "site", true});
      writePicture(htmlPath, plan::siteReportPage(model, cover, run, inPage.str()));
    }
  }
  return plan::allPass(model, cover) ? 0 : 1;
}

}  // namespace cli
