#pragma once

#include <optional>
#include <span>

#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/units.hpp"

namespace optics {

// What a camera is asked to show at its target: a level of the run's set or
// a density given as a number, what must be in view and how steeply it may
// be seen, and the design margin every verdict and proposal includes.
struct DetailAsked {
  const DetailLevel* level;  // nullptr for a density given as a number
  double pixelsPerMetre;     // the level's figure, or the number
  Judged judged;
  std::optional<double> maxViewAngleDeg;  // empty: no limit
  double marginPercent;                   // 0 or more

  // The density a camera must give: the figure with the margin on top.
  double required() const { return pixelsPerMetre * (1 + marginPercent / 100); }
};

// A level or a density, with the steepest angle given for the run (else the
// level's own, else that of the level of the default set the density
// reaches) and a margin.
DetailAsked detailAsked(const DetailLevel* level, double pixelsPerMetre, std::optional<double> maxAngleDeg,
                        double marginPercent);

struct DensityJudgement {
  bool reaches;  // the figure with the margin
  // Over the figure asked, in percent. A density that reaches within the
  // tolerance has the margin asked exactly: a pass never shows less.
  double marginPercent;
};
DensityJudgement judgeDensity(double density, const DetailAsked& asked);

// The first lens of an ascending series that gives a camera's sensor at
// least a density at a distance (in the run's unit); nullptr when none does.
const float* shortestLensReaching(std::span<const float> seriesMm, const CameraView& camera,
                                  double pixelsPerMetre, double distance, UnitsMode units);

// Where an installer sets a varifocal lens for a focal length needed: rounded
// up to 0.1 mm, as the lens is set, and never shorter than its wide end; its
// tele end when the lens does not reach.
inline constexpr int varifocalSettingDecimals = 1;
struct VarifocalSetting {
  bool reaches;
  double settingMm;
};
VarifocalSetting varifocalSetting(double shortestMm, double longestMm, double neededMm);

}  // namespace optics
