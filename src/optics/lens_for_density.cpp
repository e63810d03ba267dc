/*
 * Settles what density is asked, judges a density against it and finds the focal length that gives
 * it. The DetailAsked built by detailAsked is what judgeDensity takes. Lens choice and verdict
 * both decide through reachesFigure, so they share one tolerance.
 */
#include "optics/lens_for_density.hpp"

#include <algorithm>

#include "optics/narrowing.hpp"
#include "optics/safe_figures.hpp"

namespace optics {

DetailAsked detailAsked(const DetailLevel* level, double pixelsPerMetre, std::optional<double> maxAngleDeg,
                        double marginPercent) {
  const DetailLevel rules = level != nullptr ? *level : viewRulesOf(pixelsPerMetre);
  // An angle given by the caller wins; a rule of 0 or less leaves the limit empty.
  if (!maxAngleDeg && rules.maxViewAngleDeg > 0) maxAngleDeg = rules.maxViewAngleDeg;
  return {level, pixelsPerMetre, rules.judged, maxAngleDeg, marginPercent};
}

DensityJudgement judgeDensity(double density, const DetailAsked& asked) {
  const double margin = (density / asked.pixelsPerMetre - 1) * 100;
  const bool reaches = reachesFigure(density, asked.required());
  return {reaches, reaches ? std::max(margin, asked.marginPercent) : margin};
}

const float* shortestLensReaching(std::span<const float> seriesMm, const CameraView& camera,
                                  double pixelsPerMetre, double distance, UnitsMode units) {
  for (const float& lensMm : seriesMm) {
    CameraView with = camera;
    with.lensMm = typedDecimal(lensMm);
    if (reachesFigure(densityAt(with, distance, units), pixelsPerMetre)) return &lensMm;
  }
  return nullptr;
}

VarifocalSetting varifocalSetting(double shortestMm, double longestMm, double neededMm) {
  if (!reachesFigure(longestMm, neededMm)) return {false, longestMm};
  // For a 2.8 to 12 mm lens, 2.83 needed gives 2.9, while 2.03 rounds to 2.1 and is clamped to
  // 2.8. The upper clamp matters when rounding up passes the tele end.
  const double setting = roundedUp(neededMm, varifocalSettingDecimals);
  return {true, std::clamp(setting, shortestMm, longestMm)};
}

}  // namespace optics
