/*
 * Writes a solved camera as the texts and drawings of the site report. planReportCamera is the
 * main entry: it takes a PlanOutcome whose figures, fix and warnings are already made, words them,
 * and has both views drawn under separate id prefixes. Nothing is solved again here apart from the
 * distance at which the density falls to each level, for the top view. The rounding direction of
 * each figure is part of its meaning: what the camera delivers is rounded down, and what the
 * installer must provide is rounded up.
 */
#include "plan/plan_report.hpp"

#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "cases/detail_text.hpp"
#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/lens_projection.hpp"
#include "optics/mounting.hpp"
#include "optics/units.hpp"
#include "report/ground_view_svg.hpp"
#include "report/markup_text.hpp"
#include "report/side_view_svg.hpp"

namespace plan {

using namespace cases;

namespace {

std::string length(double x, const RunOptions& run, report::Rounding rounding = report::Rounding::Nearest) {
  return report::figureText(x, 2, rounding) + " " + std::string(run.unitSymbol());
}

// Uses the degree sign, where the fix texts of the solver spell out "deg".
std::string degreesText(double x, report::Rounding rounding = report::Rounding::Nearest) {
  return report::figureText(x, 1, rounding) + "\u00b0";
}

std::string yesNo(bool yes) { return yes ? "yes" : "no"; }

// With feet, px/ft beside px/m.
std::string askedText(const PlanOutcome& r, const RunOptions& run) {
  // A density asked for without a level has no name, so the figure itself stands in and is given
  // per metre whatever the run's unit.
  if (r.asked.level != nullptr) return levelText(*r.asked.level, run.units);
  return report::fixedNumber(r.asked.pixelsPerMetre, 3) + " px/m";
}

// "none" means that the density is below every level of the standard.
std::string reachedText(const PlanOutcome& r, const RunOptions& run) {
  return r.reached != nullptr ? levelText(*r.reached, run.units) : "none";
}

// The sign becomes a word, as positive tilts point down: -12.5 reads as 12.5 degrees up.
std::string tiltText(double tiltDeg) {
  if (tiltDeg < 0) return degreesText(-tiltDeg) + " up";
  return degreesText(tiltDeg) + " down";
}

// Both angles are computed doubles, so they are compared with a tiny tolerance and not for
// equality. A fixed tilt that happens to match the target's direction counts as aimed too.
bool aimed(const optics::MountingGeometry& g) { return std::abs(g.tiltDeg - g.angleToTargetDeg) < 1e-9; }

// The lens as the installer fits or sets it.
std::string lensText(const PlanOutcome& r) {
  // Given by angle there is no focal length to name (focalMm is 0), so the angle describes the
  // lens.
  if (r.byAngle())
    return report::figureText(r.geometry.camera.horizontalAngleDeg, 1, report::Rounding::Nearest) +
           "\u00b0 wide";
  // The setting is rounded up, towards the tele end: 6.32 is printed as 6.4, as setting it shorter
  // would lose density at the target.
  if (r.varifocal)
    return report::fixedNumber(r.shortestMm, 2) + "-" + report::fixedNumber(r.longestMm, 2) + " at " +
           report::figureText(r.focalMm, 1, report::Rounding::Up) + " mm";
  return report::fixedNumber(r.focalMm, 2) + " mm";
}

// Why a camera fails, in the words of its figures; the fix has a line of its own.
std::string reasonText(const PlanOutcome& r, const RunOptions& run) {
  // Names only the first shortfall. The others appear through the fix, which lists each problem.
  if (r.passes()) return {};
  return r.shortfall == PlanShortfall::Density
             ? reachedText(r, run) + " reached where " + askedText(r, run) + " is asked"
             : std::string(shortfallText(r.shortfall));
}

// Builds the rows in the order in which they are shown. Rows that do not apply are left out and
// not shown as zero, so many of the conditions below test for the 0 or null that solvePlan leaves
// in an unset field.
std::vector<report::ReportItem> figuresOf(const PlanOutcome& r, const RunOptions& run) {
  const optics::MountingGeometry& g = r.geometry;
  std::vector<report::ReportItem> figures;
  const auto add = [&](std::string name, std::string value) {
    figures.push_back({std::move(name), std::move(value)});
  };
  std::string note;
  // The note stays empty when there is nothing to say about how the sensor was read, and then gets
  // no row.
  r.writeReadingNote(note);
  if (!note.empty()) add("Sensor", note);
  // A focal length of 0 marks a camera given by angle.
  if (r.focalMm > 0)
    add(r.varifocal ? "Varifocal setting" : "Focal length",
        report::figureText(r.focalMm, 2, report::Rounding::Up) + " mm");
  // Taken from the solved geometry, so for a varifocal lens these are the angles at its setting
  // and not at the wide end.
  add("Angles of view", degreesText(g.camera.horizontalAngleDeg) + " across, " +
                            degreesText(g.camera.verticalAngleDeg) + " high");
  // Aimed at the target, the tilt is its direction: said once.
  add("Tilt", aimed(g) ? tiltText(g.tiltDeg) + ", aimed at the target"
                       : tiltText(g.tiltDeg) + "; the target " + tiltText(g.angleToTargetDeg));
  add("Judged on", r.asked.judged == optics::Judged::Face ? "the face" : "a whole person");
  add("Steepest view", !r.asked.maxViewAngleDeg
                           ? "no limit"
                           : degreesText(*r.asked.maxViewAngleDeg) +
                                 (g.withinMaxAngle ? ", within it" : ", seen more steeply"));
  if (r.asked.marginPercent > 0)
    add("Design margin asked", report::fixedNumber(r.asked.marginPercent, 3) + " %");
  add("Distance along the axis", length(g.axialDistance, run));
  add("Field width at the target", length(r.fieldWidth, run));
  // Both densities in this block are known only with a lens; they differ from each other through
  // the distortion.
  if (r.distorted()) {
    add("Lens model",
        "barrel distortion, r = f tan(k a)/k with k = " + report::fixedNumber(r.view.projection.k, 3) + " (" +
            degreesText(r.view.horizontalDeg) + " on the datasheet, " +
            degreesText(r.view.distortionFreeHorizontalDeg()) + " undistorted)");
    add("Density on the axis, at the edges",
        report::figureText(r.centrePpm, 1, report::Rounding::Down) + ", " +
            report::figureText(r.edgePpm, 1, report::Rounding::Down) + " px/m");
  }
  if (run.units == optics::UnitsMode::Imperial)
    add("Density in px/ft", report::figureText(r.ppf, 1, report::Rounding::Down) + " px/ft");
  // neededMm is also filled for a lens that passes, so the density has to be tested as well.
  if (!r.density.reaches && r.neededMm > 0)
    add("Focal length needed", report::figureText(r.neededMm, 2, report::Rounding::Up) + " mm");
  if (r.proposedMm != nullptr)
    add("Standard lens that passes", report::fixedNumber(*r.proposedMm, 2) + " mm");
  // No density test is needed here, as solvePlan sets this angle only when the density falls
  // short.
  if (r.widestHfovDeg > 0)
    add("Widest angle that passes", degreesText(r.widestHfovDeg, report::Rounding::Down));
  if (r.varifocal) add("Varifocal reaches the level", yesNo(r.varifocalReaches));
  // Three cases: no ground in view at all, ground up to a known far point, or ground without a far
  // point, which means the view reaches the horizon. The far point is rounded down so as not to
  // claim ground that is not seen.
  add("Farthest ground seen", !g.ground            ? "no ground in view"
                              : g.ground->farthest ? length(*g.ground->farthest, run, report::Rounding::Down)
                                                   : "the horizon");
  add("In view", std::string(g.targetInView ? "the target" : "not the target") +
                     (g.personInView ? ", the whole person" : ", not the whole person"));
  if (!r.warnings.empty()) add("Warning", r.warnings);
  return figures;
}

}  // namespace

// The title carries the verdict, so the picture can be understood on its own. A name such as
// "gate" gives "gate: pass, ..." followed by the level reached and the level asked.
std::string planSideView(const PlanOutcome& r, const RunOptions& run, const std::string& name,
                         const std::string& idPrefix) {
  // The levels by name: their figures are in the legend and the figures.
  const std::string reached(r.reached != nullptr ? r.reached->name : "no level");
  const std::string asked = r.asked.level != nullptr ? std::string(r.asked.level->name) : askedText(r, run);
  std::string title =
      name + ": " + std::string(verdictWord(r)) + ", " + reached + " where " + asked + " is asked";
  return report::sideViewSvg({r.geometry, std::move(title), std::string(run.unitSymbol()), idPrefix});
}

std::string planTopView(const PlanOutcome& r, const RunOptions& run, const std::string& name,
                        const std::string& idPrefix) {
  // The values follow the order of the picture's fields; the empty braces are the bands, which the
  // loop below fills.
  report::GroundViewPicture top{r.geometry,
                                name + ": top view, " +
                                    (r.reached != nullptr ? std::string(r.reached->name) : "no level") +
                                    " at the target",
                                std::string(run.unitSymbol()),
                                {},
                                idPrefix};
  // Where the density falls to each level, along the axis.
  for (const optics::DetailLevel& level : run.standard->levels) {
    // Uses the solved view, so for a varifocal lens the bands belong to the setting in the
    // figures. Each level counts with its plain density, without the design margin.
    top.bands.push_back({std::string(level.name), level.pixelsPerMetre,
                         optics::farthestDistance(r.view, level.pixelsPerMetre, run.units)});
  }
  return report::groundViewSvg(top);
}

// Takes the inputs by value and moves them into the result, so a caller that is done with its list
// can move it in.
report::ReportCamera planReportCamera(const PlanOutcome& r, const RunOptions& run, const std::string& name,
                                      std::vector<report::ReportItem> inputs, const std::string& idPrefix) {
  report::ReportCamera camera;
  camera.id = name;
  camera.verdict = r.passes() ? report::Verdict::Pass : report::Verdict::Fail;
  camera.reason = reasonText(r, run);
  camera.levelReached = reachedText(r, run);
  camera.levelAsked = askedText(r, run);
  // Rounded down, so 249.97 px/m shows as 249.9 and does not look like 250 reached.
  camera.density = report::figureText(r.ppm, 1, report::Rounding::Down) + " px/m";
  // A negative number brings its own sign; the plus is added by hand so that a surplus reads as
  // one, 0 included.
  camera.margin = (r.density.marginPercent >= 0 ? "+" : "") +
                  report::figureText(r.density.marginPercent, 1, report::Rounding::Down) + " %";
  camera.slantDistance = length(r.geometry.slantDistance, run);
  // The blind zone ends where the nearest visible ground starts. It is rounded up, the opposite of
  // the farthest ground, so it is not shown smaller than it is.
  camera.blindZone =
      r.geometry.ground ? length(r.geometry.ground->nearest, run, report::Rounding::Up) : "no ground in view";
  // The short forms hold the bare level name. Without a level they fall back on the longer text
  // set above, which is why they come after it.
  camera.levelAskedName = r.asked.level != nullptr ? std::string(r.asked.level->name) : camera.levelAsked;
  camera.levelReachedName = r.reached != nullptr ? std::string(r.reached->name) : camera.levelReached;
  camera.lens = lensText(r);
  camera.tilt = tiltText(r.geometry.tiltDeg);
  camera.fix = r.fix;
  camera.inputs = std::move(inputs);
  camera.figures = figuresOf(r, run);
  // Each view adds its own ending to the prefix, so ids of the two drawings do not clash when both
  // stand in one page.
  camera.topViewSvg = planTopView(r, run, name, idPrefix + "top-");
  camera.sideViewSvg = planSideView(r, run, name, idPrefix + "side-");
  return camera;
}

}  // namespace plan
