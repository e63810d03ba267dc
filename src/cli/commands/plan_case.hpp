#pragma once

#include <span>
#include <string_view>

#include "cli/case/option.hpp"
#include "cli/case/run_options.hpp"
#include "cli/case/value_reading.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/common_fields.hpp"
#include "optics/detail_levels.hpp"
#include "optics/mounting.hpp"

namespace cli {

// Why a camera fails, the first reason that holds; none when it passes.
enum class PlanShortfall { None, Density, TargetOutOfView, TooSteep };

// One camera of a site plan: how it was given, where it hangs, what was
// asked and what it gives at the target. Lengths in the run's unit.
struct PlanResult {
  FormatEcho format;  // text empty when the camera is given by angle or pitch
  bool hasSensor;     // by format or pixel pitch, with a lens
  float pixelPitchUm;
  float sensorWidthMm;
  float sensorHeightMm;
  std::string_view resolutionText;
  Resolution resolution;
  bool byAngle;
  bool varifocal;
  LensRange lens;  // one lens: both ends the same
  float givenHfovDeg;
  float givenVfovDeg;                // 0 when worked out from the resolution's aspect
  const optics::DetailLevel* level;  // nullptr for a density given as a number
  float ppmAsked;
  const float* lensSeries;  // the series proposed from, and its size
  std::size_t lensSeriesSize;

  double focalMm;  // the lens, or the varifocal setting the figures are at
  optics::MountingGeometry geometry;
  double ppm;  // at the target, per metre whatever the units
  double ppf;  // per foot
  const optics::DetailLevel* reached;
  bool densityOk;
  PlanShortfall shortfall;
  double marginPercent;
  // A lens too short: the focal length that reaches the level, and the
  // shortest lens of the series that does (nullptr: none, or no series).
  double neededMm;
  const float* proposedMm;
  double widestHfovDeg;   // given by angle: the widest that reaches the level
  bool varifocalReaches;  // with a varifocal lens: some setting reaches it
  double distanceToUnit;  // metres or feet per run unit, for the density
};

// Reads and works out one camera; raises CaseFailure. Keeps the caches of
// its readers from case to case.
class PlanSolver {
 public:
  void solve(const CaseValues& values, const RunOptions& run, PlanResult& r);

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
  LensSeriesBuffer lenses_{};
};

// The options plan reads; every other column passes through.
std::span<const OptionUse> planOptionUses();

// "pass" or "fail".
std::string_view verdictWord(const PlanResult& r);
std::string_view shortfallText(PlanShortfall shortfall);

// The default heights of what must be seen and of a whole person.
inline constexpr float defaultTargetHeightM = 1.6f;
inline constexpr float defaultTargetHeightFt = 5.25f;
inline constexpr float defaultPersonHeightM = 1.8f;
inline constexpr float defaultPersonHeightFt = 5.9f;

}  // namespace cli
