// Writes a site report of four cameras from fixed figures, for the browser
// test: one that passes, one that fails, two rows in error, added in that
// order. Usage: report_sample FILE (or - for standard output).
#include <cstddef>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "optics/mounting.hpp"
#include "report/ground_view_svg.hpp"
#include "report/markup_text.hpp"
#include "report/side_view_svg.hpp"
#include "report/site_report_html.hpp"

namespace {

struct Level {
  const char* name;
  double pixelsPerMetre;
};

// The 2014 levels, highest first.
constexpr Level levels[] = {{"identify", 250}, {"recognise", 125}, {"observe", 62}, {"detect", 25}};

// Returns the first level whose density is met, which is the highest one only because levels runs
// from high to low: 130 px/m misses 250 and meets 125, so it gives "recognise". Below 25 it gives
// "none".
std::string reached(double density) {
  for (const Level& level : levels) {
    if (density >= level.pixelsPerMetre) return level.name;
  }
  return "none";
}

std::string metres(double x, report::Rounding rounding = report::Rounding::Nearest) {
  return report::figureText(x, 2, rounding) + " m";
}

struct Site {
  std::string id;
  std::string location;
  optics::MountedCamera camera;
  double askedPixelsPerMetre;
  std::string asked;
};

// Fills in one camera of the report from its geometry. The number must differ from camera to
// camera, as it goes into the prefixes of both drawings.
report::ReportCamera reportOf(const Site& site, std::size_t number) {
  const optics::MountingGeometry g = optics::mountingGeometry(site.camera);
  const optics::MountedCamera& c = site.camera;
  const double density = g.pixelsPerUnit;
  // Enough pixels alone do not pass a camera: the target must be in the picture too.
  const bool passes = density >= site.askedPixelsPerMetre && g.targetInView;
  // The margin is relative to the density asked: 375 px/m where 250 is asked gives 50, and 125
  // gives -50.
  const double margin = (density / site.askedPixelsPerMetre - 1) * 100;

  report::ReportCamera report;
  report.id = site.id;
  report.verdict = passes ? report::Verdict::Pass : report::Verdict::Fail;
  report.levelReached = reached(density);
  report.levelAsked = site.asked;
  // Rounded down so that a near miss does not read as a pass: 249.96 is shown as 249.9, not as
  // 250.0.
  report.density = report::figureText(density, 1, report::Rounding::Down) + " px/m";
  report.margin = (margin >= 0 ? "+" : "") + report::figureText(margin, 1, report::Rounding::Down) + " %";
  report.slantDistance = metres(g.slantDistance);
  // The near edge of the ground seen is rounded up here and the far edge down below, so rounding
  // does not make the strip look longer than it is. The ground is optional and has to be tested
  // before it is read.
  report.blindZone = g.ground ? metres(g.ground->nearest, report::Rounding::Up) : "no ground seen";
  if (!passes) report.reason = report.levelReached + " reached where " + site.asked + " is asked";
  report.shown = {site.location};
  report.inputs = {{"location", site.location},
                   {"height", metres(c.mountingHeight)},
                   {"distance", metres(c.groundDistance)},
                   {"target-height", metres(c.targetHeight)},
                   {"person-height", metres(c.personHeight)},
                   {"hfov", report::figureText(c.horizontalAngleDeg, 1, report::Rounding::Nearest) + " deg"},
                   {"vfov", report::figureText(c.verticalAngleDeg, 1, report::Rounding::Nearest) + " deg"},
                   {"resolution", report::fixedNumber(c.horizontalPixels, 0) + " px across"}};
  report.figures = {
      {"Tilt", report::figureText(g.tiltDeg, 1, report::Rounding::Nearest) + " deg down"},
      {"Distance along the axis", metres(g.axialDistance)},
      {"Field width at the target", metres(g.fieldWidth)},
      {"Farthest ground seen",
       g.ground && g.ground->farthest ? metres(*g.ground->farthest, report::Rounding::Down) : "the horizon"},
      {"Target in view", g.targetInView ? "yes" : "no"},
      {"Whole person in view", g.personInView ? "yes" : "no"},
  };

  // Gives prefixes such as camera-1-side- and camera-1-top-, which keep the names of one drawing
  // apart from those of the others on the same page.
  const std::string prefix = "camera-" + std::to_string(number) + "-";
  report.sideViewSvg = report::sideViewSvg({g, site.id + ": " + site.location, "m", prefix + "side-"});
  report::GroundViewPicture top{g, site.id + ": top view", "m", {}, prefix + "top-"};
  // The density at a distance is the pixels across divided by the field width there, and the width
  // grows in proportion to the distance, so the width at 1 m is enough to solve for it. With 1920
  // pixels over 60 degrees that width is about 1.155 m, and 250 px/m is reached at 1920 / (250 x
  // 1.155), about 6.65 m.
  for (const Level& level : levels) {
    // Where the density falls to the level, along the axis.
    const double distance =
        c.horizontalPixels / (level.pixelsPerMetre * optics::fieldWidthAt(1, c.horizontalAngleDeg));
    top.bands.push_back({level.name, level.pixelsPerMetre, distance});
  }
  report.topViewSvg = report::groundViewSvg(top);
  return report;
}

std::vector<report::ReportCamera> sampleCameras() {
  // The camera's figures are given by position, so their order must follow the members of
  // optics::MountedCamera. The second location holds angle brackets, an ampersand and quotes,
  // which have to be escaped in markup.
  const std::vector<Site> sites = {
      {"till-4",
       "Shop floor, till 4",
       {3, 4, 1.6, 1.8, std::nullopt, 60, 45, 1920, std::nullopt},
       250,
       "identify"},
      {"gate-2",
       "Gate 2 <north> & \"main\" entrance",
       {6, 20, 1.6, 1.8, std::nullopt, 60, 34, 1920, std::nullopt},
       250,
       "identify"},
  };
  std::vector<report::ReportCamera> cameras;
  cameras.reserve(sites.size() + 2);
  // The number is taken before the camera is added, so the cameras count from 1.
  for (const Site& site : sites) cameras.push_back(reportOf(site, cameras.size() + 1));

  // One object serves both error rows: push_back stores a copy, so the second row only changes the
  // id, the reason and the inputs and keeps the verdict.
  report::ReportCamera error;
  error.id = "yard-1";
  error.verdict = report::Verdict::Error;
  error.reason = "line 4, column height: not a number: \"6,5\"";
  error.inputs = {{"location", "Yard, north-east corner"}, {"height", "6,5"}, {"distance", "18"}};
  cameras.push_back(error);
  // Two short pages in a row: each still on a page of its own.
  error.id = "dock-3";
  error.reason = "line 5, column lens: not a lens: \"2.8-\"";
  error.inputs = {{"location", "Loading dock 3"}, {"lens", "2.8-"}};
  cameras.push_back(error);
  return cameras;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: report_sample FILE\n";
    return 2;
  }
  // The summary is fixed text, not counted from the cameras, so a change to sampleCameras that
  // alters a verdict or an id has to be made here too.
  const report::SiteReportHeading heading{
      "North depot: camera plan",
      "1 of 4 cameras meets its level; 3 fail: gate-2, yard-1, dock-3",
      {{"Levels", "2014 (px/m)"}, {"Units", "metres"}, {"Batch", "north-depot.csv"}},
      {"location"},
      {{"Target", "a face 1.60 m up"}, {"Not checked", "light, IR range, compression"}},
  };
  const std::string name = argv[1];
  if (name == "-") {
    report::writeSiteReport(std::cout, heading, sampleCameras());
    // Flushed before the status is chosen, since a write error may only show once the buffered
    // text goes out.
    return std::cout.flush() ? 0 : 1;
  }
  // Binary mode keeps line ends as they are written on every platform. A file that cannot be
  // opened leaves the stream failed, and the last line then returns 1.
  std::ofstream out(name, std::ios::binary);
  report::writeSiteReport(out, heading, sampleCameras());
  // Closed by hand so that a failure of the last write is still seen in the stream's state; the
  // destructor would close the file after the status was chosen.
  out.close();
  return out ? 0 : 1;
}
