/*
 * Judges one mounted camera against the pixel density asked for at its target. The solver reads
 * the camera, the level and the mounting, then works out geometry and densities for the lens's
 * shortest setting. If that falls short, a varifocal lens is read again at a longer setting and
 * the figures are redone; a lens still too short gets one proposed from a series. The verdict
 * comes last, from the final figures. The readers' buffers are members, kept between cases.
 */
#include "cli/commands/plan_case.hpp"

#include <algorithm>
#include <cmath>

#include "cli/case/case_failure.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/detail_text.hpp"
#include "optics/camera.hpp"
#include "optics/units.hpp"

namespace cli {

namespace {

[[noreturn]] void fail(Option option, const std::string& reason) {
  throw CaseFailure(optionName(option), reason);
}

// Within the 32-bit range, as every length the other commands read.
double readNotNegative(const CaseValues& values, Option option) {
  // The first read is for its check alone and its result is dropped; the second gives the value in
  // double.
  readNumber(values[slot(option)], option);
  const double value = readDoubleNumber(values[slot(option)], option);
  // Written as a negated comparison so that a NaN, for which every comparison is false, is turned
  // down too.
  if (!(value >= 0)) fail(option, "must not be negative: " + shownValue(values[slot(option)]));
  return value;
}

// The default stands in for a missing option only: a value that was given is still checked, and a
// given 0 is kept.
double readLengthOr(const CaseValues& values, Option option, double otherwise) {
  return isGiven(values, option) ? readNotNegative(values, option) : otherwise;
}

// Degrees from lowest to highest.
std::optional<double> readAngleIfGiven(const CaseValues& values, Option option, int lowest, int highest) {
  // An option left out stays empty instead of becoming 0, which is itself a valid angle. Both
  // bounds are allowed.
  if (!isGiven(values, option)) return std::nullopt;
  const double value = readDoubleNumber(values[slot(option)], option);
  if (!(value >= lowest && value <= highest))
    fail(option, "must be from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                     " degrees: " + shownValue(values[slot(option)]));
  return value;
}

}  // namespace

std::string_view verdictWord(const PlanResult& r) {
  return r.shortfall == PlanShortfall::None ? "pass" : "fail";
}

std::string_view shortfallText(PlanShortfall shortfall) {
  switch (shortfall) {
    // Leaves the switch for the empty text below, as a passing camera has no reason to give.
    case PlanShortfall::None: break;
    case PlanShortfall::Density: return "too little detail at the target";
    case PlanShortfall::TargetOutOfView: return "the target is outside the vertical view";
    case PlanShortfall::TooSteep: return "the target is seen more steeply than the largest angle";
  }
  return {};
}

void PlanSolver::solve(const CaseValues& values, const RunOptions& run, PlanResult& r) {
  const bool imperial = run.units == optics::UnitsMode::Imperial;
  // Fields such as proposedMm and widestHfovDeg are written on some paths only, so without this
  // reset a reused result would keep those of an earlier case.
  r = PlanResult{};

  // The camera as every command reads it; a varifocal lens at its wide end first.
  if (isGiven(values, Option::Hfov) && isGiven(values, Option::Lens) &&
      rangeDash(values[slot(Option::Lens)]) != std::string_view::npos)
    fail(Option::Hfov,
         "the lens model takes a fixed lens: a varifocal setting's angle is not on the datasheet");
  checkCameraOptions(values, true);
  if (isGiven(values, Option::Lens)) {
    const std::string_view lensText = trimmed(values[slot(Option::Lens)]);
    // The search starts at the second character so that a leading minus sign is not taken for a
    // range: 2.8-12 is varifocal, -8 is not.
    r.varifocal = lensText.find('-', 1) != std::string_view::npos;
    if (r.varifocal) {
      const LensRange range = readVarifocal(lensText, Option::Lens);
      r.shortestMm = exactly(range.shortestMm);
      r.longestMm = exactly(range.longestMm);
    } else {
      r.shortestMm = r.longestMm = readExactLensMm(lensText, Option::Lens);
    }
  }
  cameras_.read(values, r.shortestMm, r);

  if (isGiven(values, Option::Level)) {
    r.level = &readLevel(values[slot(Option::Level)], *run.standard);
    r.ppmAsked = r.level->pixelsPerMetre;
  } else {
    r.ppmAsked = readExactPositive(values[slot(Option::Ppm)], Option::Ppm);
  }
  std::span<const float> series;
  if (isGiven(values, Option::Lenses)) {
    // proposedMm may later point into this series, so a list that was typed in is read with a
    // member buffer, not a local one.
    series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses_);
  } else if (r.format.choice.sensor.classic != nullptr && !r.format.text.empty()) {
    // With no list and no named classic format the series stays empty, and no lens is proposed.
    series = r.format.choice.sensor.classic->standardLensesMm;
  }

  optics::MountedCamera camera{};
  camera.mountingHeight = readExactPositive(values[slot(Option::Height)], Option::Height);
  camera.groundDistance = readNotNegative(values, Option::Distance);
  camera.targetHeight = readLengthOr(values, Option::TargetHeight,
                                     exactly(imperial ? defaultTargetHeightFt : defaultTargetHeightM));
  camera.personHeight = readLengthOr(values, Option::PersonHeight,
                                     exactly(imperial ? defaultPersonHeightFt : defaultPersonHeightM));
  camera.tiltDeg = readAngleIfGiven(values, Option::Tilt, -90, 90);
  camera.maxAngleDeg = readAngleIfGiven(values, Option::MaxAngle, 0, 90);
  camera.horizontalPixels = r.resolution.horizontalPixels;

  // The figures with the lens (or setting) the camera's view now has.
  const auto work = [&] {
    // Runs once for the first setting and again whenever cameras_.read has changed r.view, so it
    // has to rewrite every figure that depends on the view.
    r.focalMm = r.view.lensMm;
    camera.horizontalAngleDeg = r.view.horizontalDeg;
    camera.verticalAngleDeg = r.view.verticalDeg;
    // Every input is checked as it is read: what is left is a target at the lens.
    r.geometry = computed(Option::Distance, [&] { return optics::mountingGeometry(camera); });
    r.fieldWidth = r.view.widthAt(r.geometry.axialDistance);
    // A target level with the lens plane or behind it has no density to work out; the figures
    // below are then 0.
    const double z = r.geometry.axialDistance;
    // Across the target, which a fixed tilt puts above or below the centre.
    r.ppm =
        z > 0 ? optics::densityOffAxis(r.view, z, r.geometry.angleToTargetDeg - r.geometry.tiltDeg, run.units)
              : 0;
    r.centrePpm = z > 0 && r.knowsEdge() ? optics::densityAt(r.view, z, run.units) : 0;
    r.edgePpm = z > 0 && r.knowsEdge() ? optics::edgeDensityAt(r.view, z, run.units) : 0;
    // Pixels per metre times the metres in a foot: 100 per metre is 30.48 per foot.
    r.ppf = r.ppm * optics::metresPerUnit(optics::UnitsMode::Imperial);
    r.densityOk = optics::reachesFigure(r.ppm, r.ppmAsked);
  };
  work();

  // The axial distance does not change with the focal length: the setting
  // that reaches the level follows from the needed focal length.
  const double z = r.geometry.axialDistance;
  if (r.byAngle()) {
    if (!r.densityOk && z > 0)
      r.widestHfovDeg = optics::widestAngleDeg(r.view.horizontalPixels, r.ppmAsked, z, run.units);
  } else if (z > 0) {
    r.neededMm = optics::focalLengthNeededMm(r.view, r.ppmAsked, z, run.units);
    // The tiny relative allowance keeps rounding from failing a need equal to the longest setting.
    // The min below then clamps to that setting.
    r.varifocalReaches = r.varifocal && (r.densityOk || r.neededMm <= r.longestMm * (1 + 1e-9));
    if (r.varifocal && !r.densityOk) {
      // With a 2.8-12 lens, a need of 7.5 mm is planned at 7.5; a need of 15 mm is planned at 12
      // and the camera still fails.
      cameras_.read(values, r.varifocalReaches ? std::min(r.neededMm, r.longestMm) : r.longestMm, r);
      work();
    }
    // Asked again because the new varifocal setting may have reached the density.
    if (!r.densityOk) {
      // Taken by reference because the address is kept in proposedMm. The first lens that reaches
      // the density wins, which is the shortest if the series runs upwards.
      for (const float& lensMm : series) {
        optics::CameraView with = r.view;
        with.lensMm = exactly(lensMm);
        if (optics::reachesFigure(optics::densityAt(with, z, run.units), r.ppmAsked)) {
          r.proposedMm = &lensMm;
          break;
        }
      }
    }
  }

  r.reached = optics::highestLevelReached(run.standard->levels, r.ppm);
  // The share above what was asked: 300 against 250 gives about 20, and no density at all gives
  // -100.
  r.marginPercent = (r.ppm / r.ppmAsked - 1) * 100;
  // The order of the tests decides which reason is shown: a camera short of density and also out
  // of view reports the density.
  r.shortfall = !r.densityOk                 ? PlanShortfall::Density
                : !r.geometry.targetInView   ? PlanShortfall::TargetOutOfView
                : !r.geometry.withinMaxAngle ? PlanShortfall::TooSteep
                                             : PlanShortfall::None;
}

}  // namespace cli
