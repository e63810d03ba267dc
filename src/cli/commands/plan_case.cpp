#include "cli/commands/plan_case.hpp"

#include <cmath>
#include <numbers>

#include "cli/case/case_failure.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/detail_text.hpp"
#include "optics/units.hpp"

namespace cli {

namespace {

// Decimal inputs such as 6.4 land a hair off a level's figure.
constexpr double levelTolerance = 1e-9;

double radians(double degrees) { return degrees * (std::numbers::pi / 180); }
double degrees(double radians) { return radians * (180 / std::numbers::pi); }

// 2 atan(size / 2f).
double angleDeg(double sizeMm, double lensMm) { return 2 * degrees(std::atan(sizeMm / (2 * lensMm))); }

[[noreturn]] void fail(Option option, const std::string& reason) {
  throw CaseFailure(optionName(option), reason);
}

float readNotNegative(const CaseValues& values, Option option) {
  const float value = readNumber(values[slot(option)], option);
  if (!(value >= 0)) fail(option, "must not be negative: " + shownValue(values[slot(option)]));
  return value;
}

float readLengthOr(const CaseValues& values, Option option, float otherwise) {
  return isGiven(values, option) ? readNotNegative(values, option) : otherwise;
}

// Degrees within [lowest, highest]; an angle of view above 0 and below 180.
float readAngle(const CaseValues& values, Option option, float lowest, float highest) {
  const float value = readNumber(values[slot(option)], option);
  if (!(value >= lowest && value <= highest))
    fail(option, "must be from " + std::to_string(static_cast<int>(lowest)) + " to " +
                     std::to_string(static_cast<int>(highest)) +
                     " degrees: " + shownValue(values[slot(option)]));
  return value;
}

float readAngleOfView(const CaseValues& values, Option option) {
  const float value = readNumber(values[slot(option)], option);
  if (!(value > 0 && value < 180))
    fail(option,
         "an angle of view must be above 0 and below 180 degrees: " + shownValue(values[slot(option)]));
  return value;
}

std::optional<double> readAngleIfGiven(const CaseValues& values, Option option, float lowest, float highest) {
  if (!isGiven(values, option)) return std::nullopt;
  return readAngle(values, option, lowest, highest);
}

// The figures of a camera with a given focal length (0: by angle).
void work(PlanResult& r, optics::MountedCamera camera, double focalMm) {
  r.focalMm = focalMm;
  if (focalMm > 0) {
    camera.horizontalAngleDeg = angleDeg(r.sensorWidthMm, focalMm);
    camera.verticalAngleDeg = angleDeg(r.sensorHeightMm, focalMm);
  }
  // Every input is checked as it is read: what is left is a target at the lens.
  r.geometry = computed(Option::Distance, [&] { return optics::mountingGeometry(camera); });
  r.ppm = r.geometry.pixelsPerUnit / r.distanceToUnit;
  r.ppf = r.ppm * (optics::millimetresPerFoot / optics::millimetresPerMetre);
  r.densityOk = r.ppm >= r.ppmAsked * (1 - levelTolerance);
}

}  // namespace

std::string_view verdictWord(const PlanResult& r) {
  return r.shortfall == PlanShortfall::None ? "pass" : "fail";
}

std::string_view shortfallText(PlanShortfall shortfall) {
  switch (shortfall) {
    case PlanShortfall::None: break;
    case PlanShortfall::Density: return "too little detail at the target";
    case PlanShortfall::TargetOutOfView: return "the target is outside the vertical view";
    case PlanShortfall::TooSteep: return "the target is seen more steeply than the largest angle";
  }
  return {};
}

void PlanSolver::solve(const CaseValues& values, const RunOptions& run, PlanResult& r) {
  const bool imperial = run.units == optics::UnitsMode::Imperial;
  r = PlanResult{};
  r.distanceToUnit = imperial ? optics::millimetresPerFoot / optics::millimetresPerMetre : 1.0;
  r.resolutionText = trimmed(values[slot(Option::Resolution)]);
  r.resolution = resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);

  // The camera: a sensor (format or pixel pitch) and a lens, or its angles.
  r.byAngle = isGiven(values, Option::Hfov);
  if (r.byAngle) {
    for (const Option sensorOption : {Option::Format, Option::PixelPitch, Option::Aspect}) {
      if (isGiven(values, sensorOption))
        fail(sensorOption,
             "a camera given by its angle of view has no " + std::string(optionName(sensorOption)));
    }
    r.givenHfovDeg = readAngleOfView(values, Option::Hfov);
    r.givenVfovDeg = isGiven(values, Option::Vfov) ? readAngleOfView(values, Option::Vfov) : 0;
  } else {
    if (isGiven(values, Option::Vfov)) fail(Option::Vfov, "give vfov with hfov, not with a lens");
    const bool byPitch = isGiven(values, Option::PixelPitch);
    if (byPitch == isGiven(values, Option::Format))
      fail(Option::Format, byPitch ? "give format or pixel-pitch, not both"
                                   : "missing value: give format or pixel-pitch with a lens");
    if (byPitch) {
      r.pixelPitchUm = readPositive(values[slot(Option::PixelPitch)], Option::PixelPitch);
      r.sensorWidthMm = r.resolution.horizontalPixels * r.pixelPitchUm / 1000;
      r.sensorHeightMm = r.resolution.verticalPixels * r.pixelPitchUm / 1000;
    } else {
      r.format = readFormatEcho(formats_, values);
      r.sensorWidthMm = r.format.choice.sensor.widthMm;
      r.sensorHeightMm = r.format.choice.sensor.heightMm;
    }
    r.hasSensor = true;
    const std::string_view lensText = trimmed(values[slot(Option::Lens)]);
    r.varifocal = lensText.find('-', 1) != std::string_view::npos;
    if (r.varifocal) {
      r.lens = readVarifocal(lensText, Option::Lens);
    } else {
      const float lensMm = readLensMm(lensText, Option::Lens);
      r.lens = {lensMm, lensMm};
    }
  }

  if (isGiven(values, Option::Level)) {
    r.level = &readLevel(values[slot(Option::Level)], *run.standard);
    r.ppmAsked = r.level->pixelsPerMetre;
  } else {
    r.ppmAsked = readPositive(values[slot(Option::Ppm)], Option::Ppm);
  }
  std::span<const float> series;
  if (isGiven(values, Option::Lenses)) {
    series = readLensSeries(values[slot(Option::Lenses)], Option::Lenses, lenses_);
  } else if (r.hasSensor && r.format.choice.sensor.classic != nullptr) {
    series = r.format.choice.sensor.classic->standardLensesMm;
  }
  r.lensSeries = series.data();
  r.lensSeriesSize = series.size();

  optics::MountedCamera camera{};
  camera.mountingHeight = readPositive(values[slot(Option::Height)], Option::Height);
  camera.groundDistance = readNotNegative(values, Option::Distance);
  camera.targetHeight =
      readLengthOr(values, Option::TargetHeight, imperial ? defaultTargetHeightFt : defaultTargetHeightM);
  camera.personHeight =
      readLengthOr(values, Option::PersonHeight, imperial ? defaultPersonHeightFt : defaultPersonHeightM);
  camera.tiltDeg = readAngleIfGiven(values, Option::Tilt, -90, 90);
  camera.maxAngleDeg = readAngleIfGiven(values, Option::MaxAngle, 0, 90);
  camera.horizontalPixels = r.resolution.horizontalPixels;
  if (r.byAngle) {
    camera.horizontalAngleDeg = r.givenHfovDeg;
    // Square pixels: the height of the image over its width.
    camera.verticalAngleDeg =
        r.givenVfovDeg > 0
            ? r.givenVfovDeg
            : 2 * degrees(std::atan(std::tan(radians(r.givenHfovDeg) / 2) * r.resolution.verticalPixels /
                                    r.resolution.horizontalPixels));
  }

  // The density grows with the focal length, the axial distance does not
  // change with it: the setting that reaches the level follows directly.
  work(r, camera, r.byAngle ? 0 : r.lens.shortestMm);
  if (r.byAngle) {
    if (!r.densityOk && r.geometry.axialDistance > 0) {
      const double widthNeeded = r.resolution.horizontalPixels / (r.ppmAsked * r.distanceToUnit);
      r.widestHfovDeg = 2 * degrees(std::atan(widthNeeded / (2 * r.geometry.axialDistance)));
    }
  } else if (r.ppm > 0) {
    r.neededMm = r.lens.shortestMm * r.ppmAsked / r.ppm;
    if (r.varifocal && !r.densityOk) {
      r.varifocalReaches = r.neededMm <= r.lens.longestMm * (1 + levelTolerance);
      work(r, camera, r.varifocalReaches ? std::min<double>(r.neededMm, r.lens.longestMm) : r.lens.longestMm);
    } else {
      r.varifocalReaches = r.varifocal;
    }
    if (!r.densityOk) {
      for (const float& lensMm : series) {
        if (lensMm >= r.neededMm * (1 - levelTolerance)) {
          r.proposedMm = &lensMm;
          break;
        }
      }
    }
  }

  r.reached = optics::highestLevelReached(*run.standard, static_cast<float>(r.ppm * (1 + levelTolerance)));
  r.marginPercent = (r.ppm / r.ppmAsked - 1) * 100;
  r.shortfall = !r.densityOk                 ? PlanShortfall::Density
                : !r.geometry.targetInView   ? PlanShortfall::TargetOutOfView
                : !r.geometry.withinMaxAngle ? PlanShortfall::TooSteep
                                             : PlanShortfall::None;
}

}  // namespace cli
