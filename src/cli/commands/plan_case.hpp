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

// One camera of a site plan: how it was given (the camera as every command
// reads it), where it hangs, what was asked and what it gives at the
// target. Lengths in the run's unit, figures in double.
struct PlanResult : CameraEcho {
  bool varifocal;
  double shortestMm;                 // the lens; a varifocal lens's wide end; 0 by angle
  double longestMm;                  // a varifocal lens's tele end, else as shortestMm
  const optics::DetailLevel* level;  // nullptr for a density given as a number
  double ppmAsked;

  double focalMm;  // the lens, or the varifocal setting the figures are at; 0 by angle
  optics::MountingGeometry geometry;
  double fieldWidth;  // at the target, across
  double ppm;         // at the target, per metre whatever the units, where it stands in the picture
  // On the axis and at the picture's left and right edges, at the target's
  // distance along the axis; known with a lens (0 by angle alone). They
  // differ with the lens model's barrel distortion.
  double centrePpm;
  double edgePpm;
  double ppf;  // per foot
  const optics::DetailLevel* reached;
  bool densityOk;
  PlanShortfall shortfall;
  double marginPercent;
  // Given by lens: the focal length that reaches the level, and when the
  // lens is too short the shortest of the series that does (nullptr: none,
  // or no series).
  double neededMm;
  const float* proposedMm;
  double widestHfovDeg;   // given by angle and too wide: the widest that reaches the level
  bool varifocalReaches;  // with a varifocal lens: some setting reaches it
};

// Reads and works out one camera; raises CaseFailure. Keeps the caches of
// its readers from case to case.
class PlanSolver {
 public:
  void solve(const CaseValues& values, const RunOptions& run, PlanResult& r);

 private:
  CameraReader cameras_;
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
