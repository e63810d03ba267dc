/*
 * Turns one row of camera values into checked numbers, solves them into figures and a verdict, and
 * words what would mend a failing camera. PlanReader::read fills a PlanCamera and reports bad
 * input as a CaseFailure named after its option. solvePlan then works on those numbers alone:
 * solveAt computes the figures for one view, and runs a second time when a varifocal lens has to
 * leave its wide end. The text functions at the end take a finished PlanResult, so they rely on
 * fields such as neededMm, tiltToSee and steepFix having been set by solvePlan first.
 */
#include "plan/plan_case.hpp"

#include "cases/case_failure.hpp"
#include "cases/detail_text.hpp"
#include "cases/format_reading.hpp"
#include "optics/camera.hpp"
#include "optics/failure.hpp"
#include "optics/image_format.hpp"
#include "optics/safe_figures.hpp"
#include "optics/sensor_format.hpp"
#include "optics/units.hpp"
#include "report/markup_text.hpp"

namespace plan {

using namespace cases;

namespace {

// The largest design margin taken, in percent: more is a slip.
constexpr double largestMarginPercent = 1000;

// Names the option in the error, so the user sees which value of the row to change.
[[noreturn]] void fail(Option option, const std::string& reason) {
  throw CaseFailure(optionName(option), reason);
}

// Within the 32-bit range, as every length the other commands read.
double readNotNegative(const CaseValues& values, Option option) {
  readNumber(values[slot(option)], option);
  const double value = readDoubleNumber(values[slot(option)], option);
  // Written as a negated comparison so that NaN, for which every ordering comparison is false, is
  // refused together with negative numbers. The range checks below use the same form.
  if (!(value >= 0)) fail(option, "must not be negative: " + shownValue(values[slot(option)]));
  return value;
}

// The fallback is returned unchecked, so it must already be valid and in the run's unit.
double readLengthOr(const CaseValues& values, Option option, double otherwise) {
  return isGiven(values, option) ? readNotNegative(values, option) : otherwise;
}

// An absent tilt stays nullopt all the way into MountedCamera, which keeps it distinct from a
// given tilt of 0 degrees.
std::optional<double> readTiltIfGiven(const CaseValues& values) {
  if (!isGiven(values, Option::Tilt)) return std::nullopt;
  const double value = readDoubleNumber(values[slot(Option::Tilt)], Option::Tilt);
  if (!(value >= -90 && value <= 90))
    fail(Option::Tilt, "must be from -90 to 90 degrees: " + shownValue(values[slot(Option::Tilt)]));
  return value;
}

// Unlike the tilt, 0 is refused here, while 90 is still accepted.
std::optional<double> readMaxAngleIfGiven(const CaseValues& values) {
  if (!isGiven(values, Option::MaxAngle)) return std::nullopt;
  const double value = readDoubleNumber(values[slot(Option::MaxAngle)], Option::MaxAngle);
  if (!(value > 0 && value <= 90))
    fail(Option::MaxAngle,
         "must be above 0 and at most 90 degrees: " + shownValue(values[slot(Option::MaxAngle)]));
  return value;
}

// A missing margin reads as 0, which also makes planFixText leave out its remark about the margin.
double readMargin(const CaseValues& values) {
  if (!isGiven(values, Option::Margin)) return 0;
  const double value = readDoubleNumber(values[slot(Option::Margin)], Option::Margin);
  if (!(value >= 0 && value <= largestMarginPercent))
    fail(Option::Margin, "must be from 0 to 1000 percent: " + shownValue(values[slot(Option::Margin)]));
  return value;
}

// The figures of a camera with the view its lens (or setting) gives.
void solveAt(const optics::CameraView& view, optics::UnitsMode units, PlanResult& r) {
  // Every figure set here depends on the view, so a change of focal length must go through this
  // function again; updating single fields would leave the rest at the old lens. What is copied
  // from the camera, such as asked and mount, must be in r beforehand.
  r.view = view;
  r.focalMm = view.lensMm;
  // A copy receives the angles, so r.mount stays as it was read and can be used again for another
  // setting.
  optics::MountedCamera mount = r.mount;
  mount.horizontalAngleDeg = view.horizontalDeg;
  mount.verticalAngleDeg = view.verticalDeg;
  mount.maxAngleDeg = r.asked.maxViewAngleDeg;
  r.geometry = optics::mountingGeometry(mount);
  // At an axial distance of 0 or less the densities are set to 0 and not computed, which then
  // counts as nothing reached.
  const double z = r.geometry.axialDistance;
  r.fieldWidth = view.widthAt(z);
  // Across the target, which a fixed tilt puts above or below the centre.
  r.ppm =
      z > 0 ? optics::densityOffAxis(view, z, r.geometry.angleToTargetDeg - r.geometry.tiltDeg, units) : 0;
  // These two stay 0 when the view does not know its edges; solvePlan tests centrePpm > 0 to tell
  // the cases apart.
  r.centrePpm = z > 0 && r.knowsEdge() ? optics::densityAt(view, z, units) : 0;
  r.edgePpm = z > 0 && r.knowsEdge() ? optics::edgeDensityAt(view, z, units) : 0;
  // Pixels per metre times metres per foot: 100 px/m is 30.48 px/ft.
  r.ppf = r.ppm * optics::metresPerUnit(optics::UnitsMode::Imperial);
  r.density = optics::judgeDensity(r.ppm, r.asked);
}

std::string lengthText(double x, const RunOptions& run, report::Rounding rounding) {
  return report::figureText(x, 2, rounding) + " " + std::string(run.unitSymbol());
}

std::string degreesText(double x, report::Rounding rounding = report::Rounding::Nearest) {
  return report::figureText(x, 1, rounding) + " deg";
}

// Positive angles point down, so the sign becomes a word: -5 gives "5.0 deg up", and 0 counts as
// down.
std::string directionText(double downDeg) {
  return downDeg < 0 ? degreesText(-downDeg) + " up" : degreesText(downDeg) + " down";
}

// Meant for a camera whose density falls short. The needed focal length is rounded up and the
// widest angle down, so following the printed figure still reaches the level: 8.931 mm is printed
// as 8.94. An empty result means there was no figure to give, and planFixText skips it.
std::string densityFix(const PlanResult& r) {
  if (r.byAngle()) {
    if (r.widestHfovDeg <= 0) return {};
    return "needs " + degreesText(r.widestHfovDeg, report::Rounding::Down) + " across or narrower";
  }
  if (r.neededMm <= 0) return {};
  std::string fix = "needs " + report::figureText(r.neededMm, 2, report::Rounding::Up) + " mm";
  if (r.varifocal) fix += ", beyond its " + report::fixedNumber(r.longestMm, 2) + " mm tele end";
  // Without a proposal, a remark about the series is added only if there was one to choose from;
  // an empty series says nothing about standard lenses.
  if (r.proposedMm != nullptr) {
    fix += ": a " + report::fixedNumber(*r.proposedMm, 2) + " mm lens passes";
  } else if (!r.series.empty()) {
    fix += ", longer than every lens of the series";
  }
  return fix;
}

// Tells apart two failures: a tilt that would bring the subject in, and a person for whom no such
// tilt was found. For a face solvePlan sets tiltToSee whenever it is out of view, so the last
// return is a plain fallback.
std::string viewFix(const PlanResult& r) {
  const std::string what = r.asked.judged == optics::Judged::Face ? "the face" : "the whole person";
  std::string fix = what + " is out of view at " + directionText(r.geometry.tiltDeg) + " tilt";
  if (r.tiltToSee)
    return fix + ": a tilt of " + directionText(*r.tiltToSee) +
           (r.asked.judged == optics::Judged::Face ? " aims at it" : " frames it");
  if (r.asked.judged == optics::Judged::Person) return fix + ": the person does not fit in the view here";
  return fix;
}

// Needs r.steepFix and a largest angle to be set, as both are dereferenced unchecked. The distance
// is rounded up because standing farther away is what flattens the view. The mounting height is
// rounded down for a camera looking down and up for one looking up, again towards the passing
// side.
std::string steepFixText(const PlanResult& r, const RunOptions& run) {
  const optics::SteepFix& fix = *r.steepFix;
  std::string text = "seen " + directionText(r.geometry.angleToTargetDeg) + ", over " +
                     report::fixedNumber(*r.asked.maxViewAngleDeg, 1) + " deg: stand at " +
                     lengthText(fix.nearestDistance, run, report::Rounding::Up) + " or more";
  if (!fix.mountingHeight) return text;
  text += fix.looksDown
              ? ", or mount at " + lengthText(*fix.mountingHeight, run, report::Rounding::Down) + " or lower"
              : ", or mount at " + lengthText(*fix.mountingHeight, run, report::Rounding::Up) + " or higher";
  return text;
}

}  // namespace

// The pairing of a horizontal angle with a lens range is refused before the general option check,
// so it gets its own message. After that the order matters: the lens is read before the camera,
// which needs its shortest focal length, and the geometry is tried last, once view and mount are
// complete.
void PlanReader::read(const CaseValues& values, const RunOptions& run, PlanCamera& c) {
  const bool imperial = run.units == optics::UnitsMode::Imperial;
  // The caller may pass the same object for each row, so everything from the previous one is
  // cleared; fields not set below rely on these defaults.
  c = PlanCamera{};

  // The camera as every command reads it; a varifocal lens at its wide end.
  if (isGiven(values, Option::Hfov) && isGiven(values, Option::Lens) &&
      rangeDash(values[slot(Option::Lens)]) != std::string_view::npos)
    fail(Option::Hfov,
         "the lens model takes a fixed lens: a varifocal setting's angle is not on the datasheet");
  checkCameraOptions(values, true);
  if (isGiven(values, Option::Lens)) {
    const std::string_view lensText = values[slot(Option::Lens)];
    c.varifocal = lensRangeParts(lensText).has_value();
    if (c.varifocal) {
      const LensRange range = readVarifocal(lensText, Option::Lens);
      c.shortestMm = exactly(range.shortestMm);
      c.longestMm = exactly(range.longestMm);
    } else {
      // A fixed lens has equal ends. With a camera given by angle alone both stay 0.
      c.shortestMm = c.longestMm = readExactLensMm(lensText, Option::Lens);
    }
  }
  cameras_.read(values, c.shortestMm, c);
  // A vertical angle of 0 or less stands for one not given. So 90 degrees across without a
  // vertical angle sets the flag, while exactly 60 does not.
  c.verticalWorkedOut = c.byAngle() && c.verticalDeg <= 0 && c.horizontalDeg > widestAngleWithoutVfovDeg;

  // Without a level the density comes from the ppm option, and a null level is how later code
  // knows that there is no name to show.
  const optics::DetailLevel* level =
      isGiven(values, Option::Level) ? &readLevel(values[slot(Option::Level)], *run.standard) : nullptr;
  const double figure =
      level != nullptr ? level->pixelsPerMetre : readExactPositive(values[slot(Option::Ppm)], Option::Ppm);
  c.maxAngleGiven = readMaxAngleIfGiven(values);
  c.asked = optics::detailAsked(level, figure, c.maxAngleGiven, readMargin(values));

  // An explicit list wins over the standard lenses of the sensor format. With neither, the series
  // stays empty and no lens is proposed.
  if (isGiven(values, Option::Lenses)) {
    c.series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses_);
  } else if (c.format.choice.sensor.classic != nullptr && !c.format.text.empty()) {
    c.series = c.format.choice.sensor.classic->standardLensesMm;
  }

  optics::MountedCamera& mount = c.mount;
  mount.mountingHeight = readExactPositive(values[slot(Option::Height)], Option::Height);
  mount.groundDistance = readNotNegative(values, Option::Distance);
  mount.targetHeight = readLengthOr(values, Option::TargetHeight,
                                    exactly(imperial ? defaultTargetHeightFt : defaultTargetHeightM));
  mount.personHeight = readLengthOr(values, Option::PersonHeight,
                                    exactly(imperial ? defaultPersonHeightFt : defaultPersonHeightM));
  mount.tiltDeg = readTiltIfGiven(values);
  mount.horizontalPixels = c.resolution.horizontalPixels;
  // What is left to check is the geometry as a whole: a target at the lens.
  computed(Option::Distance, [&] {
    // The angles go into a copy and the resulting geometry is dropped: this run is there to raise
    // its errors while the option can still be named. solveAt fills the angles again for the lens
    // it settles on.
    optics::MountedCamera trial = mount;
    trial.horizontalAngleDeg = c.view.horizontalDeg;
    trial.verticalAngleDeg = c.view.verticalDeg;
    return optics::mountingGeometry(trial);
  });
}

PlanResult solvePlan(const PlanCamera& camera, const optics::DetailStandard& standard,
                     optics::UnitsMode units) {
  PlanResult r;
  // Copies just the camera part of the result; the solved fields keep their defaults.
  static_cast<PlanCamera&>(r) = camera;
  // For a varifocal lens this is the wide end, whose figures stand if they already reach the
  // level.
  solveAt(camera.view, units, r);

  // The axial distance does not change with the focal length: the setting
  // that reaches the level follows from the focal length needed.
  const double z = r.geometry.axialDistance;
  const double required = r.asked.required();
  if (r.byAngle()) {
    // Set only on a shortfall, so a value above 0 also tells the reader functions that the angle
    // is too wide.
    if (!r.density.reaches && z > 0)
      r.widestHfovDeg = optics::widestAngleDeg(r.view.horizontalPixels, required, z, units);
  } else if (z > 0) {
    // The lens model sees a target off the axis with less density than the
    // axis: what mends it is worked where the target stands, as its lens
    // projects (1 without the model).
    const double onAxis = r.centrePpm > 0 ? required * r.centrePpm / r.ppm : required;
    // Worked out from the wide-end view, so it has to come before the second solveAt replaces
    // r.view. It is filled even when the density already reaches.
    r.neededMm = optics::focalLengthNeededMm(r.view, onAxis, z, units);
    if (r.varifocal) {
      r.varifocalReaches = r.density.reaches;
      if (!r.density.reaches) {
        const optics::VarifocalSetting setting =
            optics::varifocalSetting(r.shortestMm, r.longestMm, r.neededMm);
        r.varifocalReaches = setting.reaches;
        optics::CameraDescription at = r.description;
        at.lensMm = setting.settingMm;
        // Replaces all figures, including the tilt and what is in view, so the verdict below is
        // about this setting and not the wide end.
        solveAt(optics::cameraView(at), units, r);
      }
    }
    // Tests the density again, since the new setting may have mended it.
    if (!r.density.reaches) r.proposedMm = optics::shortestLensReaching(r.series, r.view, onAxis, z, units);
  }

  // Only the density goes in, not the margin, so a camera can reach the level asked by name and
  // still fail.
  r.reached = optics::highestLevelReached(standard.levels, r.ppm);
  const optics::MountingGeometry& g = r.geometry;
  const bool face = r.asked.judged == optics::Judged::Face;
  r.inView = face ? g.targetInView : g.personInView;
  // The order decides which single reason is given: a camera with too little detail that is also
  // too steep reports the density. The fixes below are worked out independently, so planFixText
  // can still list both.
  r.shortfall = !r.density.reaches  ? PlanShortfall::Density
                : !r.inView         ? (face ? PlanShortfall::TargetOutOfView : PlanShortfall::PersonOutOfView)
                : !g.withinMaxAngle ? PlanShortfall::TooSteep
                                    : PlanShortfall::None;
  if (!g.withinMaxAngle) r.steepFix = optics::steepFix(g.camera, *r.asked.maxViewAngleDeg);
  // For a face, aiming straight at it is the answer; framing a whole person may have no solution,
  // and then tiltToSee stays empty.
  if (!r.inView) r.tiltToSee = face ? std::optional(g.angleToTargetDeg) : optics::tiltFramingPerson(g.camera);
  return r;
}

std::string_view verdictWord(const PlanResult& r) { return r.passes() ? "pass" : "fail"; }

std::string_view judgedWord(const PlanResult& r) {
  return r.asked.judged == optics::Judged::Face ? "face" : "person";
}

// The switch has no default, so a compiler can warn when an enumerator is added without a text.
// None gives an empty text.
std::string_view shortfallText(PlanShortfall shortfall) {
  switch (shortfall) {
    case PlanShortfall::None: break;
    case PlanShortfall::Density: return "too little detail at the target";
    case PlanShortfall::TargetOutOfView: return "the target is outside the vertical view";
    case PlanShortfall::PersonOutOfView: return "the whole person is not inside the vertical view";
    case PlanShortfall::TooSteep: return "the target is seen more steeply than the largest angle";
  }
  return {};
}

// Goes through the problems one by one and not by r.shortfall, so a camera failing in several ways
// gets all its fixes, joined by semicolons.
std::string planFixText(const PlanResult& r, const RunOptions& run) {
  std::string text;
  const auto add = [&](const std::string& piece) {
    if (piece.empty()) return;
    if (!text.empty()) text += "; ";
    text += piece;
  };
  if (!r.density.reaches) {
    // The level itself reached: only the margin says why it fails.
    if (r.asked.marginPercent > 0 && optics::reachesFigure(r.ppm, r.asked.pixelsPerMetre))
      add("short of the " + report::fixedNumber(r.asked.marginPercent, 1) + " % design margin");
    add(densityFix(r));
  }
  if (!r.inView) add(viewFix(r));
  if (r.steepFix) add(steepFixText(r, run));
  return text;
}

std::string planWarningText(const PlanResult& r) {
  if (!r.verticalWorkedOut) return {};
  return "the vertical angle " + degreesText(r.view.verticalDeg) +
         " is worked out for a lens without distortion; a lens this wide sees less: give --vfov";
}

}  // namespace plan
